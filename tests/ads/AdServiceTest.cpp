// The ad service against its log: configuration, selection of the first
// ready network, ready bookkeeping, banner walks and the Java part's reports.
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "AdsTestSupport.h"

// Drives the ad service through its public calls and checks what each step leaves behind: log
// lines, recorded calls into Java, and the service's own lists and banner index. A typical test
// configures the service, reports networks as ready or failed, clears the records and then asks
// for a show, so that only the last step is compared. Priority lists decide the order in which
// networks are tried, and ready lists hold one entry per ready report until a show uses it up.
// Banners follow a separate walk along their own list, moved by failed and loaded reports. Later
// tests cover sign-in and message box reports, device questions, the self-test and a report made
// from a second thread through the JNI entry point declared here.
extern "C" void Java_com_veltoapps_AdNetworks_AdsHandler_interstitialReady(JNIEnv*, jclass, jint, jstring);

namespace {

using salon_ads_test::AdsTest;
using salon_ads_test::Entry;
using salon_ads_test::Lines;

// These prefixes are compared letter for letter with what the service logs, so a change to the
// wording or spelling on either side has to be made on both.
const std::string kCheck = "Velto Ad Services | Ad Type: Interstistial | Check Ready | Network: ";
const std::string kShow = "Velto Ad Services | Ad Type: Interstistial | Method: Show | Network: ";
const std::string kReady = "Velto Ad Services | Ad Type: Interstistial | Method: Ready | Network: ";
const std::string kInit = "Velto Ad Services | Ad Type: Interstistial | Method: Init | Network: ";

// Joins a prefix, a display name and a placement into one full log line: kShow with "AdMob" and
// "game_end" ends in "Method: Show | Network: AdMob | Placement: game_end". The network is the
// display name, not the server's upper-case name.
std::string line(const std::string& kind, const std::string& network, const std::string& placement) {
    return kind + network + " | Placement: " + placement;
}

// Adds nothing to the fixture; it only gives these tests their own suite name, while the device
// tests further down derive from AdsTest separately to override its settings.
class AdServiceTest : public AdsTest {};

TEST_F(AdServiceTest, DefaultsShowTheFirstReadyNetworkInPriorityOrder) {
    // AdMob (8) reports before Chartboost (6), the reverse of their priority. Chartboost is shown
    // first all the same, which proves that the priority list decides and not the order of the
    // reports.
    svc()->NAS_InterstitialReady(8, "game_start");
    svc()->NAS_InterstitialReady(6, "game_start");
    EXPECT_EQ(adLines(), (Lines{line(kReady, "AdMob", "game_start"), line(kReady, "Chartboost", "game_start")}));

    // Drops the two Ready lines just checked, so that the next comparison sees the show request
    // alone.
    clearRecords();
    svc()->NAS_ShowInterstitial("game_start");
    EXPECT_EQ(adLines(), (Lines{line(kCheck, "Chartboost", "game_start"), line(kShow, "Chartboost", "game_start")}));
    // The show used up Chartboost's entry and left AdMob's 8 for the next request.
    EXPECT_EQ(svc()->readyLists["game_start"], (std::vector<int>{8}));
    expectJava(
        {"ChartboostBridge.showInterstitial(\"cb_rev_loop\")",
         "AdsHandler.GASendEvent(\"Monetization v2\", \"Ad Show Call\", \"Interstitial Chartboost game_start\")"});

    clearRecords();
    // Chartboost is still checked first, but its only ready entry is gone, so the search moves on
    // to AdMob and stops there; Heyzap, third in the defaults, is not checked.
    svc()->NAS_ShowInterstitial("game_start");
    EXPECT_EQ(adLines(), (Lines{line(kCheck, "Chartboost", "game_start"), line(kCheck, "AdMob", "game_start"),
                                line(kShow, "AdMob", "game_start")}));
    EXPECT_TRUE(svc()->readyLists["game_start"].empty());
    expectJava({"AdsHandler.adMobPresentInterstaial()",
                "AdsHandler.GASendEvent(\"Monetization v2\", \"Ad Show Call\", \"Interstitial AdMob game_start\")"});
}

// One row of the show table: the reports to make first, the placements to request in turn, and the
// service lines that all those requests together must write.
struct ShowCase {
    const char* name;
    std::function<void(VeltoAdServiceX*)> steps;  // run after the defaults, before the show requests
    std::vector<const char*> shows;
    Lines expected;  // service lines written by the show requests
};

// An empty ready list ends a request before any Check line is written, whereas a non-empty one
// starts a walk along the priority list. The expected lines therefore tell "nothing ready here"
// from "something ready, but nothing that can be shown".
TEST_F(AdServiceTest, ShowRequestsAgainstTheReadyList) {
    const ShowCase cases[] = {
        {"two ready reports allow two shows",
         [](VeltoAdServiceX* s) {
             // Reporting Heyzap twice stores two entries, and each show takes one. The first two
             // requests write three checks and a show each, eight lines in all; the third finds
             // the list empty and writes nothing.
             s->NAS_InterstitialReady(5, "game_end");
             s->NAS_InterstitialReady(5, "game_end");
         },
         {"game_end", "game_end", "game_end"},
         {line(kCheck, "Chartboost", "game_end"), line(kCheck, "AdMob", "game_end"), line(kCheck, "Heyzap", "game_end"),
          line(kShow, "Heyzap", "game_end"), line(kCheck, "Chartboost", "game_end"), line(kCheck, "AdMob", "game_end"),
          line(kCheck, "Heyzap", "game_end"), line(kShow, "Heyzap", "game_end")}},
        {"an empty ready list logs nothing", [](VeltoAdServiceX*) {}, {"game_start", "game_end"}, {}},
        {"a failed load leaves nothing to show",
         [](VeltoAdServiceX* s) { s->NAS_InterstitialFailedToLoad(6, "game_start"); },
         {"game_start"},
         {}},
        {"a ready network outside the priority list is never shown",
         [](VeltoAdServiceX* s) { s->NAS_InterstitialReady(4, "game_start"); },
         {"game_start"},
         {line(kCheck, "Chartboost", "game_start"), line(kCheck, "AdMob", "game_start"),
          line(kCheck, "Heyzap", "game_start")}},
        {"a placement without a list shows nothing",
         [](VeltoAdServiceX* s) { s->NAS_InterstitialReady(6, "game_mid"); },
         {"game_mid", "game_incentive"},
         {}},
        {"ready at one placement does not serve another",
         [](VeltoAdServiceX* s) { s->NAS_InterstitialReady(6, "game_end"); },
         {"game_start"},
         {}},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case afresh. Ready entries outlive a plain configureDictionary call, so an
        // InMobi entry left at game_start by one case would otherwise make a later request there
        // write Check lines.
        svc()->NAS_Initialize();
        c.steps(svc());
        // The reports made in the steps write log lines of their own; they are dropped because
        // expected covers the show requests only.
        clearRecords();
        for (const char* p : c.shows) svc()->NAS_ShowInterstitial(p);
        EXPECT_EQ(adLines(), c.expected);
    }
}

// Initialising a placement walks its whole priority list, unlike a show, which stops at the first
// network it can present.
TEST_F(AdServiceTest, InitialisingAPlacementRequestsEachNetworkInOrder) {
    svc()->NAS_InitInterstitial("game_start");
    EXPECT_EQ(adLines(), (Lines{line(kInit, "Chartboost", "game_start"), line(kInit, "AdMob", "game_start"),
                                line(kInit, "Heyzap", "game_start")}));
    // Each network's analytics event comes before its own SDK calls. Chartboost needs id,
    // signature and session start before it can cache; AdMob adds no call beyond the event here,
    // and Heyzap adds one.
    expectJava({"AdsHandler.GASendEvent(\"Monetization v2\", \"Ad Requested\", \"Interstitial Chartboost game_start\")",
                "ChartboostBridge.setAppId(\"0123456789abcdef01234567\")",
                "ChartboostBridge.setAppSignature(\"***4567\")",  // the record masks the secret
                "ChartboostBridge.startSession()", "ChartboostBridge.cacheInterstitial(\"cb_rev_loop\")",
                "AdsHandler.GASendEvent(\"Monetization v2\", \"Ad Requested\", \"Interstitial AdMob game_start\")",
                "AdsHandler.GASendEvent(\"Monetization v2\", \"Ad Requested\", \"Interstitial Heyzap game_start\")",
                "AdsHandler.initHZInterstitial(\"main_menu\", 300000001)"});

    clearRecords();
    // The end of the game uses another Chartboost location and files its events under "Cross
    // Promotion" instead of "Monetization v2".
    svc()->NAS_InitInterstitial("game_end");
    EXPECT_EQ(adLines().size(), 3u);
    expectJavaContains("ChartboostBridge.cacheInterstitial(\"cb_end_loop\")");
    expectJavaContains(
        "AdsHandler.GASendEvent(\"Cross Promotion\", \"Ad Requested\", \"Interstitial AdMob game_end\")");

    clearRecords();
    // The defaults hold no list for game_mid, so there is no network to request and no line is
    // written.
    svc()->NAS_InitInterstitial("game_mid");
    EXPECT_TRUE(adLines().empty());
}

TEST_F(AdServiceTest, IncentivePlacementUsesHeyzapsIncentivisedAd) {
    // Only a server configuration can fill game_mid, so a dictionary with a single Heyzap entry is
    // loaded first.
    eng::Dictionary* d = dictionary({{"at_mid", {{"HEYZAP", 1, "Interstitial"}}}});
    svc()->NAS_Initialize(d);
    // Configuration makes no list named game_incentive, so the game_mid list, holding just Heyzap
    // (5), is copied there by hand. Without it both the init and the show would find no network to
    // walk.
    svc()->priorityLists["game_incentive"] = svc()->priorityLists["game_mid"];
    clearRecords();
    svc()->NAS_InitInterstitial("game_incentive");
    svc()->NAS_InterstitialReady(5, "game_incentive");
    svc()->NAS_ShowInterstitial("game_incentive");
    expectJavaContains("AdsHandler.initHZIncentivizedAd()");
    expectJavaContains("AdsHandler.showHZIncentivizedAd()");
    // The incentivised call has to replace the ordinary interstitial request for this placement,
    // not be made in addition to it.
    expectJavaLacks("AdsHandler.initHZInterstitial(");
}

TEST_F(AdServiceTest, BubbleSortLogsEveryComparisonAndKeepsEqualPrioritiesInOrder) {
    eng::Array* a = eng::Array::create();
    a->addObject(NetworkAdObj::create("A", 0, 3, "Interstitial"));
    a->addObject(NetworkAdObj::create("B", 1, 1, "Interstitial"));
    clearRecords();
    // The array is sorted in place and the same pointer is returned, so callers may use either
    // one.
    EXPECT_EQ(svc()->bubble_sort(a), a);
    // In the log y is the position compared with its neighbour and x is the pass. The first
    // comparison finds 3 before 1 and swaps, which writes the "Count 2" line; the second pass
    // finds 1 before 3 and leaves them, so no such line follows. The sorted names are written
    // last.
    EXPECT_EQ(logs, (Lines{"Sorted Array y==0 x==0", "Sorted Array obj==3 obj1==1", "Sorted Array Count 2",
                           "Sorted Array y==0 x==1", "Sorted Array obj==1 obj1==3", "Sorted Array Count End 2",
                           "priority List B", "priority List A"}));

    clearRecords();
    // An empty array makes no comparison and lists no names; only the closing count is written.
    svc()->bubble_sort(eng::Array::create());
    EXPECT_EQ(logs, (Lines{"Sorted Array Count End 0"}));
}

TEST_F(AdServiceTest, LaunchListsAreSortedAndMidListsKeepTheServerOrder) {
    // Priorities 3, 1, 3, 2 under names A, B, C, D.
    std::vector<Entry> entries = {{"ADMOB", 3, "Interstitial"},
                                  {"CHARTBOOST", 1, "Interstitial"},
                                  {"HEYZAP", 3, "Interstitial"},
                                  {"INMOBI", 2, "Interstitial"}};
    // The same four entries go under all three tags, so any difference between the resulting lists
    // comes from how the tag is handled and not from the input.
    svc()->configureDictionary(dictionary({{"at_launch", entries}, {"at_mid", entries}, {"at_end", entries}}));
    // Priority 1 is Chartboost (6) and 2 is InMobi (4). AdMob (8) and Heyzap (5) share 3 and keep
    // the order in which the server sent them, which gives 6, 4, 8, 5.
    EXPECT_EQ(svc()->priorityLists["game_start"], (std::vector<int>{6, 4, 8, 5}));
    EXPECT_EQ(svc()->priorityLists["game_end"], (std::vector<int>{6, 4, 8, 5}));
    // No sorting here: the ids stand in the order of the entries, whatever their priorities.
    EXPECT_EQ(svc()->priorityLists["game_mid"], (std::vector<int>{8, 6, 5, 4}));
    // Uses count because indexing the map with [] would create the very entry whose absence is
    // being checked.
    EXPECT_EQ(svc()->priorityLists.count("game_incentive"), 0u);

    Lines config;
    // Keeps only the configuration lines; the sort writes its own comparison lines in between,
    // which another test covers.
    for (const std::string& l : logs)
        if (l.rfind("At_", 0) == 0 || l.rfind("AT_", 0) == 0 || l.rfind("priority List Array", 0) == 0 || l == "at_end")
            config.push_back(l);
    // The tags are read in the order launch, end, mid, although the dictionary was built as
    // launch, mid, end. The sorted lists are written only after all tags have been read, and the
    // banner heading has no names under it.
    EXPECT_EQ(config, (Lines{"At_Launch ADMOB",
                             "At_Launch CHARTBOOST",
                             "At_Launch HEYZAP",
                             "At_Launch INMOBI",
                             "at_end",
                             "AT_End ADMOB",
                             "AT_End CHARTBOOST",
                             "AT_End HEYZAP",
                             "AT_End INMOBI",
                             "At_Mid ADMOB",
                             "At_Mid CHARTBOOST",
                             "At_Mid HEYZAP",
                             "At_Mid INMOBI",
                             "priority List Array Interstitals Start",
                             "priority List Array Interstitals Start CHARTBOOST",
                             "priority List Array Interstitals Start INMOBI",
                             "priority List Array Interstitals Start ADMOB",
                             "priority List Array Interstitals Start HEYZAP",
                             "priority List Array Interstitals End",
                             "priority List Array Interstitals End CHARTBOOST",
                             "priority List Array Interstitals End INMOBI",
                             "priority List Array Interstitals End ADMOB",
                             "priority List Array Interstitals End HEYZAP",
                             "priority List Array Banner"}));
    // All entries are interstitials, so nothing reaches the banner list.
    EXPECT_TRUE(svc()->bannerList.empty());
}

// The two tables are not mirror images: id 3 has a server name but no display name, while 12 and
// 14 to 16 have display names that none of the server names tested here leads to.
TEST_F(AdServiceTest, NetworkNameTables) {
    const struct {
        const char* server;
        int id;
    } names[] = {
        {"HOUSE_AD", -1},  {"iADS", 1},     {"LEADBOLT", 2},  {"PLAYHAVEN", 3}, {"INMOBI", 4},    {"HEYZAP", 5},
        {"CHARTBOOST", 6}, {"ADCOLONY", 7}, {"ADMOB", 8},     {"VUNGLE", 9},    {"MOBIGIRL", 10}, {"AIRPUSH", 11},
        {"admob", -1},     {"IADS", -1},    {"APPLOVIN", -1}, {"", -1},         {nullptr, -1},
    };
    // Matching is exact and case-sensitive. An unknown, empty or null name gives -1, the same id
    // as HOUSE_AD, so the caller cannot tell a house ad from a name that was not recognised. The
    // message prints a word for null instead of streaming the pointer.
    for (const auto& n : names)
        EXPECT_EQ(svc()->IntegerValueforString(n.server), n.id) << (n.server ? n.server : "null");

    const struct {
        int id;
        const char* display;
    } displays[] = {
        {-1, "House Ads"},
        {1, "iAds"},
        {2, "Leadbolt"},
        {3, "No Ad Network found"},
        {4, "InMobi"},
        {5, "Heyzap"},
        {6, "Chartboost"},
        {7, "AdColony"},
        {8, "AdMob"},
        {9, "Vungle"},
        {10, "MobiGirl"},
        {11, "Airpush"},
        {12, "AppLovin"},
        {14, "StartApp"},
        {15, "AppNext"},
        {16, "MobileCore"},
        {0, "No Ad Network found"},
        {13, "No Ad Network found"},
        {17, "No Ad Network found"},
        {-2, "No Ad Network found"},
    };
    // EXPECT_STREQ compares the text, since comparing two char pointers would only compare
    // addresses.
    for (const auto& d : displays) EXPECT_STREQ(svc()->getNetworkName(d.id), d.display) << d.id;

    // AdMob stands in the list twice to show that the first position, 0, is returned; a network
    // that is not listed gives -1.
    const std::vector<int> list = {8, 6, 8};
    EXPECT_EQ(svc()->indexOfNetworkInList(8, list), 0);
    EXPECT_EQ(svc()->indexOfNetworkInList(6, list), 1);
    EXPECT_EQ(svc()->indexOfNetworkInList(5, list), -1);
    // The house ad id is not available by itself: with an empty list even -1 is refused.
    EXPECT_FALSE(svc()->isNetworkAvailable(-1, {}));
}

TEST_F(AdServiceTest, LowerCaseServerNameBecomesAHouseAdEntry) {
    // An entry with an unmatched name is kept as -1 and not dropped, so both the interstitial and
    // the banner list hold one house ad entry.
    svc()->configureDictionary(dictionary({{"at_launch", {{"admob", 1, "Interstitial"}, {"admob", 2, "Banner"}}}}));
    EXPECT_EQ(svc()->priorityLists["game_start"], (std::vector<int>{-1}));
    EXPECT_EQ(svc()->bannerList, (std::vector<int>{-1}));
}

TEST_F(AdServiceTest, SuperCrossPromotionServesOnlyTheEndOfTheGame) {
    // In this mode only game_end is served: initialising game_start does nothing, and a show asked
    // for at game_start is judged, shown and counted as game_end.
    setSuperCrossPromoMode(true);
    svc()->NAS_InitInterstitial("game_start");
    EXPECT_TRUE(adLines().empty());
    expectJava({});

    svc()->NAS_InitInterstitial("game_end");
    EXPECT_EQ(adLines().size(), 3u);

    // The entry is stored under game_end and the show below is requested at game_start, so it can
    // only succeed if the request is redirected.
    svc()->NAS_InterstitialReady(6, "game_end");
    clearRecords();
    svc()->NAS_ShowInterstitial("game_start");
    EXPECT_EQ(adLines(), (Lines{line(kCheck, "Chartboost", "game_end"), line(kShow, "Chartboost", "game_end")}));
    expectJava({"ChartboostBridge.showInterstitial(\"cb_end_loop\")",
                "AdsHandler.GASendEvent(\"Cross Promotion\", \"Ad Show Call\", \"Interstitial Chartboost game_end\")"});

    // Without the mode the same request is judged at its own placement.
    setSuperCrossPromoMode(false);
    // Puts a ready entry back at game_end, since the last show used it up. If the request were
    // still redirected it would show Chartboost; judged at game_start, it finds no ready entry and
    // writes nothing.
    svc()->NAS_InterstitialReady(6, "game_end");
    clearRecords();
    svc()->NAS_ShowInterstitial("game_start");
    EXPECT_TRUE(adLines().empty());
}

TEST_F(AdServiceTest, SwitchedOffTheServiceIgnoresEverything) {
    // With ads switched off every call below has to return without a log line, a stored entry, a
    // banner step or a call into Java.
    svc()->setShowAds(false);
    svc()->NAS_InterstitialReady(6, "game_start");
    svc()->NAS_InterstitialFailedToLoad(8, "game_start");
    svc()->NAS_InitInterstitial("game_start");
    svc()->NAS_ShowInterstitial("game_start");
    svc()->NAS_InitBanner();
    svc()->NAS_BannerFailedToLoad(8);
    EXPECT_TRUE(adLines().empty());
    EXPECT_TRUE(svc()->readyLists["game_start"].empty());
    EXPECT_EQ(svc()->bannerIndex, 0);
    expectJava({});

    // Reports made while the service was off are not replayed. The same report made again leaves
    // one entry, not two.
    svc()->setShowAds(true);
    svc()->NAS_InterstitialReady(6, "game_start");
    EXPECT_EQ(svc()->readyLists["game_start"], (std::vector<int>{6}));
}

TEST_F(AdServiceTest, ReadyReportsSurviveEveryLaterConfiguration) {
    // A failed server answer brings back the defaults, but what the networks
    // have loaded is still loaded: nothing would ask them again.
    svc()->NAS_InterstitialReady(6, "game_start");
    // A null dictionary brings back the default priority lists, here 6, 8, 5, but leaves the ready
    // lists alone.
    svc()->configureDictionary(nullptr);
    EXPECT_EQ(svc()->readyLists["game_start"], (std::vector<int>{6}));
    EXPECT_EQ(svc()->priorityLists["game_start"], (std::vector<int>{6, 8, 5}));
    clearRecords();
    svc()->NAS_ShowInterstitial("game_start");
    EXPECT_EQ(adLines(), (Lines{line(kCheck, "Chartboost", "game_start"), line(kShow, "Chartboost", "game_start")}));

    // A server configuration keeps them too, and judges them against its lists.
    svc()->NAS_InterstitialReady(6, "game_start");
    svc()->NAS_InterstitialReady(7, "game_mid");  // no list for it yet: still recorded
    // The new list puts AdMob before Chartboost, so the entry kept from before is now found
    // second: AdMob is checked first, is not ready, and Chartboost is shown.
    svc()->configureDictionary(
        dictionary({{"at_launch", {{"ADMOB", 1, "Interstitial"}, {"CHARTBOOST", 2, "Interstitial"}}},
                    {"at_mid", {{"ADCOLONY", 1, "Interstitial"}}}}));
    EXPECT_EQ(svc()->readyLists["game_start"], (std::vector<int>{6}));
    EXPECT_EQ(svc()->readyLists["game_mid"], (std::vector<int>{7}));
    clearRecords();
    svc()->NAS_ShowInterstitial("game_start");
    EXPECT_EQ(adLines(), (Lines{line(kCheck, "AdMob", "game_start"), line(kCheck, "Chartboost", "game_start"),
                                line(kShow, "Chartboost", "game_start")}));
}

// A ready network the game cannot show (InMobi, AdColony) is passed over:
// it neither ends the search nor claims a show it never made.
TEST_F(AdServiceTest, AReadyNetworkWithoutAShowPathIsPassedOver) {
    // InMobi is preferred at game_start and AdColony stands alone at game_mid. All the listed
    // networks will be reported ready, so whether one is shown depends only on its having a way to
    // be shown.
    svc()->configureDictionary(dictionary({{"at_launch", {{"INMOBI", 1, "Interstitial"}, {"ADMOB", 2, "Interstitial"}}},
                                           {"at_mid", {{"ADCOLONY", 1, "Interstitial"}}}}));
    svc()->NAS_InterstitialReady(4, "game_start");
    svc()->NAS_InterstitialReady(8, "game_start");
    svc()->NAS_InterstitialReady(7, "game_mid");
    clearRecords();
    svc()->NAS_ShowInterstitial("game_start");
    EXPECT_EQ(adLines(), (Lines{line(kCheck, "InMobi", "game_start"), line(kCheck, "AdMob", "game_start"),
                                line(kShow, "AdMob", "game_start")}));
    expectJava({"AdsHandler.adMobPresentInterstaial()",
                "AdsHandler.GASendEvent(\"Monetization v2\", \"Ad Show Call\", \"Interstitial AdMob game_start\")"});
    // AdMob's entry was used up by its show, while InMobi's stays: being passed over does not
    // consume an entry.
    EXPECT_EQ(svc()->readyLists["game_start"], (std::vector<int>{4}));

    // Alone, it shows nothing and reports nothing; AdMob, once ready again, is shown.
    clearRecords();
    svc()->NAS_ShowInterstitial("game_mid");
    svc()->NAS_ShowInterstitial("game_start");
    // InMobi's remaining entry keeps the list from being empty, so the search still runs and
    // writes checks. AdMob's entry went with the previous show, so no Show line follows.
    EXPECT_EQ(adLines(), (Lines{line(kCheck, "AdColony", "game_mid"), line(kCheck, "InMobi", "game_start"),
                                line(kCheck, "AdMob", "game_start")}));
    expectJava({});
    svc()->NAS_InterstitialReady(8, "game_start");
    clearRecords();
    svc()->NAS_ShowInterstitial("game_start");
    EXPECT_EQ(adLines().back(), line(kShow, "AdMob", "game_start"));
}

TEST_F(AdServiceTest, VideoEntriesChangeNothing) {
    std::vector<Entry> plain = {{"ADMOB", 2, "Interstitial"}, {"INMOBI", 1, "Banner"}};
    // The same entries as plain with video entries and one of empty type mixed in. Their priority
    // of 0 would put them at the front of the sorted lists if they were taken in.
    std::vector<Entry> withVideo = {{"VUNGLE", 0, "Video"},
                                    {"ADMOB", 2, "Interstitial"},
                                    {"ADCOLONY", 0, "Video"},
                                    {"INMOBI", 1, "Banner"},
                                    {"HEYZAP", 0, ""}};
    svc()->configureDictionary(dictionary({{"at_launch", plain}, {"at_end", plain}}));
    // Both are copies, because the second configuration overwrites the service's own lists before
    // they are compared.
    auto lists = svc()->priorityLists;
    auto banners = svc()->bannerList;
    svc()->configureDictionary(dictionary({{"at_launch", withVideo}, {"at_end", withVideo}, {"at_mid", withVideo}}));
    EXPECT_EQ(svc()->priorityLists["game_start"], lists["game_start"]);
    EXPECT_EQ(svc()->priorityLists["game_end"], lists["game_end"]);
    // The first configuration had no at_mid tag, so there is no earlier list to compare with; the
    // expected result is AdMob alone.
    EXPECT_EQ(svc()->priorityLists["game_mid"], (std::vector<int>{8}));
    EXPECT_EQ(svc()->bannerList, banners);
}

TEST_F(AdServiceTest, DictionaryWithoutKnownTagsEmptiesEveryList) {
    // Unlike null, a dictionary without any known tag does not bring back the defaults: the three
    // placements get lists, but empty ones.
    svc()->configureDictionary(dictionary({{"at_other", {{"ADMOB", 1, "Interstitial"}, {"ADMOB", 1, "Banner"}}}}));
    for (const char* p : {"game_start", "game_mid", "game_end"}) {
        // The count has to be checked before the list is read with [], which would insert an empty
        // list and let the next check pass for a missing placement.
        ASSERT_EQ(svc()->priorityLists.count(p), 1u) << p;
        EXPECT_TRUE(svc()->priorityLists[p].empty()) << p;
    }
    EXPECT_TRUE(svc()->bannerList.empty());
    svc()->NAS_InterstitialReady(6, "game_start");
    clearRecords();
    svc()->NAS_InitInterstitial("game_start");
    svc()->NAS_ShowInterstitial("game_start");
    // With no banner list to walk, neither a failure nor a load has a position to move from, so
    // both are ignored.
    svc()->NAS_BannerFailedToLoad(8);
    svc()->NAS_BannerLoaded(8);
    EXPECT_TRUE(adLines().empty());
    expectJava({});
}

// -- banner selection --------------------------------------------------------

const std::string kBanner = "Velto Ad Services | Ad Type: Banner | Method: ";

// One banner walk: configuration starts it, the reports move it, and the remaining fields describe
// where it ends and what it wrote on the way.
struct BannerCase {
    const char* name;
    std::vector<Entry> banners;  // at_launch banner entries; empty: the defaults
    // Selects the InMobi slot: 1024 requests 100000001, 719 requests 100000002 and 467 requests
    // 100000003, while 319 writes the Init line but makes no call into Java.
    float frameHeight;
    // Reports are fed in this order. A failure advances one step from the current position even if
    // it names a network already left behind: with Leadbolt, InMobi, AdMob, two failures of
    // Leadbolt end at index 2.
    std::vector<std::pair<char, int>> reports;  // 'f' failed / 'l' loaded, network id
    Lines expected;                             // banner lines from configuration on
    std::vector<std::string> java;              // banner calls into Java, in order
    // Position in the sorted banner list after the last report. It may equal the length of the
    // list, meaning that every network has failed: AdMob alone ends at 1, AdMob with house ads at
    // 2 after two failures.
    int bannerIndex;
    // True only in the case whose failures run past the end of the list; when AdMob loads after
    // the house ad was put up, it is false again.
    bool houseAdBannerShown;
};

// A loaded report matters only if its network stands before the current one in the list. The
// current banner is then hidden and the preferred one shown: with InMobi (4) and AdMob (8), a
// failure of 4 shows AdMob, and a later load of 4 hides it and goes back to index 0. Reports from
// the current network, a later one or one not in the list change nothing.
TEST_F(AdServiceTest, BannerWalks) {
    // Lists are given in server order and sorted by priority, so AdMob with 5 before InMobi with 1
    // still starts at InMobi. The first banner writes an Init line and later ones a Show line;
    // Vungle, having no banner, writes neither, but still holds a position that a failure moves
    // past.
    const BannerCase cases[] = {
        {"AdMob alone",
         {},
         1024,
         {{'f', 8}, {'l', 8}, {'f', 8}},
         {kBanner + "Init | Network: AdMob"},
         {"AdsHandler.adMobInitializeBanner(\"0123456789abcde\")"},
         1,
         false},
        {"AdMob then house ads",
         {{"ADMOB", 1, "Banner"}, {"HOUSE_AD", 2, "Banner"}},
         1024,
         {{'f', 8}, {'l', 8}},
         {kBanner + "Init | Network: AdMob", kBanner + "Show | Network: House Ads",
          kBanner + "Hide | Network: House Ads", kBanner + "Show | Network: AdMob"},
         {"AdsHandler.adMobInitializeBanner(\"0123456789abcde\")",
          "AdsHandler.adMobInitializeBanner(\"0123456789abcde\")"},
         0,
         false},
        {"AdMob failing onto house ads",
         {{"ADMOB", 1, "Banner"}, {"HOUSE_AD", 2, "Banner"}},
         1024,
         {{'f', 8}, {'f', 8}},
         {kBanner + "Init | Network: AdMob", kBanner + "Show | Network: House Ads",
          kBanner + "Show | Network: House Ads"},
         {"AdsHandler.adMobInitializeBanner(\"0123456789abcde\")"},
         2,
         true},
        {"InMobi then AdMob",
         {{"ADMOB", 5, "Banner"}, {"INMOBI", 1, "Banner"}},
         1024,
         {{'f', 4}, {'l', 4}},
         {kBanner + "Init | Network: InMobi", kBanner + "Show | Network: AdMob", kBanner + "Hide | Network: AdMob",
          kBanner + "Show | Network: InMobi"},
         {"AdsHandler.IM_InitBanner(\"0123456789abcdef0123456789abcdef\", 100000001)",
          "AdsHandler.adMobInitializeBanner(\"0123456789abcde\")", "AdsHandler.adMobHideBanner()"},
         0,
         false},
        {"two failures in a row advance by two",
         {{"LEADBOLT", 1, "Banner"}, {"INMOBI", 2, "Banner"}, {"ADMOB", 3, "Banner"}},
         1024,
         {{'f', 2}, {'f', 2}},
         {kBanner + "Init | Network: Leadbolt", kBanner + "Show | Network: InMobi", kBanner + "Show | Network: AdMob"},
         {"AdsHandler.startLeadBoltServices(\"200000001\")", "AdsHandler.adMobInitializeBanner(\"0123456789abcde\")"},
         2,
         false},
        {"a less preferred network's report is ignored",
         {{"ADMOB", 1, "Banner"}, {"LEADBOLT", 2, "Banner"}},
         1024,
         {{'l', 2}, {'l', 8}, {'l', 4}},
         {kBanner + "Init | Network: AdMob"},
         {"AdsHandler.adMobInitializeBanner(\"0123456789abcde\")"},
         0,
         false},
        {"frame height 719",
         {{"INMOBI", 1, "Banner"}},
         719,
         {},
         {kBanner + "Init | Network: InMobi"},
         {"AdsHandler.IM_InitBanner(\"0123456789abcdef0123456789abcdef\", 100000002)"},
         0,
         false},
        {"frame height 467",
         {{"INMOBI", 1, "Banner"}},
         467,
         {},
         {kBanner + "Init | Network: InMobi"},
         {"AdsHandler.IM_InitBanner(\"0123456789abcdef0123456789abcdef\", 100000003)"},
         0,
         false},
        {"frame height 319", {{"INMOBI", 1, "Banner"}}, 319, {}, {kBanner + "Init | Network: InMobi"}, {}, 0, false},
        {"iAds and MobiGirl only log; MobiGirl has no hide line",
         {{"iADS", 1, "Banner"}, {"MOBIGIRL", 2, "Banner"}},
         1024,
         {{'f', 1}, {'l', 1}},
         {kBanner + "Init | Network: iAds", kBanner + "Show | Network: MobiGirl", kBanner + "Show | Network: iAds"},
         {},
         0,
         false},
        {"iAds is hidden with a log line only",
         {{"MOBIGIRL", 1, "Banner"}, {"iADS", 2, "Banner"}},
         1024,
         {{'f', 10}, {'l', 10}},
         {kBanner + "Init | Network: MobiGirl", kBanner + "Show | Network: iAds", kBanner + "Hide | Network: iAds",
          kBanner + "Show | Network: MobiGirl"},
         {},
         0,
         false},
        {"a network without banner support sends only the event",
         {{"VUNGLE", 1, "Banner"}, {"ADMOB", 2, "Banner"}},
         1024,
         {{'f', 9}},
         {kBanner + "Show | Network: AdMob"},
         {"AdsHandler.adMobInitializeBanner(\"0123456789abcde\")"},
         1,
         false},
    };
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the configuration, which requests the first banner at once and picks
        // its size by the frame height.
        eng::Director::instance()->setFrameSize(768, c.frameHeight);
        // The game manager is shared by all cases, so a flag set by a case that ends on house ads
        // could otherwise be read as the result of the next.
        GameManager::sharedGameManager()->houseAdBannerShown = false;
        clearRecords();
        // Null selects the default banner list, AdMob alone. A dictionary without entries would
        // empty the list instead and leave nothing to walk.
        svc()->configureDictionary(c.banners.empty() ? nullptr : dictionary({{"at_launch", c.banners}}));
        for (auto [kind, id] : c.reports) {
            if (kind == 'f') svc()->NAS_BannerFailedToLoad(id);
            else svc()->NAS_BannerLoaded(id);
        }
        Lines banner;
        // Configuration also writes list and sorting lines; only those with the banner prefix
        // belong to the walk.
        for (const std::string& l : logs)
            if (l.rfind(kBanner, 0) == 0) banner.push_back(l);
        EXPECT_EQ(banner, c.expected);
        EXPECT_EQ(svc()->bannerIndex, c.bannerIndex);
        EXPECT_EQ(GameManager::sharedGameManager()->houseAdBannerShown, c.houseAdBannerShown);
        // Compares the banner calls only. The analytics event sent with each request is left out
        // of the expected calls and has its own test below.
        expectJavaBanner(c.java);
    }
}

