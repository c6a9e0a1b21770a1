// The configuration-server client against the loopback server of
// tools/config_server.py, with the desktop Java part answering the
// reachability question: one row per way a server, a proxy, a broken
// connection or the cache can answer, checked for what the delegate heard
// (in order, once each), the parser's lines on standard error, the request
// as the server saw it, and the cache file's bytes.
#include <sys/stat.h>

#include <chrono>
#include <thread>
#include "GameConfig.h"
#include "ServerTestSupport.h"
#include "ads/VeltoAdServiceX.h"
#include "core/GameManager.h"
#include "promo/CrossPromo.h"
#include "promo/CrossPromoX.h"
#include "server/FileOperation.h"
#include "server/VeltoGRPServer.h"

namespace {

using namespace salon_server_test;
using Lines = std::vector<std::string>;

// The same text fetch() hands to the client, so the checks on the request path and the GIK header
// compare with what was really passed in.
const std::string kKey = config::GAME_IMPLEMENTATION_KEY;

// Brief form: the networks of a placement are joined by commas and the placements by semicolons.
// ADMOB appears twice because the document lists it as an interstitial and as a banner; repeats
// are kept. The bare "at_end=" is a placement that came with an empty list, which differs from a
// placement that is absent.
const std::string kGoodAds = "ads at_launch=CHARTBOOST,ADMOB,ADMOB;at_mid=HEYZAP;at_end=";
// Games as name:priority in ascending priority. The mode word is left out because the same games
// are expected after "promo true" in some rows and after "promo false" in another.
const std::string kGoodGames = "Pet Doctor:1,Fairy Garden:1,Nail Studio:2,Cupcake Bakery:3";
// Differs from kGoodAds in every placement and has no at_mid, so a row shows at once whether the
// server or the cache supplied the ads.
const std::string kCachedAds = "ads at_launch=HEYZAP;at_end=ADMOB";
const std::string kCachedPromo = "promo false Mermaid Party:1,Space Puppies:2";
// What the default document yields when there is neither network nor cache. It has three
// placements and ten games, the same counts the rules test expects of that document, so a change
// to the document has to be carried over to both.
const std::string kDefaultAds =
    "ads at_launch=CHARTBOOST,ADMOB,HEYZAP,ADMOB,INMOBI,LEADBOLT;at_mid=ADMOB,CHARTBOOST;at_end=HEYZAP,CHARTBOOST,"
    "ADMOB,VUNGLE";
const std::string kDefaultPromo =
    "promo false Princess Hair Salon:1,Cupcake Bakery:2,Pet Doctor:3,Nail Studio:4,Unicorn Dress Up:5,Fairy "
    "Garden:6,Ice Cream Truck:7,Mermaid Party:8,Dino Kindergarten:9,Space Puppies:10";
// An HTML error page fails at its first character, '<'. The next text is the one for an empty
// body, and rows whose transfer timed out, went over the cap or could not connect expect it too: a
// failed transfer still reaches the parser, with nothing to parse.
const std::string kHtmlError = "error: on line 1: '[' or '{' expected near '<'";
const std::string kEmptyError = "error: on line 1: '[' or '{' expected near end of file";

// State of "ads.data" after the run: no file, the seeded bytes unchanged, or the bytes of the
// served document.
enum class CacheAfter { Absent, Seed, Served };

// One case of the table. The rows are filled by position, so a new field belongs at the end with a
// default value, as modeBefore has; otherwise the values of the existing rows shift.
struct Row {
    const char* name;
    std::string path;  // after the server's address; the client appends /rest/game/impl...
    // With 0 or 1 the client goes straight to the cache or the default document; 2 lets the
    // request go out.
    int reachability;
    const char* seed;  // document put in "ads.data" before the run, or null
    // Compared as a whole, so a missing, repeated or swapped delivery fails the row. The ads come
    // before the games.
    Lines events;      // brief form (ServerTestSupport.h)
    Lines errors;      // lines starting with "error: "
    CacheAfter cache;
    // Puts the singleton into super cross-promo mode before the fetch, so that a row can show the
    // mode surviving an answer that carries no usable value for it.
    bool modeBefore = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// Gives every test its own loopback server, a scratch folder for server files and a recording
// delegate. The tests drive the client singleton through fetch(), or set it up themselves when
// something else has to be the delegate.
class ServerClient : public salon_test::JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        // A skip in the base SetUp() returns from that function alone, so it has to be asked for
        // again here before a server is started for a test that will not run.
        if (::testing::Test::IsSkipped()) return;
        serverDir = salon_test::makeTempDir("salon-config-server");
        ASSERT_TRUE(server.start()) << server.error();
    }
    // Undoes SetUp() in reverse: the server stops before its folder goes, and the base class comes
    // last. GoogleTest calls this after a skipped or failed SetUp() as well.
    void TearDown() override {
        server.stop();
        salon_test::removeTree(serverDir);
        JavaTest::TearDown();
    }

