// Reports from the Java part: queued until the host's per-frame pump, in
// game time, and the native callbacks' handling of the strings they get.
// Also: many calls in a row leave no local references behind.
#include <thread>
#include "JavaTestSupport.h"
#include "desktop/JvmHost.h"
#include "ads/ApplicationInstalledJNI.h"
#include "ads/InMobiX.h"
#include "ads/VeltoAdServiceX.h"
#include "bridges/GameCenter.h"
#include "bridges/GoogleAnalyticsX.h"
#include "bridges/JavaCall.h"
#include "bridges/VeltoReachabilityX.h"
#include "eng/Java.h"

using salon_test::JavaTest;

namespace {
// Tests the way back from Java: reports that wait for the frame pump, and native callbacks that
// turn Java strings into ready lists, message boxes and log lines. Some tests let the desktop Java
// part produce reports from its settings, while others have a probe class call the natives
// directly, which needs no frame. Both routes end in the ad service singleton, whose readyLists
// hold network numbers by placement. The later tests look at what calls leave behind, such as
// local references, attached threads and pending exceptions.
constexpr const char* kProbe = "org/salonengine/probe/CallbackProbe";

// Calls the Java method by name, so the signature string must agree with the arguments: one String
// in, nothing back. The two locations used below come back as reports for the placements
// game_start and game_end.
void cacheChartboost(const char* location) {
    bridge::callVoid("com/veltoapps/AdNetworks/ChartboostBridge", "cacheInterstitial", "(Ljava/lang/String;)V",
                     location);
}

// The cast is there because std::count returns a signed number, while the tests compare with
// unsigned ones.
size_t count(const std::vector<int>& v, int x) { return static_cast<size_t>(std::count(v.begin(), v.end(), x)); }
}  // namespace

TEST_F(JavaTest, ReportsArriveOnTheFrameTheirGameTimeIsDue) {
    // Delays are in seconds of game time: 0 for the InMobi banner, 0.25 for HeyZap and 0.5 for
    // Chartboost. The requests are made in a different order, so the reports must be sorted by due
    // time to pass.
    ASSERT_TRUE(
        startJava("chartboost.interstitial.delay = 0.5\n"
                  "heyzap.interstitial = fail\nheyzap.interstitial.delay = 0.25\nheyzap.placement = game_end\n"
                  "inmobi.banner = fail\ninmobi.banner.delay = 0\nadmob.banner = none\n"));
    auto* ads = VeltoAdServiceX::sharedVeltoAdServiceX();
    ads->showAds = true;
    cacheChartboost("cb_rev_loop");
    cacheChartboost("cb_end_loop");
    // Asks for "main_menu", but the failure arrives for "game_end": the placement in the report
    // comes from the heyzap.placement setting, not from this argument.
    bridge::callVoid(bridge::kAdsHandler, "initHZInterstitial", "(Ljava/lang/String;I)V", "main_menu", 1);
    InMobiX::IM_initBanenr("app", 1);
    bridge::callVoid(bridge::kAdsHandler, "adMobInitializeBanner", "(Ljava/lang/String;)V", "unit");
    EXPECT_TRUE(java.reports().empty()) << "nothing is delivered outside the frame pump";

    // Even a delay of 0 waits for the first frame.
    frames(1);
    EXPECT_EQ(java.reports(), std::vector<std::string>{"AdsHandler.bannerFailedToLoad(4)"});
    // With the frame before, 15 frames have run, and 15 / 60 = 0.25 s, just enough for the HeyZap
    // failure.
    frames(14);  // 0.25 s
    EXPECT_EQ(java.reports().size(), 2u);
    EXPECT_EQ(java.reports().back(), R"(AdsHandler.interstitialFailedToLoad(5, "game_end"))");
    // Now 29 frames, or 29 / 60 = 0.4833 s, one frame short of the Chartboost delay.
    frames(14);
    EXPECT_EQ(java.reports().size(), 2u) << "0.4833 s: the Chartboost loads are not due yet";
    EXPECT_TRUE(ads->readyLists["game_start"].empty());
    // The 30th frame reaches 0.5 s. Both Chartboost loads fall due on it and arrive in the order
    // they were requested.
    frames(1);  // 0.5 s
    EXPECT_EQ(java.reports(), (std::vector<std::string>{
                                  "AdsHandler.bannerFailedToLoad(4)",
                                  R"(AdsHandler.interstitialFailedToLoad(5, "game_end"))",
                                  R"(AdsHandler.interstitialReady(6, "game_start"))",
                                  R"(AdsHandler.interstitialReady(6, "game_end"))",
                              }));
    // A ready report puts the network's number in the list of its placement. A failure does not,
    // so 5 is missing from game_end although its report named that placement.
    EXPECT_EQ(count(ads->readyLists["game_start"], 6), 1u);
    EXPECT_EQ(count(ads->readyLists["game_end"], 6), 1u);
    EXPECT_EQ(count(ads->readyLists["game_end"], 5), 0u);
    // Two more seconds, long enough for a repeated or late report to show.
    frames(120);
    EXPECT_EQ(java.reports().size(), 4u) << "no report is delivered twice; admob was set to report nothing";
}