TEST_F(AdServiceTest, BannerRequestIsCountedWithTheNetworksDisplayName) {
    svc()->configureDictionary(nullptr);
    // AdMob also gets its banner call here, so the event is only looked for among the records.
    // Vungle has no banner call, which allows the exact comparison further down.
    expectJavaContains("AdsHandler.GASendEvent(\"Monetization\", \"Ad Requested\", \"Banner_Requested_AdMob\")");
    clearRecords();
    svc()->configureDictionary(dictionary({{"at_launch", {{"VUNGLE", 1, "Banner"}}}}));
    expectJava({"AdsHandler.GASendEvent(\"Monetization\", \"Ad Requested\", \"Banner_Requested_Vungle\")"});
}

// -- reports from the Java part -------------------------------------------------

TEST_F(AdServiceTest, SignInStatusReachesCrossPromotionOnlyWhenAnswered) {
    // The order of the rows matters. The answered flag lives in a shared object and is not reset
    // between rows, so the statuses that must leave it false, 2 and 7, come before 1, which sets
    // it. A failed sign-in counts as an answer too.
    const struct {
        int status;
        const char* line;
        bool answered;
    } cases[] = {
        {2, "GPS>> status suspended", false},
        {7, nullptr, false},
        {1, "GPS>> status failed", true},
        {0, "GPS>> status connected", true},
    };
    for (const auto& c : cases) {
        clearRecords();
        svc()->NAS_signInStatus(c.status);
        // A null line stands for a status that is not logged at all, which is compared with an
        // empty list.
        EXPECT_EQ(logs, c.line ? Lines{c.line} : Lines{}) << c.status;
        EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->isSignedInAnswered(), c.answered) << c.status;
    }
}

