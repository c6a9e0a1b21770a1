// The catalogue records: picture names, the lists the game builds, the lock
// pattern and the tints.
#include <gtest/gtest.h>
#include "../core/GameTestSupport.h"
#include "catalogue/BaseItem.h"
#include "catalogue/Crown.h"
#include "catalogue/DataProvider.h"
#include "catalogue/Hair.h"
#include "catalogue/HairColor.h"
#include "catalogue/Necklace.h"
#include "core/GameManager.h"

using namespace eng;

namespace {

// Checks catalogue records at two levels: single ones made through their factories, and the lists
// the game builds from them. The name tests compare the picture paths derived from the number
// text, once also through a base pointer. The list tests read category, number, lock flag and tint
// by position, so index i stands for number i + 1. Names pass through a helper that turns a null
// into visible text, so a missing one fails its expectation instead of crashing the run.
std::string text(String* s) { return s ? s->str() : std::string("<null>"); }

// The record is unlocked and black, because the name tests depend on its kind and number alone.
template <class T>
T* item(const char* category, const char* number) {
    return T::create(String::create(category), String::create(number), false, Color3B::black());
}

}  // namespace

TEST(CatalogueNames, EachKindBuildsItsPictureNamesFromTheNumber) {
    Hair* hair = item<Hair>("Hair", "3");
    EXPECT_EQ(text(hair->getGridImageName()), "GridItems/HairGrid/3.png");
    EXPECT_EQ(text(hair->getInGameImageName()), "GridItems/Hair/3/image.png");
    EXPECT_EQ(text(hair->getWhiteImageName()), "GridItems/Hair/3/white.png");
    EXPECT_EQ(text(hair->getAlphaImageName()), "GridItems/Hair/3/alpha.png");

    struct Case {
        BaseItem* item;
        const char* name;
    };
    const Case cases[] = {
        {item<HairColor>("HairColor", "4"), "GridItems/HairColorGrid/4.png"},
        {item<Crown>("Crown", "10"), "GridItems/Crown/10.png"},
        {item<Necklace>("Necklace", "6"), "GridItems/Necklace/6.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.item->getGridImageName()), c.name);
        // These kinds put the grid picture itself on the princess.
        EXPECT_EQ(text(c.item->getInGameImageName()), c.name);
    }

    // Called through the base, as the picker and the scenes do.
    BaseItem* plain = BaseItem::create();
    ASSERT_NE(plain, nullptr);
    // An empty text is expected, not a null: a null would come back as "<null>" and fail the
    // comparison.
    EXPECT_EQ(text(plain->getGridImageName()), "");
    EXPECT_EQ(text(plain->getInGameImageName()), "");
    BaseItem* asBase = hair;
    EXPECT_EQ(text(asBase->getGridImageName()), "GridItems/HairGrid/3.png");
}

TEST(CatalogueNames, TheRecordHoldsItsTexts) {
    // The Ref keeps the crown itself alive when the pool is drained below, so what is tested
    // afterwards is whether the crown holds its texts.
    Ref<Crown> crown;
    {
        String* number = String::create("7");
        crown = Crown::create(String::create("Crown"), number, true, Color3B::black());
        AutoreleasePool::instance().drain();  // the factory's texts would die here if not held
    }
    ASSERT_TRUE(crown->number);
    EXPECT_EQ(crown->number->str(), "7");
    EXPECT_EQ(crown->category->str(), "Crown");
    EXPECT_TRUE(crown->locked);
}

class CatalogueLists : public salon_test::GameTest {};

TEST_F(CatalogueLists, TheGameManagerHoldsFourListsInNumberOrder) {
    GameManager* gm = GameManager::sharedGameManager();
    struct Case {
        Array* list;
        const char* category;
        size_t count;
    };
    const Case cases[] = {
        {gm->hairStyles, "Hair", 9},
        {gm->hairColors, "HairColor", 9},
        {gm->crowns, "Crown", 10},
        {gm->necklaces, "Necklace", 9},
    };
    int locked = 0;
    for (const Case& c : cases) {
        ASSERT_NE(c.list, nullptr);
        // The count is asserted before the loop, which indexes up to c.count and would run past
        // the end of a shorter list.
        ASSERT_EQ(c.list->count(), c.count) << c.category;
        for (size_t i = 0; i < c.count; ++i) {
            BaseItem* it = c.list->at<BaseItem>(i);
            ASSERT_NE(it, nullptr);
            EXPECT_EQ(text(it->category), c.category);
            EXPECT_EQ(text(it->number), std::to_string(i + 1));
            // Only the daily-bonus numbers 4, 5 and 6 start locked.
            EXPECT_EQ(it->locked, i >= 3 && i <= 5) << c.category << " " << i + 1;
            locked += it->locked;
        }
    }
    // Four lists with three locked records each, at indexes 3, 4 and 5, give 4 x 3 = 12.
    EXPECT_EQ(locked, 12);
    // The kinds are the real classes, so the scenes can ask for hair layers.
    EXPECT_NE(gm->hairStyles->at<Hair>(0), nullptr);
    EXPECT_NE(gm->necklaces->at<Necklace>(8), nullptr);
}

TEST_F(CatalogueLists, HairColoursCarryTheirTintsAndOtherKindsBlack) {
    const Color3B tints[9] = {{0, 228, 255},  {255, 168, 0}, {192, 255, 0}, {226, 0, 48},  {171, 28, 0},
                              {255, 42, 147}, {240, 0, 255}, {255, 0, 0},   {211, 161, 10}};
    Ref<Array> colours(DataProvider::getHairColorsData());
    for (int i = 0; i < 9; ++i) {
        Color3B c = colours->at<BaseItem>(i)->color;
        // Tints follow number order, so tints[3], {226, 0, 48}, belongs to colour 4. The channels
        // are cast to int to be printed as numbers and not as characters.
        EXPECT_EQ(c, tints[i]) << "colour " << i + 1 << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    Ref<Array> hair(DataProvider::getHairStylesData());
    EXPECT_EQ(hair->at<BaseItem>(0)->color, Color3B::black());
}

TEST_F(CatalogueLists, EachCallBuildsFreshRecords) {
    // Lock flags start afresh each launch, so a list must not share records.
    Ref<Array> a(DataProvider::getCrownsData());
    Ref<Array> b(DataProvider::getCrownsData());
    // Index 3 is crown 4, which starts locked. If both lists shared the record, unlocking it here
    // would show in the second list too.
    a->at<BaseItem>(3)->locked = false;
    EXPECT_TRUE(b->at<BaseItem>(3)->locked);
}