    // Starts one fetch through the singleton and runs frames until the
    // delegate has heard twice and no transfer is left, within 20 s.
    void fetch(const std::string& base, const std::string& token, int reachability, const char* email = "") {
        // The Java side must be able to answer the reachability question before the client asks
        // it. A failed ASSERT leaves fetch() but not the calling test, which then goes on to its
        // own checks.
        ASSERT_TRUE(startJava("reachability = " + std::to_string(reachability) + "\n"));
        // A never-answering server must not hold the test for a minute.
        eng::HttpClient::instance()->setTimeoutForRead(2);
        VeltoGRPServer* client = VeltoGRPServer::instance();
        // The development base is used only while the development mode is on, so both calls are
        // needed; without the second one the service would take the production address.
        client->getService()->setDevelopmentBase(base);
        client->setDevMode(true);
        // Has to be set before the call below, since an offline run is answered from a file
        // without any transfer to wait for.
        client->setAdDelegate(&recorder);
        // A non-empty token selects the signed-in form of the request and an empty one the
        // anonymous form; the email does not decide it.
        client->gameImplementationAPI(kKey.c_str(), email, token.c_str());
        settle();
    }
    // Two events are not enough to stop on: the icons are still being fetched after the lists were
    // delivered, so pending transfers and waiting icons are counted as well. When the deadline
    // passes the function simply returns, and the caller's comparison of the events reports what
    // is missing.
    void settle() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline &&
               (recorder.events.size() < 2 || eng::HttpClient::instance()->pendingCount() > 0 ||
                VeltoGRPServer::instance()->getService()->iconsWaiting() > 0)) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Two more frames give a surplus delivery the chance to be recorded, which would make the
        // event list too long and fail the test.
        frames(2);
    }
    std::string cachePath() const { return writableDir + "ads.data"; }
    Lines errorLines() const { return linesStartingWith(java.output(), "error: "); }
    // Requests for the configuration (icons left out).
    std::vector<Lines> configRequests() const {
        std::vector<Lines> out;
        // The first line of a recorded request is its request line, and the empty check protects
        // the access to r[0].
        for (auto& r : server.requests())
            if (!r.empty() && r[0].find("/rest/game/impl") != std::string::npos) out.push_back(r);
        return out;
    }

    ConfigServer server;
    std::string serverDir;
    Recorder recorder;
};

// The row parameter is added in a class of its own, so the TEST_F tests can use ServerClient
// directly without needing a parameter.
class ServerClientRows : public ServerClient, public ::testing::WithParamInterface<Row> {};