TEST_F(AdServiceTest, InstalledRewardAndMessageBoxReports) {
    // Any answer writes two lines, the result and then the "called!" line, and opens no message
    // box.
    svc()->NAS_checkApplicationInstalled(1);
    svc()->NAS_checkApplicationInstalled(0);
    EXPECT_EQ(logs, (Lines{"isAppInstalled TRUE!", "isAppInstalled called!", "isAppInstalled FALSE!",
                           "isAppInstalled called!"}));
    EXPECT_TRUE(messageBoxes.empty());

    svc()->NAS_RewardUser();
    // ASSERT stops the test here if no box was recorded, because the next lines index the first
    // element.
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].message, "Success !!");
    EXPECT_EQ(messageBoxes[0].title, "Character Unlocked");
    EXPECT_TRUE(logged("Reward Called!"));

    // A null title or a null text suppresses the box entirely, so the count stays at the one box
    // opened by the reward.
    svc()->NAS_showNativeMessageBox(nullptr, "text");
    svc()->NAS_showNativeMessageBox("title", nullptr);
    EXPECT_EQ(messageBoxes.size(), 1u);
    svc()->NAS_showNativeMessageBox("Hello", "World");
    ASSERT_EQ(messageBoxes.size(), 2u);
    // The call takes the title first and the text second; checking both fields catches a swap on
    // the way to the box.
    EXPECT_EQ(messageBoxes[1].message, "World");
    EXPECT_EQ(messageBoxes[1].title, "Hello");
}

