// The server client's rules that need no server: icon file names, the
// priority order, the delegate and base settings, and the cache file's
// all-or-nothing replacement, also when the writer is killed mid-write.
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <set>
#include "GameConfig.h"
#include "ServerTestSupport.h"
#include "promo/CrossPromo.h"
#include "server/FileOperation.h"
#include "server/VeltoHTTPServiceX.h"

namespace {

using namespace salon_server_test;
using Lines = std::vector<std::string>;

// Slashes, backslashes, percent signs and bytes outside printable ASCII become %XX. A dot is
// escaped when it comes first, last or right after another dot. In "../../settings.db" the first
// two dots and both slashes are escaped, the third dot follows a slash and stays, the fourth
// follows a dot and is escaped, and the one before "db" stays. An empty name becomes "%00", so it
// still has a file.
TEST(IconFileName, PlainNamesStayAndHostileOnesAreEscaped) {
    struct Case {
        std::string name, file;
    } cases[] = {
        {"Pet Doctor", "Pet Doctor.png"},
        {"Mr. Fix-it (2)", "Mr. Fix-it (2).png"},
        {"../../settings.db", "%2E%2E%2F.%2E%2Fsettings.db.png"},
        {"a/b", "a%2Fb.png"},
        {"a\\b", "a%5Cb.png"},
        {"..", "%2E%2E.png"},
        {".hidden", "%2Ehidden.png"},
        {"a..b", "a.%2Eb.png"},
        {"Mr.", "Mr%2E.png"},
        {"100%", "100%25.png"},
        {"Nail\x01Studio\n", "Nail%01Studio%0A.png"},
        {"Sch\xc3\xb6n", "Sch%C3%B6n.png"},
        {"", "%00.png"},
    };
    for (auto& c : cases) EXPECT_EQ(FileOperation::iconFileName(c.name), c.file) << c.name;
}

// Checks the properties every icon name must have, using names picked to collide if the escaping
// or the shortening were careless.
TEST(IconFileName, NamesAreBoundedSafeAndDistinct) {
    std::string longName(1000, 'x');
    // Several entries spell out what another one turns into, such as "a/b" and "a%2Fb"; they stay
    // apart because the percent sign is escaped itself. The two long names differ only in their
    // last character, far behind the 200 allowed, and 300 slashes would grow to 900 characters if
    // each were written as %2F.
    std::vector<std::string> names = {"a/b",
                                      "a%2Fb",
                                      "a_b",
                                      "",
                                      "%00",
                                      ".",
                                      "%2E",
                                      longName,
                                      longName + "y",
                                      std::string(300, '/'),
                                      std::string(300, '.'),
                                      "x/../y",
                                      "x%2F..%2Fy"};
    std::set<std::string> files;
    for (auto& n : names) {
        std::string f = FileOperation::iconFileName(n);
        EXPECT_LE(f.size(), 200u) << n;
        EXPECT_EQ(f.find('/'), std::string::npos) << n;
        EXPECT_EQ(f.find(".."), std::string::npos) << n;
        EXPECT_NE(f[0], '.') << n;
        // Read as unsigned char so that bytes from 0x80 up are compared as large values and not as
        // negative ones.
        for (unsigned char c : f) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << n;
        files.insert(f);
    }
    // A set drops duplicates, so equal sizes mean that no two names share a file.
    EXPECT_EQ(files.size(), names.size());
    EXPECT_EQ(FileOperation::iconPath("Pet Doctor"), eng::Files::instance()->getWritablePath() + "Pet Doctor.png");
}

TEST(ServiceRules, SortIsStableAscendingAndSigned) {
    eng::Ref<VeltoHTTPServiceX> s(VeltoHTTPServiceX::create());
    eng::Array* games = eng::Array::create();
    // Each game is named after its index. Sorted, the values are INT_MIN, -5, 0, 1, 1, 2, 3,
    // INT_MAX, which gives the indices 5, 4, 7, 1, 3, 2, 0, 6. The two ones keep their order, 1
    // before 3, and the extremes would expose a comparison by subtraction, which overflows.
    int prios[] = {3, 1, 2, 1, -5, INT_MIN, INT_MAX, 0};
    for (size_t i = 0; i < 8; ++i)
        games->addObject(CrossPromo::create(prios[i], std::to_string(i).c_str(), "", "", "", "", ""));
    // The same array comes back: the sort works in place and makes no copy.
    EXPECT_EQ(s->sortPriorities(games), games);
    std::string order;
    for (size_t i = 0; i < games->count(); ++i) order += games->at<CrossPromo>(i)->getName();
    EXPECT_EQ(order, "54713206");
}

TEST(ServiceRules, DelegateBasesAndContainers) {
    eng::Ref<VeltoHTTPServiceX> s(VeltoHTTPServiceX::create());
    Recorder a;
    EXPECT_EQ(s->getDelagate(), nullptr);
    s->setDelagate(&a);
    // Setting null is ignored, so the delegate set before stays in force.
    s->setDelagate(nullptr);
    EXPECT_EQ(s->getDelagate(), &a);

    // The token travels in a header: production is https with its port.
    std::string production = config::CONFIG_SERVER_PRODUCTION_BASE;
    EXPECT_EQ(s->getURL(), production);
    EXPECT_EQ(production.rfind("https://", 0), 0u);
    EXPECT_NE(production.find(':', 8), std::string::npos);
    s->setDevMode(true);
    EXPECT_EQ(s->getURL(), config::CONFIG_SERVER_DEVELOPMENT_BASE);
    // A refused base leaves an empty address; the service falls back neither to the base set
    // before nor to production.
    for (const char* refused : {"ftp://host:21", "file:///etc", "javascript:x", "127.0.0.1:80", "http://", ""}) {
        s->setDevelopmentBase(refused);
        EXPECT_EQ(s->getURL(), "") << refused;
    }
    // The scheme is accepted in any letter case and kept as written. The closing slash is dropped,
    // because the request path appended to the base begins with one.
    s->setDevelopmentBase("HTTP://10.0.0.2:8080/");
    EXPECT_EQ(s->getURL(), "HTTP://10.0.0.2:8080");

    // Both containers exist from the start, so callers can ask for their count before any answer
    // has come. Setting the list to null below does not change that.
    EXPECT_EQ(s->getAdPlacementDictionay()->count(), 0u);
    EXPECT_EQ(s->getCrossPromoList()->count(), 0u);
    s->setCrossPromoList(nullptr);
    EXPECT_NE(s->getCrossPromoList(), nullptr);
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own and the
// writable folder they work in.
class CacheFile : public salon_test::EngineTest {};

// Out-of-range priorities are pinned, not wrapped; "crossPromoMode" is read
// whatever the kind; a missing priority counts as 0.
TEST_F(CacheFile, PrioritiesOutsideThe32BitRangeArePinned) {
    eng::Ref<VeltoHTTPServiceX> s(VeltoHTTPServiceX::create());
    Recorder r;
    s->setDelagate(&r);
    // 4294967295 is 2^32 - 1 and would become -1 if it were cut to 32 bits; it has to end as
    // 2147483647. -9999999999 stops at the lower limit in the same way, and 1.5 is not an integer,
    // so it counts as 0.
    const char* doc = R"({"crossPromoMode": true, "adPlacementPriorities": [{"adPlacementTag": "at_end",
        "adPriorities": [{"adNetworkName": "A", "adTypeTag": "Interstitial", "priority": 4294967295},
                         {"adNetworkName": "B", "adTypeTag": "Interstitial", "priority": -9999999999},
                         {"adNetworkName": "C", "adTypeTag": "Interstitial", "priority": 1.5}]}]})";
    s->parseResponseFromFile(eng::String::create(doc), VeltoHTTPServiceX::kAdPlacementsOnly);
    EXPECT_EQ(r.events, (Lines{"ads at_end=A#0:2147483647:Interstitial,B#1:-2147483648:Interstitial,C#2:0:"
                               "Interstitial"}));
    // The mode was read although only the placements were asked for.
    EXPECT_TRUE(s->getSuperCrossPromoMode());
}