// Runs one row: seeds the cache, fetches, then checks events, parser errors, the cache file and
// the number of requests the server saw.
TEST_P(ServerClientRows, DeliversOneResultOfEachKindAndKeepsTheCacheWhole) {
    const Row& row = GetParam();
    // Kept beyond the block below because CacheAfter::Seed compares the file with these bytes
    // after the run. A row expecting Seed therefore needs a seed document.
    std::string seed;
    if (row.seed) {
        seed = server.document(row.seed);
        writeFile(cachePath(), seed);
    }
    if (row.modeBefore) VeltoGRPServer::instance()->setSuperCrossPromoMode(true);
    bool ownBase = row.path[0] != '/';
    std::string base = ownBase ? row.path : server.address() + row.path;
    fetch(base, "", row.reachability);

    EXPECT_EQ(recorder.brief, row.events);
    EXPECT_EQ(errorLines(), row.errors);
    bool exists = false;
    // The flag separates a missing file from an empty one, which the returned text alone could not
    // do.
    std::string cache = readFile(cachePath(), &exists);
    switch (row.cache) {
    case CacheAfter::Absent: EXPECT_FALSE(exists); break;
    // Compared inside EXPECT_TRUE so that a failure does not print two whole documents.
    case CacheAfter::Seed: EXPECT_TRUE(cache == seed) << "the cache changed"; break;
    case CacheAfter::Served:
        // The document name is what follows the last slash: "/chunked/good" gives "good", so the
        // chunked row must leave the same bytes in the cache as the plain one.
        EXPECT_TRUE(cache == server.document(row.path.substr(row.path.rfind('/') + 1))) << "cache: " << cache;
        break;
    }
    // Offline the server hears nothing; online it hears exactly one request.
    size_t expected = row.reachability == 2 && !ownBase ? 1u : 0u;
    if (row.path.find("redirect-loop") != std::string::npos) expected = 6;  // the request and five redirects
    // Counted at the server, so a retry or a second fetch would show here even if the delegate
    // heard the right things.
    EXPECT_EQ(configRequests().size(), expected);
}

const Lines kNoErrors;