// -- platform questions ------------------------------------------------------------

class ReachableDevice : public AdsTest {
    // Overrides the answers that the Java side gives in this suite: a reachability status of 2 and
    // one installed package.
    std::string javaSettings() const override { return "reachability = 2\ninstalled = com.example.one\n"; }
};
class UnreachableDevice : public AdsTest {
    // Same question with status 1, the answer that must not count as a network.
    std::string javaSettings() const override { return "reachability = 1\n"; }
};

TEST_F(ReachableDevice, AnswersComeFromTheJavaPart) {
    EXPECT_TRUE(svc()->NAS_checkNetworkAvailability());
    EXPECT_TRUE(svc()->NAS_isApplicationInstalled("com.example.one"));
    EXPECT_FALSE(svc()->NAS_isApplicationInstalled("com.example.two"));
    // Every question goes to Java, in the order asked; the package that is not installed is looked
    // up there as well and not answered early.
    expectJava({"AdsHandler.NetworkIsPresent()", "AdsHandler.isApplicationInstalled(\"com.example.one\")",
                "AdsHandler.isApplicationInstalled(\"com.example.two\")"});
}

// The status is a number and not a yes or no: 1 is non-zero, yet the result must be false.
TEST_F(UnreachableDevice, OnlyStatusTwoCountsAsReachable) { EXPECT_FALSE(svc()->NAS_checkNetworkAvailability()); }

