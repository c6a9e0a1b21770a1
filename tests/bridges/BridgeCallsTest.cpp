// Every bridge against the real JVM and the desktop Java part: what reaches
// Java (in order, with 64-bit slot ids), what comes back, and what a Java
// part without the methods leaves behind.
#include <functional>
#include "JavaTestSupport.h"
#include "ads/AdColonyX.h"
#include "ads/AdMobX.h"
#include "ads/Airpush.h"
#include "ads/AppNextX.h"
#include "ads/ApplicationInstalledJNI.h"
#include "ads/FlurryX.h"
#include "ads/HeyZapX.h"
#include "ads/InMobiX.h"
#include "ads/LeadboltX.h"
#include "ads/MobileCoreX.h"
#include "ads/PlayHavenX.h"
#include "ads/StartAppX.h"
#include "ads/TapjoyX.h"
#include "ads/VungleX.h"
#include "bridges/FacebookX.h"
#include "bridges/GameCenter.h"
#include "bridges/GoogleAnalyticsX.h"
#include "bridges/RateX.h"
#include "bridges/ScreenshotX.h"
#include "bridges/VeltoNotificationsX.h"
#include "bridges/VeltoReachabilityX.h"
#include "bridges/ViralX.h"
#include "core/GameManager.h"
#include "eng/Java.h"

using salon_test::JavaTest;