// The cache is replaced only in rows where the server supplied both lists without an error.
// "/doc/bad-promo" delivers the server's ads with the cached games, and "/doc/third-number"
// delivers its own two lists after one bad placement, yet both leave the seed in place. An empty
// game list counts as no list when the server sends it, but is delivered as an empty list when it
// comes from the cache. Each row's name becomes part of a test name, so it must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerClientRows,
    ::testing::Values(
        Row{"NoNetworkNoCacheGivesTheDefaultDocument",
            "/doc/good",
            0,
            nullptr,
            {kDefaultAds, kDefaultPromo},
            kNoErrors,
            CacheAfter::Absent},
        Row{"NoNetworkReadsTheCache",
            "/doc/good",
            1,
            "cached",
            {kCachedAds, kCachedPromo},
            kNoErrors,
            CacheAfter::Seed},
        Row{"GoodAnswerIsDeliveredAndCached",
            "/doc/good",
            2,
            "cached",
            {kGoodAds, "promo true " + kGoodGames},
            kNoErrors,
            CacheAfter::Served},
        Row{"ChunkedAnswerIsTheSame",
            "/chunked/good",
            2,
            nullptr,
            {kGoodAds, "promo true " + kGoodGames},
            kNoErrors,
            CacheAfter::Served},
        Row{"NotFoundWithHtmlReadsTheCache",
            "/fault/404",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {kHtmlError},
            CacheAfter::Seed},
        Row{"ServerErrorWithHtmlAndNoCacheGivesTheDefault",
            "/fault/500",
            2,
            nullptr,
            {kDefaultAds, kDefaultPromo},
            {kHtmlError},
            CacheAfter::Absent},
        Row{"EmptyBody", "/fault/empty", 2, "cached", {kCachedAds, kCachedPromo}, {kEmptyError}, CacheAfter::Seed},
        Row{"NeverAnswers", "/fault/silent", 2, "cached", {kCachedAds, kCachedPromo}, {kEmptyError}, CacheAfter::Seed},
        // The transfer times out; what arrived so far is no document.
        Row{"BodyNeverEnds",
            "/fault/endless",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {"error: on line 1: string or '}' expected near end of file"},
            CacheAfter::Seed},
        Row{"BodyOverTheCapWithLength",
            "/fault/big-length",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {kEmptyError},
            CacheAfter::Seed},
        Row{"BodyOverTheCapChunked",
            "/fault/big-chunked",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {kEmptyError},
            CacheAfter::Seed},
        Row{"RedirectLoop",
            "/fault/redirect-loop",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {kEmptyError},
            CacheAfter::Seed},
        Row{"RedirectToAFile",
            "/fault/redirect-file",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {kEmptyError},
            CacheAfter::Seed},
        Row{"NothingListening",
            "http://127.0.0.1:1",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {kEmptyError},
            CacheAfter::Seed},
        Row{"NotAWebBase", "ftp://127.0.0.1:21", 2, "cached", {kCachedAds, kCachedPromo}, kNoErrors, CacheAfter::Seed},
        Row{"DeeplyNested",
            "/fault/deep",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {"error: on line 1: maximum parsing depth reached near '['"},
            CacheAfter::Seed},
        Row{"Malformed",
            "/doc/malformed",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {"error: on line 2: ']' expected near end of file"},
            CacheAfter::Seed},
        Row{"NulInsideTheBody",
            "/doc/nul-inside",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {"error: on line 83: end of file expected near end of file"},
            CacheAfter::Seed},
        Row{"RootNotAnObject",
            "/doc/root-array",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {"error: root is not a valid JSON object"},
            CacheAfter::Seed},
        Row{"GoodAdsBadCrossPromoTakesTheCachedList",
            "/doc/bad-promo",
            2,
            "cached",
            {kGoodAds, kCachedPromo},
            {"error: Cross Promo Details is not a valid JSON Array"},
            CacheAfter::Seed},
        Row{"NoSectionsTakesBothFromTheCache",
            "/doc/no-sections",
            2,
            "cached",
            {kCachedAds, kCachedPromo},
            {"error: Ad Placement Priorities is not a valid JSON Array"},
            CacheAfter::Seed},
        Row{"EmptyDetailsFromTheServerTakesTheCachedList",
            "/doc/empty-details",
            2,
            "cached",
            {kGoodAds, kCachedPromo},
            kNoErrors,
            CacheAfter::Seed},
        Row{"EmptyDetailsFromTheCacheGiveAnEmptyList",
            "/doc/good",
            0,
            "empty-details",
            {kGoodAds, "promo false"},
            kNoErrors,
            CacheAfter::Seed},
        Row{"ThirdPlacementANumberKeepsTheFirstTwo",
            "/doc/third-number",
            2,
            "cached",
            {"ads at_launch=HEYZAP;at_mid=CHARTBOOST;at_end=ADMOB", "promo false " + kGoodGames},
            {"error: commit data 3 is not an object"},
            CacheAfter::Seed},
        Row{"ModeAsAStringLeavesTheModeAsItWas",
            "/doc/mode-string",
            2,
            nullptr,
            {kGoodAds, "promo true " + kGoodGames},
            kNoErrors,
            CacheAfter::Served,
            true},
        Row{"EntriesWithoutTheirTextsAreSkipped",
            "/doc/missing-texts",
            2,
            nullptr,
            {"ads at_launch=ADMOB,HEYZAP", "promo false Nail Studio:0,Pet Doctor:2"},
            kNoErrors,
            CacheAfter::Served},
        Row{"OnlySkippedGamesCountAsNoList",
            "/doc/all-skipped",
            2,
            "cached",
            {kGoodAds, kCachedPromo},
            kNoErrors,
            CacheAfter::Seed},
        Row{"UnreadableCacheGivesNothing",
            "/doc/good",
            0,
            "malformed",
            {"ads null", "promo false"},
            {"error: on line 2: ']' expected near end of file"},
            CacheAfter::Seed}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// With a token the key travels in the GIK header and the path stops at /rest/game/impl.
TEST_F(ServerClient, SignedInFormSendsTheTokenAndKeyInHeadersAndNeverTheEmail) {
    fetch(server.address() + "/doc/good", "tok-123", 2, "player@example.com");
    auto requests = configRequests();
    ASSERT_EQ(requests.size(), 1u);
    const Lines& r = requests[0];
    EXPECT_EQ(r[0], "GET /doc/good/rest/game/impl HTTP/1.1");
    Lines custom;
    // rfind with position 0 looks at the start of the line alone, so this is a prefix test. The
    // comparison below then demands both headers, in this order, with nothing else under those
    // names.
    for (auto& l : r)
        if (l.rfind("Authorization", 0) == 0 || l.rfind("GIK", 0) == 0) custom.push_back(l);
    EXPECT_EQ(custom, (Lines{"Authorization:tok-123", "GIK:" + kKey}));
    for (auto& l : r) EXPECT_EQ(l.find("player@example.com"), std::string::npos) << l;
    // fetch() shortens the read timeout but leaves the connect timeout alone, so this is the value
    // the client itself works with.
    EXPECT_EQ(eng::HttpClient::instance()->getTimeoutForConnect(), 60);
    for (auto& l : logs) EXPECT_EQ(l.find("tok-123"), std::string::npos) << "token in the log: " << l;
}

// The counterpart of the signed-in form: without a token the key becomes the last part of the
// path, and neither of the two headers may appear.
TEST_F(ServerClient, AnonymousFormPutsTheKeyInThePathEvenWithAnEmail) {
    fetch(server.address() + "/doc/good", "", 2, "player@example.com");
    auto requests = configRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][0], "GET /doc/good/rest/game/impl/" + kKey + " HTTP/1.1");
    for (auto& l : requests[0]) {
        EXPECT_NE(l.rfind("Authorization", 0), 0u) << l;
        EXPECT_NE(l.rfind("GIK", 0), 0u) << l;
        EXPECT_EQ(l.find("player@example.com"), std::string::npos) << l;
    }
}