// A later placement of the same tag replaces the earlier one; an empty
// list of placements still answers with the (unchanged) dictionary.
TEST_F(CacheFile, PlacementsAccumulateAndTheLaterTagWins) {
    eng::Ref<VeltoHTTPServiceX> s(VeltoHTTPServiceX::create());
    Recorder r;
    s->setDelagate(&r);
    s->parseResponseFromFile(eng::String::create(R"({"adPlacementPriorities": []})"),
                             VeltoHTTPServiceX::kAdPlacementsOnly);
    // "at_end" comes twice: the second list takes the place of the first, and the two are not
    // merged. "at_mid" stays in the dictionary with an empty list.
    s->parseResponseFromFile(eng::String::create(R"({"adPlacementPriorities": [
        {"adPlacementTag": "at_end", "adPriorities": [{"adNetworkName": "A", "adTypeTag": "Banner"}]},
        {"adPlacementTag": "at_mid", "adPriorities": []},
        {"adPlacementTag": "at_end", "adPriorities": [{"adNetworkName": "B", "adTypeTag": "Video"}]}]})"),
                             VeltoHTTPServiceX::kAdPlacementsOnly);
    // Parsed into the same service, so the placements of the call before are still there and the
    // delegate gets them together with the new one.
    s->parseResponseFromFile(eng::String::create(R"({"adPlacementPriorities": [
        {"adPlacementTag": "at_launch", "adPriorities": [{"adNetworkName": "C", "adTypeTag": "Banner"}]}]})"),
                             VeltoHTTPServiceX::kAdPlacementsOnly);
    EXPECT_EQ(
        r.events,
        (Lines{"ads ", "ads at_end=B#0:0:Video;at_mid=", "ads at_end=B#0:0:Video;at_mid=;at_launch=C#0:0:Banner"}));
}

