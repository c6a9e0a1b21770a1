/*
 * Brings the engine, the recording Java part and the ad service to a known start, then turns what
 * they record into lists a test can compare. Log lines and Java calls are two separate records,
 * and clearRecords() restarts both together, so a later assertion covers only what happened after
 * it. The Java assertions read through javaCalls() and use EXPECT, so a failure is noted and the
 * test goes on.
 */
#include "AdsTestSupport.h"

#include <algorithm>

namespace salon_ads_test {

void AdsTest::SetUp() {
    JavaTest::SetUp();
    // A skip in the base set-up returns only from that function, so it has to be checked again
    // before Java is started.
    if (::testing::Test::IsSkipped()) return;
    ASSERT_TRUE(startJava(javaSettings()));
    GameManager::sharedGameManager();
    svc()->NAS_Initialize();
    // Comes last, so that what the set-up itself logs and calls does not count in a test's
    // expectations.
    clearRecords();
}

void AdsTest::clearRecords() {
    logs.clear();
    messageBoxes.clear();
    java.mark();
}

Lines AdsTest::adLines() const {
    Lines out;
    for (const std::string& l : logs)
        if (l.rfind("Velto Ad Services | ", 0) == 0) out.push_back(l);
    return out;
}

eng::Dictionary* AdsTest::dictionary(std::initializer_list<std::pair<const char*, std::vector<Entry>>> tags) {
    eng::Dictionary* d = eng::Dictionary::create();
    for (const auto& [tag, entries] : tags) {
        eng::Array* list = eng::Array::create();
        // Restarts for each tag: two entries under one tag get positions 0 and 1, whatever their
        // priorities.
        int position = 0;
        for (const Entry& e : entries) list->addObject(networkAdObj(e.name, position++, e.priority, e.type));
        d->setObject(list, tag);
    }
    return d;
}

void AdsTest::setSuperCrossPromoMode(bool on) {
    GameManager::sharedGameManager()->server = VeltoGRPServer::instance();
    VeltoGRPServer::instance()->setSuperCrossPromoMode(on);
}

Lines AdsTest::javaCalls() { return java.calls(); }

void AdsTest::expectJava(const Lines& expected) { EXPECT_EQ(javaCalls(), expected); }

void AdsTest::expectJavaContains(const std::string& call) {
    Lines calls = javaCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
}

void AdsTest::expectJavaLacks(const std::string& prefix) {
    for (const std::string& c : javaCalls()) EXPECT_NE(c.rfind(prefix, 0), 0u) << c;
}

void AdsTest::expectJavaBanner(const Lines& expected) {
    Lines banner;
    for (const std::string& c : javaCalls())
        for (const char* p :
             {"AdsHandler.adMobInitializeBanner(", "AdsHandler.adMobHideBanner(", "AdsHandler.IM_InitBanner(",
              "AdsHandler.startLeadBoltServices(", "AdsHandler.hideLeadBoltBannerAd("})
            if (c.rfind(p, 0) == 0) banner.push_back(c);
    EXPECT_EQ(banner, expected);
}

}  // namespace salon_ads_test