// Every field of the records and the placements, the icons on disk, and
// a later run without network delivering the same from "ads.data".
TEST_F(ServerClient, GoodAnswerInFullThenTheSameFromTheCache) {
    fetch(server.address() + "/doc/good", "", 2);
    // Full form of an ad entry: network, position in the placement, priority, type.
    // "CHARTBOOST#0:2:Interstitial" stands first with priority 2 although ADMOB behind it has 1,
    // so the delegate gets the ads in document order. The negative priority -4 has to arrive with
    // its sign.
    Lines full = {
        "ads at_launch=CHARTBOOST#0:2:Interstitial,ADMOB#1:1:Interstitial,ADMOB#2:1:Banner;at_mid=HEYZAP#0:-4:"
        "Interstitial;at_end=",
        "promo true " + kGoodGames};
    EXPECT_EQ(recorder.events, full);

    eng::Array* games = VeltoGRPServer::instance()->getCrossPromoData();
    ASSERT_EQ(games->count(), 4u);
    auto* first = games->at<CrossPromo>(0);
    EXPECT_STREQ(first->getName(), "Pet Doctor");
    EXPECT_EQ(first->getImageUrl(), server.address() + "/icon/Icon-PD.png");
    // The path is the writable folder plus a file name made from the game's name, not from the
    // last part of the icon address, which is "Icon-PD.png" here.
    EXPECT_EQ(first->getLocalImagePath(), writableDir + "Pet Doctor.png");
    EXPECT_STREQ(first->getMarketUrl(), "https://play.google.com/store/apps/details?id=com.veltoapps.petdoctor");
    EXPECT_STREQ(first->getPackageName(), "com.veltoapps.petdoctor");
    EXPECT_EQ(std::string(first->getGameImplementationKey()).size(), 36u);
    EXPECT_TRUE(VeltoGRPServer::instance()->isSuperCrossPromoMode());

    for (size_t i = 0; i < games->count(); ++i) {
        auto* g = games->at<CrossPromo>(i);
        eng::Ref<eng::Image> icon(eng::Image::create());
        // Decoding the file shows that a whole picture was stored, which its mere presence would
        // not.
        ASSERT_TRUE(icon->initWithImageFile(g->getLocalImagePath())) << g->getName();
        EXPECT_EQ(icon->getWidth(), 80);
    }
    EXPECT_EQ(logCount("Image saved successfully"), 4u);
    // One line per icon; the answer carrying the configuration does not add a fifth.
    EXPECT_EQ(logCount("response code: 200"), 4u);

    // The next run: a new service, the device offline.
    Recorder later;
    // A fresh service rather than the singleton, so nothing kept in memory can stand in for the
    // file.
    eng::Ref<VeltoHTTPServiceX> next(VeltoHTTPServiceX::create());
    next->setDelagate(&later);
    // Reading from the file delivers before the call returns, which is why the events can be
    // compared at once without settle().
    next->getGameImplementationFromFile(VeltoHTTPServiceX::kAllSections);
    EXPECT_EQ(later.events, full);
}