TEST_F(JavaTest, CallbacksHandTheirTextsToTheAdService) {
    ASSERT_TRUE(startJava("", salon_test::testJar("bridges-probe.jar")));
    auto* ads = VeltoAdServiceX::sharedVeltoAdServiceX();
    ads->showAds = true;
    bridge::callVoid(kProbe, "interstitialReady", "(ILjava/lang/String;)V", 8, "game_mid");
    bridge::callVoid(kProbe, "interstitialReady", "(ILjava/lang/String;)V", 8, "game_mid");
    // Ready reports are not merged: the same network reporting twice for one placement is listed
    // twice.
    EXPECT_EQ(count(ads->readyLists["game_mid"], 8), 2u);

    bridge::callVoid(kProbe, "showNativeMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V", "Title \xC3\xA9",
                     "Message");
    // ASSERT and not EXPECT, since the next lines index into the list and would read past its end
    // if it were empty.
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].title, "Title \xC3\xA9");
    EXPECT_EQ(messageBoxes[0].message, "Message");
    // A missing title or message shows nothing.
    bridge::callVoid(kProbe, "showNativeMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V", nullptr, "Message");
    bridge::callVoid(kProbe, "showNativeMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V", "Title", nullptr);
    EXPECT_EQ(messageBoxes.size(), 1u);

    // The probe passes no text here, so both strings of the box come from the native side.
    bridge::callVoid(kProbe, "rewardUser", "()V");
    ASSERT_EQ(messageBoxes.size(), 2u);
    EXPECT_EQ(messageBoxes[1].message, "Success !!");
    EXPECT_EQ(messageBoxes[1].title, "Character Unlocked");

    bridge::callVoid(kProbe, "checkApplicationInstalled", "(I)V", 1);
    EXPECT_TRUE(logged("isAppInstalled TRUE!"));
    bridge::callVoid(kProbe, "signInStatus", "(I)V", 2);
    EXPECT_TRUE(logged("GPS>> status suspended"));
    bridge::callVoid(kProbe, "cloudDataReceived", "(ILjava/lang/String;)V", 0, "saved game");

    // Thousands of string callbacks inside one Java frame: a callback that
    // kept a reference or left characters pinned would trip the JVM checks.
    bridge::callVoid(kProbe, "repeatStringCallbacks", "(I)V", 3000);
    // Also covers cloudDataReceived above, which has no check of its own: an exception left by it
    // would still be pending.
    EXPECT_FALSE(eng::Java::getEnv()->ExceptionCheck());
}

// A placement from Java with a U+0000 inside reaches no placement cut short
// at it: the report is refused whole, with a log line.
TEST_F(JavaTest, APlacementWithANulInsideMatchesNoPlacement) {
    ASSERT_TRUE(startJava("", salon_test::testJar("bridges-probe.jar")));
    auto* ads = VeltoAdServiceX::sharedVeltoAdServiceX();
    ads->showAds = true;
    // Both kinds of report look up a placement by name, so both must refuse the text.
    for (const char* method : {"interstitialReady", "interstitialFailedToLoad"}) {
        eng::JavaMethod m;
        ASSERT_TRUE(eng::Java::getStaticMethod(m, kProbe, method, "(ILjava/lang/String;)V"));
        // The length is given because a constructor without it would stop at the zero: 7 units for
        // "game_st", 1 for U+0000 and 4 for "junk" make 12. NewString takes a length too, whereas
        // the char pointers of callVoid would cut the text.
        const std::u16string text(u"game_st\0junk", 12);
        jstring s = m.env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
        m.env->CallStaticVoidMethod(m.classID, m.methodID, 6, s);
        EXPECT_FALSE(eng::Java::clearException(m.env));
        // This runs outside any Java frame, so no return to Java frees these references. The class
        // reference from getStaticMethod is the caller's to release as well.
        m.env->DeleteLocalRef(s);
        m.env->DeleteLocalRef(m.classID);
    }
    // Goes through all the lists, not just game_start, so the number cannot have ended up under
    // some other name either.
    for (const auto& [placement, ids] : ads->readyLists) EXPECT_TRUE(ids.empty()) << placement;
    EXPECT_FALSE(logged("Placement: game_st"));
    // The log spells the zero out as a backslash and a 0, which keeps the whole name readable in
    // one line.
    EXPECT_TRUE(logged("Ready report from network 6 for an unknown placement \"game_st\\0junk\"; ignored"));
    EXPECT_TRUE(logged("Failed to Load report from network 6 for an unknown placement \"game_st\\0junk\""));
}