// -- self-test -------------------------------------------------------------------

TEST_F(AdServiceTest, SelfTestSwitchedOffWritesOnlyItsFrames) {
    svc()->setShowAds(false);
    // Ignored because ads are off, so the self-test has no ready entry that could add a Show line
    // to its frames.
    svc()->NAS_InterstitialReady(6, "game_start");
    clearRecords();
    svc()->NAS_Tester();
    // Builds the 56 pairs "x-" plus a final "x", 113 characters, which the assertion below
    // confirms before the string is used as expected text.
    const std::string separator = [] {
        std::string s;
        for (int i = 0; i < 56; ++i) s += "x-";
        return s + "x";
    }();
    ASSERT_EQ(separator.size(), 113u);
    // The line breaks ending the second separator and each end line show as blank lines.
    Lines expected = {"", separator, std::string(42, ' ') + "Velto Ad Services Test", separator, "", ""};
    const char* titles[] = {
        "- - Test # 1 | Interstitial | Happy Scenario (one placement, no failures) - - ",
        "- - Test # 2 | Interstitial | Happy Scenario (two placement, no failures) - - ",
        "- - Test # 3 | Interstitial | Happy Scenario (three placement, no failures) - - ",
        "- - Test # 4 | Interstitial | Happy Scenario (three placement, first placement failures) - - ",
        "- - Test # 5 | Interstitial | Happy Scenario (three placement, two placement failures) - - ",
        "- - Test # 6 | Interstitial | Happy Scenario (three placement, two placement failures) - - ",
        "- - Test # 7 | Interstitial | Happy Scenario (three placement, two placement failures) - - ",
        "- - Test # 8 | Banner | Happy Scenario (three placement, two placement failures) - - ",
    };
    // Each of the eight tests adds its title, its end line and a blank one. With the six heading
    // lines that makes 30 lines, and nothing may stand between a title and its end, since every
    // service call made there is ignored.
    for (const char* t : titles) {
        expected.push_back(t);
        expected.push_back("- - Test End - - ");
        expected.push_back("");
    }
    EXPECT_EQ(logs, expected);
    expectJava({});
}