// The document holds nine games: the icons of the first six are stored under escaped names, and
// those of the last three must leave no file.
TEST_F(ServerClient, HostileNamesAndIconsWriteOnlySafeFilesInsideTheWritableFolder) {
    fetch(server.address() + "/doc/hostile-names", "", 2);
    ASSERT_EQ(recorder.events.size(), 2u);
    eng::Array* games = VeltoGRPServer::instance()->getCrossPromoData();
    ASSERT_EQ(games->count(), 9u);
    // The cache is listed with the icons because the filter below lets it through too.
    Lines expected = {"ads.data"};
    for (size_t i = 0; i < 6; ++i) {
        auto* g = games->at<CrossPromo>(i);
        std::string file = FileOperation::iconFileName(g->getName());
        EXPECT_EQ(g->getLocalImagePath(), writableDir + file);
        expected.push_back(file);
    }
    // The names were collected in game order, and comparing two lists depends on order, so they
    // are sorted before they are held against the folder's listing.
    std::sort(expected.begin(), expected.end());
    Lines written;
    for (auto& f : filesIn(writableDir))
        if (f == "ads.data" || (f.size() > 4 && f.compare(f.size() - 4, 4, ".png") == 0)) written.push_back(f);
    EXPECT_EQ(written, expected);
    // The stored form of "../../settings.db": with its slashes escaped it is one plain name and
    // cannot lead out of the folder.
    EXPECT_EQ(std::find(written.begin(), written.end(), "%2E%2E%2F.%2E%2Fsettings.db.png") != written.end(), true);
    // The fake, the file: and the oversized icons named no file.
    for (size_t i = 6; i < 9; ++i) {
        struct stat st {};
        EXPECT_NE(stat(games->at<CrossPromo>(i)->getLocalImagePath(), &st), 0) << games->at<CrossPromo>(i)->getName();
    }
    // The search starts at size - 2 to step over the closing slash. For "/tmp/a/" it starts at
    // index 5, finds the slash at 4 and gives "/tmp/".
    std::string parent = writableDir.substr(0, writableDir.rfind('/', writableDir.size() - 2) + 1);
    struct stat st {};
    EXPECT_NE(stat((parent + "settings.db").c_str(), &st), 0);
    EXPECT_NE(stat((parent + "settings.db.png").c_str(), &st), 0);
    // The four counts add up to the nine games, 6 + 1 + 1 + 1, so each icon has exactly one
    // outcome.
    EXPECT_EQ(logCount("Image saved successfully"), 6u);
    EXPECT_EQ(logCount("Image saved unsuccessfully"), 1u);       // the page posing as an icon
    EXPECT_EQ(logCount("response failed"), 1u);                  // the body over the cap
    EXPECT_EQ(logCount("is not an http or https address"), 1u);  // file: refused before any request
}