TEST_F(JavaTest, TenThousandCallsLeaveNoLocalReferences) {
    // With InMobi set to "none", the ten thousand load requests queue no reports.
    ASSERT_TRUE(startJava("inmobi.interstitial = none\ntoken = t\n"));
    JNIEnv* env = eng::Java::getEnv();
    for (int i = 0; i < 10000; ++i) {
        GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Shampoo Clicks");
        InMobiX::IM_initInterstitial("app", 100000004);
        isApplicationInstalledJNI("com.example.one");
        GameCenter::getUserGPAuthToken();
        GameCenter::getUserEmailAddress();  // null answer
        VeltoReachabilityX::ReturnNetworkStatus();
        eng::Java::openURL("https://example.com/");
        bridge::callVoid(bridge::kAdsHandler, "noSuchMethod", "()V");
    }
    // Each round makes eight calls, but noSuchMethod has nothing in Java to record it: 7 x 10000 =
    // 70000.
    EXPECT_EQ(java.calls().size(), 70000u);
    EXPECT_FALSE(env->ExceptionCheck());
}

// Covers the failure path, where a bridge gives up early and must still release whatever it had
// obtained by then.
TEST_F(JavaTest, TenThousandCallsToMissingMethodsLeaveNoLocalReferences) {
    ASSERT_TRUE(startJava("", salon_test::testJar("bridges-twin.jar")));
    for (int i = 0; i < 10000; ++i) {
        GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Shampoo Clicks");
        isApplicationInstalledJNI("com.example.one");
        GameCenter::getUserEmailAddress();
        VeltoReachabilityX::ReturnNetworkStatus();
    }
    EXPECT_TRUE(java.calls().empty());
}

// The check this suite leans on: a native leak of local references must
// show up in what the JVM prints.
TEST_F(JavaTest, TheJvmChecksReportALocalReferenceLeak) {
    ASSERT_TRUE(startJava());
    JNIEnv* env = eng::Java::getEnv();
    // Leaked at the thread's top level, where the bridges run.
    std::vector<jstring> leaked;
    leaked.reserve(64);
    // JNI promises room for only 16 local references unless more is requested, so holding 64 at
    // once makes the checking JVM complain.
    for (int i = 0; i < 64; ++i) leaked.push_back(env->NewStringUTF("leak"));
    // Deleting them afterwards does not take the warning back, as it is raised while they are
    // held.
    for (jstring s : leaked) env->DeleteLocalRef(s);
    auto warnings = java.finish();
    EXPECT_FALSE(warnings.empty());
}

// Bridges belong on the main thread, but one called elsewhere attaches that
// thread, and the thread's end must not keep the VM from shutting down.
TEST_F(JavaTest, AnotherThreadIsAttachedAndLetGo) {
    ASSERT_TRUE(startJava());
    std::thread worker([] { GoogleAnalyticsX::GA_sendScreenMeasurement("From a worker"); });
    // Joined before the log is read, so the call has finished and the thread has ended.
    worker.join();
    EXPECT_EQ(java.calls(), std::vector<std::string>{R"(AdsHandler.GASendScreenMeasure("From a worker"))"});
    desktop::stopJvm();  // hangs if the worker were still attached
    EXPECT_FALSE(desktop::jvmRunning());
}

TEST_F(JavaTest, AJavaMethodThatThrowsGivesTheDefaultAndDisturbsNoLaterCall) {
    ASSERT_TRUE(startJava("", salon_test::testJar("bridges-probe.jar")));
    // The exception is cleared inside the bridge and the caller just gets false, so it cannot tell
    // a throw from a real "no" except by the log line.
    EXPECT_FALSE(bridge::callBool(kProbe, "failing", "(Ljava/lang/String;)Z", "x"));
    EXPECT_FALSE(eng::Java::getEnv()->ExceptionCheck());
    EXPECT_TRUE(logged("Java: cleared exception java.lang.IllegalStateException"));
    // An ordinary call straight afterwards shows that the environment is usable again.
    GoogleAnalyticsX::GA_sendScreenMeasurement("After");
    EXPECT_EQ(java.calls(), std::vector<std::string>{R"(AdsHandler.GASendScreenMeasure("After"))"});
}
