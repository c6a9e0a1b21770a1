// The ad service's scripted self-test: a developer starts it and reads the
// service's own log lines between the scenario frames. It checks nothing.
#include <string>
#include "ads/VeltoAdServiceX.h"

namespace {

// The three placements that the interstitial scenarios use, both to show an ad and to report a
// failure for it.
constexpr const char* kStart = "game_start";
constexpr const char* kMid = "game_mid";
constexpr const char* kEnd = "game_end";

void title(const char* text) { eng::logLine(text); }
// The self-test is read by eye: the line breaks that end its frames give the
// blank lines between scenarios.
void testEnd() { eng::logText("- - Test End - - \n"); }

}  // namespace

void VeltoAdServiceX::NAS_Tester() {
    std::string separator;
    // Gives a rule of 113 characters: 56 times "x-" makes 112, and the closing "x" makes it end as
    // it began.
    for (int i = 0; i < 56; ++i) separator += "x-";
    separator += "x";
    eng::logLine("");
    eng::logLine(separator);
    eng::logLine(std::string(42, ' ') + "Velto Ad Services Test");
    eng::logText(separator + "\n");
    eng::logLine("");

    title("- - Test # 1 | Interstitial | Happy Scenario (one placement, no failures) - - ");
    // This function resets nothing between the interstitial scenarios, so state the service keeps
    // may carry over from one to the next; reordering them can change the log.
    NAS_ShowInterstitial(kStart);
    testEnd();

    title("- - Test # 2 | Interstitial | Happy Scenario (two placement, no failures) - - ");
    NAS_ShowInterstitial(kStart);
    NAS_ShowInterstitial(kMid);
    testEnd();

    title("- - Test # 3 | Interstitial | Happy Scenario (three placement, no failures) - - ");
    NAS_ShowInterstitial(kStart);
    NAS_ShowInterstitial(kMid);
    NAS_ShowInterstitial(kEnd);
    testEnd();

    title("- - Test # 4 | Interstitial | Happy Scenario (three placement, first placement failures) - - ");
    NAS_ShowInterstitial(kStart);
    // Failures are simulated by calling the service's report handlers directly, with a network id
    // and a placement, on the calling thread. Real reports from Java reach the same handler
    // through the main-thread hand-over.
    NAS_InterstitialFailedToLoad(2, kStart);
    NAS_ShowInterstitial(kStart);
    NAS_ShowInterstitial(kMid);
    NAS_InterstitialFailedToLoad(1, kStart);
    NAS_ShowInterstitial(kEnd);
    testEnd();

    // Steps shared by tests 5 to 7: the start placement fails once on network 2 and the mid
    // placement once on network 1, each is shown again after its failure, and the end placement is
    // shown once.
    auto twoPlacementFailures = [this]() {
        NAS_ShowInterstitial(kStart);
        NAS_InterstitialFailedToLoad(2, kStart);
        NAS_ShowInterstitial(kStart);
        NAS_ShowInterstitial(kMid);
        NAS_InterstitialFailedToLoad(1, kMid);
        NAS_ShowInterstitial(kMid);
        NAS_ShowInterstitial(kEnd);
    };

    title("- - Test # 5 | Interstitial | Happy Scenario (three placement, two placement failures) - - ");
    twoPlacementFailures();
    testEnd();

    title("- - Test # 6 | Interstitial | Happy Scenario (three placement, two placement failures) - - ");
    twoPlacementFailures();
    testEnd();

    title("- - Test # 7 | Interstitial | Happy Scenario (three placement, two placement failures) - - ");
    twoPlacementFailures();
    // Test 7 goes on from the shared steps with a failure of the end placement too, then asks for
    // it again.
    NAS_InterstitialFailedToLoad(2, kEnd);
    NAS_ShowInterstitial(kEnd);
    testEnd();

    title("- - Test # 8 | Banner | Happy Scenario (three placement, two placement failures) - - ");
    // Puts the banner position back to 0, so the scenario starts from the same place whatever
    // banners were shown before.
    bannerIndex = 0;
    NAS_ShowBanner();
    NAS_BannerFailedToLoad(1);
    NAS_ShowBanner();
    NAS_BannerFailedToLoad(4);
    NAS_ShowBanner();
    // A success report between two shows, where the earlier steps reported failures from networks
    // 1 and 4.
    NAS_BannerLoaded(1);
    NAS_ShowBanner();
    testEnd();
}

// The desktop host's "--call salon_ad_selftest" runs it after launch.
extern "C" __attribute__((visibility("default"))) void salon_ad_selftest() {
    // Runs on the shared service, the same object that the Java reports go to, so the test changes
    // its live state.
    VeltoAdServiceX::sharedVeltoAdServiceX()->NAS_Tester();
}