// What a hostile server may name as an icon is refused before anything is
// decoded or even asked: a picture declaring more than an icon's size (read
// from its header), and addresses that are not http or https.
TEST_F(ServerClient, IconsBeyondAnIconsSizeOrOffTheWebAreRefusedUnread) {
    fetch(server.address() + "/doc/icon-limits", "", 2);
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(logCount("Image saved successfully"), 2u);
    // This icon is downloaded, since its size is known only once its header has arrived; the
    // refusal comes before anything is stored.
    EXPECT_EQ(logCount("the icon of Huge Icon is 4096 x 4096 pixels, above the 512 x 512 of an icon; nothing saved"),
              1u);
    EXPECT_EQ(logCount("the icon of No Scheme is not downloaded: \"icons/small_0.png\" is not an http or https"), 1u);
    EXPECT_EQ(logCount("the icon of Ftp Icon is not downloaded"), 1u);
    size_t iconRequests = 0;
    // The space in front ties the match to the start of the request target, so the configuration
    // request, whose path starts with /doc, is not counted.
    for (auto& r : server.requests())
        if (!r.empty() && r[0].find(" /icon") != std::string::npos) ++iconRequests;
    EXPECT_EQ(iconRequests, 3u);  // Pet Doctor, Huge Icon, Fairy Garden
    Lines pictures;
    for (auto& f : filesIn(writableDir))
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".png") == 0) pictures.push_back(f);
    // The oversized picture was requested but left no file, so three requests end in two pictures.
    EXPECT_EQ(pictures, (Lines{"Fairy Garden.png", "Pet Doctor.png"}));
}

// A list of sixty games keeps its first fifty, said once; the next read of
// the same list (from the cache here) asks for no icon already saved.
TEST_F(ServerClient, ALongListKeepsFiftyGamesAndSavedIconsAreNotFetchedAgain) {
    fetch(server.address() + "/doc/many-games", "", 2);
    eng::Array* games = VeltoGRPServer::instance()->getCrossPromoData();
    ASSERT_EQ(games->count(), 50u);
    // Index 49 is the last place kept and holds "Game 50": the list is cut at its end, with the
    // first fifty in their order.
    EXPECT_STREQ(games->at<CrossPromo>(49)->getName(), "Game 50");
    EXPECT_EQ(logCount("the cross-promo list holds 60 games; only the first 50 are used"), 1u);
    EXPECT_EQ(logCount("Image saved successfully"), 50u);
    // Counts at the server over the whole test, so the same 50 after the second read means that no
    // further request was made.
    auto iconRequests = [&] {
        size_t n = 0;
        for (auto& r : server.requests())
            if (!r.empty() && r[0].find(" /icon/") != std::string::npos) ++n;
        return n;
    };
    EXPECT_EQ(iconRequests(), 50u);

    Recorder later;
    eng::Ref<VeltoHTTPServiceX> next(VeltoHTTPServiceX::create());
    next->setDelagate(&later);
    next->getGameImplementationFromFile(VeltoHTTPServiceX::kAllSections);
    // Checked before a frame has run, so it shows that no download was even queued.
    EXPECT_EQ(eng::HttpClient::instance()->pendingCount(), 0u);
    EXPECT_EQ(logCount("already saved from the same address; not downloaded again"), 50u);
    // A few frames let a request started late reach the server before the final count.
    frames(5);
    EXPECT_EQ(iconRequests(), 50u);
}