namespace {

// Drives the bridges through a table of pairs, each holding a lambda that makes one call and the
// exact line the Java side should record for it. One test replays the table against the full
// desktop Java part and compares lines, and another replays it against a jar that lacks the
// methods. Further tests cover calls that return values, the reused token buffer, the sign-in
// switch and a process with no VM. In the JavaTest cases startJava comes first, because its
// settings text decides what Java answers. The recorded lines pile up from then on, and
// java.mark() makes java.calls() start afresh.
struct Case {
    std::function<void()> call;
    // Compared character for character, including the quotes round strings and the backslash
    // before a quote inside one. A bare pointer is enough because the table holds string literals,
    // which live as long as the program.
    const char* recorded;
};

// Every void bridge with the line the desktop Java part records for it.
const std::vector<Case>& voidBridges() {
    // Built on the first call and shared by both tests that walk it, so the lambdas must stay
    // repeatable. Some lines show fewer arguments than the call passes: the 77 of AM_initBanner,
    // the token and secret of PH_Initalize, the "end_loop" of AdColonyX::initialize and the
    // picture size of saveScreenshotToGallery do not appear. The "Crown" event mixes quotes, a
    // two-byte and a four-byte UTF-8 character, because JNI's own modified UTF-8 encodes the
    // four-byte kind differently and a plain hand-over could garble it.
    static const std::vector<Case> cases = {
        {[] { GoogleAnalyticsX::GA_initServices("UA-12345678-01"); },
         R"(AdsHandler.GAStartServices("UA-12345678-01"))"},
        {[] { GoogleAnalyticsX::GA_sendScreenMeasurement("Home Screen"); },
         R"(AdsHandler.GASendScreenMeasure("Home Screen"))"},
        {[] { GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Shampoo Clicks"); },
         R"(AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Shampoo Clicks"))"},
        {[] { GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button", ""); },
         R"(AdsHandler.GASendEvent("Gameplay", "Button", ""))"},
        {[] { GoogleAnalyticsX::GA_sendEvent("Daily Bonus", "Used", "Crown \"7\" \xC3\xA9\xF0\x9F\x91\x91"); },
         "AdsHandler.GASendEvent(\"Daily Bonus\", \"Used\", \"Crown \\\"7\\\" \xC3\xA9\xF0\x9F\x91\x91\")"},
        {[] { AdMobX::AM_initInterstial("unit-1"); }, R"(AdsHandler.adMobInitializeInterstaial("unit-1"))"},
        {[] { AdMobX::AM_presentInterstial(); }, "AdsHandler.adMobPresentInterstaial()"},
        {[] { AdMobX::AM_initBanner("unit-2", 77); }, R"(AdsHandler.adMobInitializeBanner("unit-2"))"},
        {[] { AdMobX::AM_hideBanner(); }, "AdsHandler.adMobHideBanner()"},
        {[] { HeyZapX::HZ_InitInterstitial("main_menu", 300000001); },
         R"(AdsHandler.initHZInterstitial("main_menu", 300000001))"},
        {[] { HeyZapX::HZ_ShowInterstitial("main_menu"); }, R"(AdsHandler.showHZInterstitial("main_menu"))"},
        {[] { HeyZapX::HZ_InitIncentiveAd(); }, "AdsHandler.initHZIncentivizedAd()"},
        {[] { HeyZapX::HZ_ShowIncentiveAd(); }, "AdsHandler.showHZIncentivizedAd()"},
        // Slot ids beyond 32 bits show that they travel as Java longs.
        {[] { InMobiX::IM_initInterstitial("app", 123456789012LL); },
         R"(AdsHandler.IM_InitInterstitial("app", 123456789012))"},
        {[] { InMobiX::IM_showInterstitial(); }, "AdsHandler.IM_ShowInterstitial()"},
        {[] { InMobiX::IM_refreshInterstitial(); }, "AdsHandler.IM_RefreshInterstitial()"},
        {[] { InMobiX::IM_initBanenr("app", -9000000000LL); }, R"(AdsHandler.IM_InitBanner("app", -9000000000))"},
        {[] { LeadboltX::sharedLeadboltX()->startAds("200000001"); },
         R"(AdsHandler.startLeadBoltServices("200000001"))"},
        {[] { LeadboltX::sharedLeadboltX()->hideBannerAds(); }, "AdsHandler.hideLeadBoltBannerAd()"},
        {[] { LeadboltX::sharedLeadboltX()->startNotificationAds("2"); },
         R"(AdsHandler.startLeadBoltPushServices("2"))"},
        {[] { LeadboltX::sharedLeadboltX()->pauseNotificationAds("3"); },
         R"(AdsHandler.pauseLeadBoltPushServices("3"))"},
        {[] { LeadboltX::sharedLeadboltX()->resumeNotificationAds("4"); },
         R"(AdsHandler.resumeLeadBoltPushServices("4"))"},
        {[] { LeadboltX::sharedLeadboltX()->startAppWallAds("5"); }, R"(AdsHandler.startLeadBoltAppWallServices("5"))"},
        {[] { FlurryX::startSession("key"); }, R"(AdsHandler.flurryStartSession("key"))"},
        {[] { FlurryX::logEvent("ev"); }, R"(AdsHandler.flurryLogEvent("ev"))"},
        {[] { FlurryX::initializeAds(); }, "AdsHandler.flurryAdsInitializeAds()"},
        {[] { FlurryX::fetchAdsForSpace("VIDEO_AD_SPACE"); },
         R"(AdsHandler.flurryAdsFetchAdsForSpace("VIDEO_AD_SPACE"))"},
        {[] { FlurryX::displayAdsForSpace("VIDEO_AD_SPACE"); },
         R"(AdsHandler.flurryAdsDisplayAdsForSpace("VIDEO_AD_SPACE"))"},
        {[] { FlurryX::removeAdsForSapce("VIDEO_AD_SPACE"); }, R"(AdsHandler.flurryAdsForSpaceJNI("VIDEO_AD_SPACE"))"},
        {[] { PlayHavenX::PH_Initalize("token", "secret", "main_menu"); },
         R"(AdsHandler.initializePHInterstial("main_menu"))"},
        {[] { PlayHavenX::PM_ShowInterstial("main_menu"); }, R"(AdsHandler.showPMInterstial("main_menu"))"},
        {[] { AdColonyX::initialize("appid", "end_loop"); }, R"(AdsHandler.adcolonyInitialize("appid"))"},
        {[] { AdColonyX::playVideoAd("end_loop"); }, R"(AdsHandler.adcolonyPlayVideo("end_loop"))"},
        {[] { VungleX::initialize("vg"); }, R"(AdsHandler.initializeVungle("vg"))"},
        {[] { VungleX::stop(); }, "AdsHandler.stopVungleAd()"},
        {[] { VungleX::playVideoAd(); }, "AdsHandler.playVungleAd()"},
        {[] { VungleX::playIncentivizedVungleAd(); }, "AdsHandler.playIncentivizedVungleAd()"},
        {[] { AppNextX::AN_initInterstial(); }, "AdsHandler.initAppNextInterstitial()"},
        {[] { AppNextX::AN_presentInterstial(); }, "AdsHandler.showAppNextInterstitial()"},
        {[] { MobileCoreX::MC_showStickeez(); }, "AdsHandler.showMobileCoreStickeez()"},
        {[] { MobileCoreX::MC_presentInterstial(); }, "AdsHandler.showMobileCoreInterstitial()"},
        {[] { StartAppX::SA_initInterstial(); }, "AdsHandler.initStartAppInterstitial()"},
        {[] { StartAppX::SA_presentInterstial(); }, "AdsHandler.showStartAppInterstitial()"},
        {[] { Airpush::startAirpushSmartAds(); }, "AdsHandler.startAirPushSmartAds()"},
        {[] { Airpush::startAirpushAllAds(); }, "AdsHandler.startAirPushAllAds()"},
        // The secret reaches Java; only its tail is written down.
        {[] { TapjoyX::requestTapjoyConnect("tj-app", "tj-secret-9876"); },
         R"(SalonActivity.requestTapjoy("tj-app", "***9876"))"},
        {[] { RateX::rateApp(""); }, R"(AdsHandler.rateApp(""))"},
        {[] { RateX::autoRateApp("Rate us"); }, R"(AdsHandler.autoRateApp("Rate us"))"},
        {[] { ScreenshotX::saveScreenshotToGallery("/tmp/shot.png", 768, 1024); },
         R"(AdsHandler.saveScreenshotToGallery("/tmp/shot.png"))"},
        {[] { ViralX::viralShare("a", "b", "c"); }, R"(AdsHandler.viralShare("a", "b", "c"))"},
        {[] { ViralX::viralNewsletter(); }, "AdsHandler.viralNewsletter()"},
        {[] { FacebookX::FB_postWithLatestImage("story"); }, R"(AdsHandler.postFBStory("story"))"},
        {[] {
             // Both texts have the same type, so swapping them would still compile and still match
             // the Java signature. Only the recorded line would show the mistake.
             VeltoNotificationsX::NN_setupLocalNotifications("Princess Hair Salon", "Collect your daily bonus NOW!",
                                                             86460);
         },
         R"(AdsHandler.NN_setupLocalNotifications("Princess Hair Salon", "Collect your daily bonus NOW!", 86460))"},
        {[] { GameCenter::login(); }, "GameCenter.login()"},
        {[] { GameCenter::signIn(); }, "GameCenter.signIn()"},
        {[] { GameCenter::signOut(); }, "GameCenter.signOut()"},
        {[] { GameCenter::postAchievement("ach", 5); }, R"(GameCenter.postAchievement("ach", 5))"},
        {[] { GameCenter::clearAllAchievements(); }, "GameCenter.clearAllAchievements()"},
        {[] { GameCenter::postScore("board", -3); }, R"(GameCenter.postScore("board", -3))"},
        {[] { GameCenter::clearAllScores(); }, "GameCenter.clearAllScores()"},
        {[] { eng::Java::openURL("https://example.com/?a=1&b=2"); },
         R"(EngineActivity.openURL("https://example.com/?a=1&b=2"))"},
    };
    return cases;
}

// Tells whether a Java exception is still pending on the calling thread. Most JNI functions must
// not be called in that state, so a bridge that returned without clearing one would spoil the next
// bridge's call. A null environment counts as no exception.
bool exceptionPending() {
    JNIEnv* env = eng::Java::getEnv();
    return env && env->ExceptionCheck();
}

}  // namespace

// Takes the cases one at a time, so a failure names the bridge at fault and not just a difference
// somewhere in a long log.
TEST_F(JavaTest, EveryVoidBridgeReachesItsJavaMethodWithItsArgumentsInOrder) {
    ASSERT_TRUE(startJava("reachability = 2\n"));
    for (const auto& c : voidBridges()) {
        // Without this the lines of earlier cases would still be in the log, and the comparison
        // with a single line would fail from the second case on.
        java.mark();
        c.call();
        // Comparing the whole list also catches a bridge that calls Java twice or makes an extra
        // call on the way.
        EXPECT_EQ(java.calls(), std::vector<std::string>{c.recorded});
        EXPECT_FALSE(exceptionPending()) << c.recorded;
    }
}

// Each setting differs from what a bridge returns when Java gives no answer, so a bridge that fell
// back to its default could not pass here.
TEST_F(JavaTest, ResultsAreJavasAnswers) {
    ASSERT_TRUE(
        startJava("reachability = 1\ninstalled = com.example.one, com.example.two\nsignedIn = true\n"
                  "email = prinzessin.\xC3\xBC@example.com\ntoken = tok-1\n"));
    EXPECT_TRUE(isApplicationInstalledJNI("com.example.two"));
    // "com.example" is the beginning of both installed names, so this fails if the lookup matches
    // prefixes instead of whole package names.
    EXPECT_FALSE(isApplicationInstalledJNI("com.example"));
    // Asks the same kind of question through another Java class: the log below has GameCenter here
    // and AdsHandler for the two queries before, yet both answer from the one "installed" setting.
    EXPECT_TRUE(GameCenter::isGameInstalled("com.example.one"));
    EXPECT_FALSE(GameCenter::isGameInstalled("com.example.three"));
    // The 1 comes from the settings. The default is 0, and the test above runs with 2, so the
    // value must have travelled from Java.
    EXPECT_EQ(VeltoReachabilityX::ReturnNetworkStatus(), 1);
    EXPECT_TRUE(GameCenter::showAchievements());
    EXPECT_TRUE(GameCenter::showScores());
    // This free function asks Java straight away. GameCenter::isSignedIn first looks at the game
    // manager's signInDisabled flag, which is why it is tested on its own further down.
    EXPECT_TRUE(isSignedInJni());
    // The address holds a two-byte UTF-8 character, so the text has to survive the way from the
    // settings through a Java string and back to bytes.
    EXPECT_STREQ(GameCenter::getUserEmailAddress(), "prinzessin.\xC3\xBC@example.com");
    EXPECT_STREQ(GameCenter::getUserGPAuthToken(), "tok-1");
    // No mark was set, so this is the full log since the start: one line for each query, in call
    // order, and nothing recorded by the start itself.
    EXPECT_EQ(java.calls(), (std::vector<std::string>{
                                R"(AdsHandler.isApplicationInstalled("com.example.two"))",
                                R"(AdsHandler.isApplicationInstalled("com.example"))",
                                R"(GameCenter.isApplicationInstalled("com.example.one"))",
                                R"(GameCenter.isApplicationInstalled("com.example.three"))",
                                "AdsHandler.NetworkIsPresent()",
                                "GameCenter.showAchievements()",
                                "GameCenter.showScores()",
                                "GameCenter.isSignedIn()",
                                "GameCenter.getUserEmailAddress()",
                                "GameCenter.getUserGPAuthToken()",
                            }));
}

TEST_F(JavaTest, NullTextsFromJavaGiveOneSpaceAndTheTokenBufferIsShared) {
    ASSERT_TRUE(startJava("signedIn = false\n"));  // no email, no token: Java answers null
    // A null from Java becomes a single space, not a null pointer or an empty string. Callers can
    // read the result without a null check, but a test for emptiness will not tell them that the
    // address is missing.
    EXPECT_STREQ(GameCenter::getUserEmailAddress(), " ");
    EXPECT_FALSE(isSignedInJni());
    // Differs from the previous test, where signedIn was true and the same call gave true.
    EXPECT_FALSE(GameCenter::showScores());

    const char* first = GameCenter::getUserGPAuthToken();
    const char* second = GameCenter::getUserGPAuthToken();
    // EXPECT_EQ on two char pointers compares addresses, not text, so this shows that both calls
    // returned the same buffer. The line below compares the text.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, " ");
}

// The returned pointer is only good until the next request for the token. Code that needs the
// value for longer has to copy it, as firstCopy does here.
TEST_F(JavaTest, TokenBufferIsOverwrittenByTheNextCall) {
    ASSERT_TRUE(startJava("token = first-token-which-is-long\n"));
    const char* first = GameCenter::getUserGPAuthToken();
    // Copied before the second call, while the buffer still holds the first answer.
    std::string firstCopy = first;
    EXPECT_EQ(firstCopy, "first-token-which-is-long");
    // Same Java answer, same buffer: the first pointer now shows the second result.
    const char* second = GameCenter::getUserGPAuthToken();
    // Both answers have the same text, so only the address can show that the buffer was used
    // again.
    EXPECT_EQ(first, second);
}

// Runs the same table with a jar in which the methods cannot be found. A bridge must then do
// nothing, clear the lookup error that JNI raises and return its default.
TEST_F(JavaTest, AJavaPartWithoutTheMethodsLeavesDefaultsAndNoException) {
    ASSERT_TRUE(startJava("", salon_test::testJar("bridges-twin.jar")));
    for (const auto& c : voidBridges()) {
        // openURL lives on the engine activity, which the twin keeps.
        if (std::string(c.recorded).rfind("EngineActivity.", 0) == 0) continue;
        // No mark before the call, unlike in the first test: the log is meant to build up over the
        // loop so that it can be checked as a whole at the end.
        c.call();
        EXPECT_FALSE(exceptionPending()) << c.recorded;
    }
    // From here on come the calls with a result. The defaults are false for the yes-or-no
    // questions, 0 for the network status and one space for texts.
    EXPECT_FALSE(isApplicationInstalledJNI("com.example.one"));
    EXPECT_FALSE(GameCenter::isGameInstalled("com.example.one"));
    EXPECT_FALSE(isSignedInJni());
    EXPECT_FALSE(GameCenter::showAchievements());
    EXPECT_FALSE(GameCenter::showScores());
    EXPECT_EQ(VeltoReachabilityX::ReturnNetworkStatus(), 0);
    EXPECT_STREQ(GameCenter::getUserEmailAddress(), " ");
    EXPECT_STREQ(getUserGPTokenJni(), " ");
    // Checked once more because the calls with results came after the loop and have their own
    // lookups that can fail.
    EXPECT_FALSE(exceptionPending());
    // SalonActivity is the desktop part's and still records; nothing else reached Java.
    auto calls = java.calls();
    // An exact match, so it also proves that none of the other bridges got through. A new table
    // entry whose Java method exists in this jar would add a line here and has to be skipped or
    // expected.
    EXPECT_EQ(calls, std::vector<std::string>{R"(SalonActivity.requestTapjoy("tj-app", "***9876"))"});
    // The engine goes on after all of it.
    frames(3);
    // Exactly three, because this test has run no frames before. It shows that the failed calls
    // left the main loop able to run.
    EXPECT_EQ(eng::Director::instance()->getTotalFrames(), 3u);
}

TEST_F(JavaTest, SignInIsNotAskedOfJavaWhileTheGameDisablesIt) {
    ASSERT_TRUE(startJava("signedIn = true\n"));
    GameManager* gm = GameManager::sharedGameManager();
    // The rest of the test depends on the flag starting out true, so it stops here if that default
    // changes.
    ASSERT_TRUE(gm->signInDisabled);
    java.mark();
    // Java is set to answer true, so false can only come from the flag.
    EXPECT_FALSE(GameCenter::isSignedIn());
    EXPECT_TRUE(java.calls().empty());
    // The flag is read at every call, so clearing it takes effect at once, without a restart of
    // Java.
    gm->signInDisabled = false;
    EXPECT_TRUE(GameCenter::isSignedIn());
    // The mark was set before the refused call, so a single line means that only the second call
    // reached Java.
    EXPECT_EQ(java.calls(), std::vector<std::string>{"GameCenter.isSignedIn()"});
}

// No VM at all: what the game sees on a desktop without Java.
TEST(BridgesWithoutJvm, DoNothingAndGiveDefaults) {
    // This case uses plain TEST, not the JavaTest fixture, so that nothing starts a VM. If one
    // were running, the defaults below would prove nothing, hence the assertion.
    ASSERT_EQ(eng::Java::getVM(), nullptr);
    // The three void calls have no result to compare. They pass by returning without a crash when
    // there is no environment to call through.
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button", "x");
    InMobiX::IM_initInterstitial("app", 1);
    eng::Java::openURL("https://example.com/");
    EXPECT_FALSE(isApplicationInstalledJNI("com.example.one"));
    EXPECT_FALSE(isSignedInJni());
    EXPECT_EQ(VeltoReachabilityX::ReturnNetworkStatus(), 0);
    EXPECT_STREQ(GameCenter::getUserEmailAddress(), " ");
    EXPECT_STREQ(GameCenter::getUserGPAuthToken(), " ");
    // The lookup that the bridges build on has to report failure and leave env null, so that a
    // caller is never given an environment that does not exist.
    eng::JavaMethod m;
    EXPECT_FALSE(eng::Java::getStaticMethod(m, "com/veltoapps/AdNetworks/AdsHandler", "GASendEvent", "()V"));
    EXPECT_EQ(m.env, nullptr);
}