TEST_F(AdServiceTest, SelfTestConsumesReadyEntries) {
    // One entry at each of two placements gives the self-test exactly one show for each; the
    // counts of 1 below also prove that later rounds do not show the same entry again.
    svc()->NAS_InterstitialReady(6, "game_start");
    svc()->NAS_InterstitialReady(8, "game_end");
    clearRecords();
    svc()->NAS_Tester();
    EXPECT_EQ(logCount(line(kShow, "Chartboost", "game_start")), 1u);
    EXPECT_EQ(logCount(line(kShow, "AdMob", "game_end")), 1u);
    // Counted over the whole run, as several of the self-test's rounds report the same Leadbolt
    // failure at game_start.
    EXPECT_EQ(logCount("Method: Failed to Load | Network: Leadbolt | Placement: game_start"), 4u);
    EXPECT_TRUE(svc()->readyLists["game_start"].empty());
    EXPECT_TRUE(svc()->readyLists["game_end"].empty());
    EXPECT_EQ(logCount(kBanner + "Show | Network: AdMob"), 1u);  // before the failure moves past it
}

}  // namespace

// An SDK that answers on its own thread: the report is not lost and not
// raced, but taken to the main thread for the next frame, with a loud line.
TEST_F(AdServiceTest, AReportFromAnotherThreadArrivesOnTheMainThreadNextFrame) {
    std::thread([] {
        // A JNIEnv belongs to one thread, so the new thread has to fetch its own instead of using
        // one from the main thread.
        JNIEnv* env = eng::Java::getEnv();
        // A failed ASSERT returns from the lambda only; the test body goes on after the join and
        // fails at its own checks.
        ASSERT_NE(env, nullptr);
        jstring placement = eng::Java::newString(env, "game_start");
        // Calls the native entry point directly, as Java would; the class argument is null.
        Java_com_veltoapps_AdNetworks_AdsHandler_interstitialReady(env, nullptr, 6, placement);
        // The thread was not started by Java, so no returning Java frame frees the reference. It
        // is gone before the next frame runs, so the postponed report must not depend on it.
        env->DeleteLocalRef(placement);
    }).join();
    EXPECT_TRUE(logged("THREAD ERROR: interstitialReady called off the main thread"));
    // The join above guarantees that the call has finished. An empty list therefore means that the
    // report was postponed, not that the thread was still running.
    EXPECT_TRUE(svc()->readyLists["game_start"].empty());
    // Running one frame on the main thread delivers the waiting report, and only then does 6
    // appear in the ready list.
    frames(1);
    EXPECT_EQ(svc()->readyLists["game_start"], (std::vector<int>{6}));
}