// An https server whose certificate comes from a CA of its own is refused
// while the client trusts the system's authorities, accepted once it trusts
// that CA, and refused again when it goes back to the system's.
TEST_F(ServerClient, HttpsIsRefusedUntilTheServersAuthorityIsTrusted) {
    // A second server just for TLS; the fixture's own server keeps running but takes no part here.
    ConfigServer tls;
    // The server keeps its certificate files in this folder, ca.pem among them. It lies inside
    // serverDir, so TearDown() removes it with the rest.
    ASSERT_TRUE(tls.start({"--tls", serverDir + "/tls"})) << tls.error();
    ASSERT_EQ(tls.address().rfind("https://", 0), 0u);
    // Sends one request and runs frames until its callback has come or 20 seconds are over. The
    // result is true only for a successful transfer; a callback that does not come is reported
    // separately by the check on done, so it cannot pass as a refused certificate.
    auto get = [&] {
        bool done = false, ok = false;
        eng::HttpRequest* r = eng::HttpRequest::create();
        r->setUrl(tls.address() + "/doc/good/rest/game/impl/key");
        r->setResponseCallback(nullptr, [&](eng::HttpClient*, eng::HttpResponse* response) {
            ok = response->isSucceed();
            done = true;
        });
        eng::HttpClient::instance()->send(r);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(done);
        return ok;
    };
    EXPECT_FALSE(get()) << "a certificate of an unknown authority was accepted";
    eng::HttpClient::instance()->setTrustedCertificates(readFile(serverDir + "/tls/ca.pem"));
    EXPECT_TRUE(get()) << "the trusted authority's certificate was refused";
    eng::HttpClient::instance()->setTrustedCertificates("");
    // The refusal also shows that nothing accepted in the step before, such as an open connection,
    // is carried over once the trust has changed.
    EXPECT_FALSE(get());
    // Stopped here so that the server no longer uses its files when the fixture deletes the
    // folder.
    tls.stop();
}

// The game manager as the delegate: the server's placements reach the ad
// service, the games the cross-promo manager, and one fetch per process.
TEST_F(ServerClient, GameManagerHandsTheAnswerOnAndFetchesOnce) {
    // fetch() is not used because it would install the recorder, and here the game manager has to
    // be the delegate.
    ASSERT_TRUE(startJava("reachability = 2\n"));
    VeltoGRPServer::instance()->getService()->setDevelopmentBase(server.address() + "/doc/good");
    VeltoGRPServer::instance()->setDevMode(true);
    GameManager* gm = GameManager::sharedGameManager();
    gm->initiateVeltoGRPSDK();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Without a recorder there are no events to count, so the log line marks the delivery. The
    // icons are waited for too, because the cross-promo check below depends on them.
    while ((!logged("GRPSDK::Delegate Received") || eng::HttpClient::instance()->pendingCount() > 0 ||
            VeltoGRPServer::instance()->getService()->iconsWaiting() > 0) &&
           std::chrono::steady_clock::now() < deadline) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(gm->server, VeltoGRPServer::instance());
    // Cleared by the delivery; a flag still set here would mean that the manager thinks its fetch
    // is running.
    EXPECT_FALSE(gm->serverRequestPending);
    Lines order;
    // The colons in "GRPSDK::" matter: "SDK::TEST::initiateVeltoGRPSDK()" is also logged, and
    // without them it would be collected and break the comparison.
    for (auto& l : logs)
        if (l.find("SDK::Ad Mediation Dictionary Received") != std::string::npos ||
            l.find("GRPSDK::") != std::string::npos)
            order.push_back(l);
    EXPECT_EQ(order, (Lines{"SDK::Ad Mediation Dictionary Received", "GRPSDK::Delegate Received",
                            "GRPSDK::SuperCrossPromo Value : True"}));
    // at_launch interstitials by priority: AdMob (1) before Chartboost (2).
    EXPECT_EQ(VeltoAdServiceX::sharedVeltoAdServiceX()->priorityLists["game_start"], (std::vector<int>{8, 6}));
    // Every icon arrived, so the cross-promo manager uses the server's list.
    eng::Array* games = CrossPromoX::sharedCrossPromoX()->getGameItemsFromServer();
    // Comes before the count so that a missing list stops the test instead of being dereferenced.
    ASSERT_NE(games, nullptr);
    ASSERT_EQ(games->count(), 4u);
    EXPECT_STREQ(games->at<CrossPromo>(0)->getName(), "Pet Doctor");

    // The second call must do nothing: after ten more frames the server has still seen one
    // request, and the start line stands in the log once.
    gm->initiateVeltoGRPSDK();
    frames(10);
    EXPECT_EQ(configRequests().size(), 1u);
    EXPECT_EQ(logCount("SDK::TEST::initiateVeltoGRPSDK()"), 1u);
}

}  // namespace