// Neither the cache nor the default document: the failure callbacks. No
// delegate: the results are still parsed and kept.
TEST_F(CacheFile, NothingReadableGivesTheFailureCallbacksAndNoDelegateStillKeeps) {
    eng::Ref<VeltoHTTPServiceX> quiet(VeltoHTTPServiceX::create());
    quiet->setNetworkAbsent(true);
    quiet->getGameImplementationFromFile(VeltoHTTPServiceX::kAllSections);
    // Read from the service itself, since there is no delegate to tell; the counts are those of
    // the default document.
    EXPECT_EQ(quiet->getCrossPromoList()->count(), 10u);
    EXPECT_EQ(quiet->getAdPlacementDictionay()->count(), 3u);

    // An empty folder as the asset root hides the default document, and the fresh writable folder
    // holds no cache.
    std::string empty = salon_test::makeTempDir("salon-no-assets");
    eng::Files::instance()->setAssetRoot(empty);
    eng::Ref<VeltoHTTPServiceX> s(VeltoHTTPServiceX::create());
    Recorder r;
    s->setDelagate(&r);
    // The first kind reports both failures and the other two report one each, which makes the four
    // events expected below.
    for (int kind :
         {VeltoHTTPServiceX::kAllSections, VeltoHTTPServiceX::kAdPlacementsOnly, VeltoHTTPServiceX::kCrossPromoOnly})
        s->getGameImplementationFromFile(kind);
    EXPECT_EQ(r.events, (Lines{"ads null", "promo false", "ads null", "promo false"}));
    EXPECT_TRUE(logged("SDK::neither the cache nor the default document can be read"));
    // The file service is shared by the whole process, so the real asset root has to be back
    // before other tests run. The checks above are EXPECTs, so a failure there does not skip this
    // line.
    eng::Files::instance()->setAssetRoot(SALON_ASSET_ROOT);
    salon_test::removeTree(empty);
}

