// The promoted-game record keeps its own copies of every text.
#include <gtest/gtest.h>
#include <string>
#include "promo/CrossPromo.h"

// Builds a record from local strings, changes those strings, and reads the record back to show
// that it does not depend on the caller's buffers.
TEST(CrossPromoRecord, KeepsCopiesOfItsTextsAndTreatsNullAsEmpty) {
    std::string name = "Baby Care", url = "http://127.0.0.1/icon.png", path = "/w/Baby Care.png";
    std::string market = "https://play.example/details?id=com.x", key = "k1", pkg = "com.x";
    eng::Ref<CrossPromo> p =
        CrossPromo::create(4, name.c_str(), url.c_str(), path.c_str(), market.c_str(), key.c_str(), pkg.c_str());
    // Overwriting and clearing the sources would show up in the getters below if the record had
    // kept their pointers.
    name.assign("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    url.clear();
    EXPECT_EQ(p->getPriority(), 4);
    EXPECT_STREQ(p->getName(), "Baby Care");
    EXPECT_STREQ(p->getImageUrl(), "http://127.0.0.1/icon.png");
    EXPECT_STREQ(p->getLocalImagePath(), "/w/Baby Care.png");
    EXPECT_STREQ(p->getMarketUrl(), "https://play.example/details?id=com.x");
    EXPECT_STREQ(p->getGameImplementationKey(), "k1");
    EXPECT_STREQ(p->getPackageName(), "com.x");

    std::string changed = "Pet Vet";
    p->setName(changed.c_str());
    // The setter must copy as well: a kept pointer would no longer read "Pet Vet".
    changed.assign("gone");
    EXPECT_STREQ(p->getName(), "Pet Vet");
    p->setPackageName(nullptr);
    EXPECT_STREQ(p->getPackageName(), "");
    // A negative priority is stored as given, not clamped to 0.
    p->setPriority(-2);
    EXPECT_EQ(p->getPriority(), -2);

    eng::Ref<CrossPromo> empty = CrossPromo::create();
    EXPECT_EQ(empty->getPriority(), 0);
    EXPECT_STREQ(empty->getName(), "");
    EXPECT_STREQ(empty->getLocalImagePath(), "");
}