TEST_F(CacheFile, AFailedWriteLogsAndLeavesWhatWasThere) {
    // A folder where the cache should be: nothing can replace it.
    std::string path = writableDir + "ads.data";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    // A file inside keeps the folder from being empty, and its content shows afterwards that the
    // failed save did not touch it.
    writeFile(path + "/keep", "kept");
    EXPECT_FALSE(FileOperation::saveToFile("{}"));
    EXPECT_TRUE(logged("can not create file " + path));
    EXPECT_EQ(readFile(path + "/keep"), "kept");
    // Looks for files whose names begin with the cache's name, such as an unfinished copy left
    // behind. The message below may use left[0] because it is evaluated only when the list is not
    // empty.
    Lines left;
    for (auto& f : filesIn(writableDir))
        if (f.rfind("ads.data", 0) == 0) left.push_back(f);
    EXPECT_TRUE(left.empty()) << left[0];
}

TEST_F(CacheFile, ReadFallsBackToTheDefaultDocumentAndRefusesOversizedCaches) {
    // Switched on so that the check after the read can see readFile() switch it off again.
    eng::Files::instance()->setPopupNotify(true);
    std::string sample = readFile(std::string(SALON_ASSET_ROOT) + "/SampleJson.txt");
    ASSERT_FALSE(sample.empty());
    eng::String* text = FileOperation::readFile();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->str(), sample);
    EXPECT_FALSE(eng::Files::instance()->isPopupNotify());

    // The explicit length of 9 carries the text past its NUL; built from the bare literal, the
    // string would end there.
    std::string cache = std::string("{\"a\":\"\0\"}", 9);  // kept whole, NUL and all
    ASSERT_TRUE(FileOperation::saveToFile(cache));
    EXPECT_EQ(FileOperation::readFile()->str(), cache);

    // One byte over the largest body the client accepts, written directly to the file, so the size
    // alone causes the refusal and the default document is read instead.
    writeFile(writableDir + "ads.data", std::string(eng::HttpClient::kMaxBodyBytes + 1, ' '));
    EXPECT_EQ(FileOperation::readFile()->str(), sample);
    EXPECT_TRUE(logged("is larger than a server answer can be"));
}

// A writer killed at any moment leaves the old cache or the new one, whole.
TEST(CacheCrash, AKilledWriterLeavesTheOldOrTheNewCache) {
    std::string dir = salon_test::makeTempDir("salon-cache-crash");
    eng::Files::instance()->setWritablePath(dir);
    // Both texts are 3 MiB, long enough for a kill to land during a write. They have the same
    // length but different letters, so a mixture equals neither of them and a cut one is too
    // short.
    std::string oldCache(3 << 20, 'o'), newCache(3 << 20, 'n');
    ASSERT_TRUE(FileOperation::saveToFile(oldCache));
    for (int round = 0; round < 6; ++round) {
        // The pipe makes the parent wait until the child is running, so the delay below is not
        // used up by the start of the process.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            ssize_t w = write(ready[1], "x", 1);
            (void)w;
            // Loops until it is killed, starting with the new text and then alternating. The child
            // must not leave this block, or it would carry on with the test as a second test
            // process.
            for (int i = 0;; ++i) FileOperation::saveToFile(i % 2 ? oldCache : newCache);
        }
        // With the parent's write end closed, a child that dies before writing makes read() return
        // 0 instead of blocking forever.
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        // The waits run from 3 ms to 38 ms in steps of 7 ms, so the rounds stop the writer at
        // different moments.
        usleep(3000 + round * 7000);
        // SIGKILL cannot be caught, so the writer gets no chance to finish or tidy up.
        kill(child, SIGKILL);
        int status = 0;
        // Returns once the child has ended, so nothing is writing any more when the file is read.
        waitpid(child, &status, 0);
        std::string after = readFile(dir + "/ads.data");
        EXPECT_TRUE(after == oldCache || after == newCache) << "round " << round << ": " << after.size() << " bytes";
    }
    salon_test::removeTree(dir);
}

}  // namespace
