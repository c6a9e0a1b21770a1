// File utilities: resource lookup order, refused climbs out of the root,
// the writable directory, capped reads and atomic writes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "eng/Files.h"
#include "eng/Log.h"

namespace fs = std::filesystem;
using eng::Files;

namespace {

// Makes the parent folders first, since an ofstream does not create them, and replaces the content
// of a file that already exists. The stream is a temporary, so it is flushed and closed at the end
// of the statement and the file can be read on the next line.
void put(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Counts lines, not occurrences: a line that holds the text twice adds one, because the comparison
// yields 0 or 1.
size_t linesWith(const std::vector<std::string>& lines, const std::string& text) {
    size_t n = 0;
    for (auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
}

// Files is one shared instance, and SetUp resets just its asset root and resource directory. A
// test that flips another switch, such as popup notices or packed reads, has to put it back itself
// or the next test inherits it.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // File names are appended to this path with no separator, so it has to end in a slash.
        root = salon_test::makeTempDir("salon-assets");
        // comb.png exists in both places with different content, so a read shows which folder won.
        // arrow_queu.png exists only below Images and SampleJson.txt only in the root, which
        // covers the other two lookups.
        put(root + "Images/CuttingScene/comb.png", "res comb");
        put(root + "CuttingScene/comb.png", "root comb");
        put(root + "Images/CuttingScene/arrow_queu.png", "arrow");
        put(root + "SampleJson.txt", "{}");
        Files::instance()->setAssetRoot(root);
        // Given without a trailing slash; the getter is expected to return "Images/".
        Files::instance()->setResourceDirectory("Images");
        sink = eng::addLogSink([this](const std::string& l) { logs.push_back(l); });
    }
    void TearDown() override {
        // The sink's lambda captures this fixture, so it must be unregistered before the fixture
        // is destroyed, or a later log line would write into a dead vector.
        eng::removeLogSink(sink);
        salon_test::removeTree(root);
    }
    std::string root;
    std::vector<std::string> logs;
    int sink = 0;
};

TEST_F(FilesTest, ResourceDirectoryFirstThenRootThenThePathUnchanged) {
    auto* f = Files::instance();
    EXPECT_EQ(f->getAssetRoot(), root);
    EXPECT_EQ(f->getResourceDirectory(), "Images/");
    // A name is tried below Images/ and then below the root. "Images/CuttingScene/arrow_queu.png"
    // therefore misses as Images/Images/... and is found from the root. The "./" stays in the
    // result, so paths are joined and not normalised. A name found nowhere comes back as asked,
    // and an absolute path skips the search, which is why the root's comb.png is returned even
    // though Images has one too.
    struct Case {
        std::string asked, resolved;
    } cases[] = {
        {"CuttingScene/comb.png", root + "Images/CuttingScene/comb.png"},
        {"Images/CuttingScene/arrow_queu.png", root + "Images/CuttingScene/arrow_queu.png"},
        {"CuttingScene/arrow_queu.png", root + "Images/CuttingScene/arrow_queu.png"},
        {"SampleJson.txt", root + "SampleJson.txt"},
        {"CuttingScene/./comb.png", root + "Images/CuttingScene/./comb.png"},
        {"nothing/here.png", "nothing/here.png"},
        {root + "CuttingScene/comb.png", root + "CuttingScene/comb.png"},
    };
    for (auto& c : cases) EXPECT_EQ(f->fullPathForFilename(c.asked), c.resolved) << c.asked;
    EXPECT_EQ(f->getStringFromFile("CuttingScene/comb.png"), "res comb");
    // Without a resource directory the same name reaches the root's copy. The next SetUp sets
    // "Images" again.
    f->setResourceDirectory("");
    EXPECT_EQ(f->getStringFromFile("CuttingScene/comb.png"), "root comb");
}

TEST_F(FilesTest, PathsClimbingOutOfTheRootAreRefused) {
    // This file really exists beside the temporary root, so the refusals below cannot be explained
    // by a missing file. It lies outside the tree that TearDown removes, hence the explicit remove
    // at the end.
    put(root + "../salon-outside-secret.txt", "secret");
    auto* f = Files::instance();
    // The depth is what counts, not a leading "..": "a/b/../../../x" goes down two folders and up
    // three, ending one above the root.
    for (const char* p :
         {"../salon-outside-secret.txt", "Images/../../salon-outside-secret.txt", "a/b/../../../x", ".."}) {
        SCOPED_TRACE(p);
        logs.clear();
        EXPECT_EQ(f->fullPathForFilename(p), "");
        EXPECT_FALSE(f->isFileExist(p));
        // Starts as true, so the false expected below must have been written by the call.
        bool ok = true;
        EXPECT_TRUE(f->getFileData(p, &ok).empty());
        EXPECT_FALSE(ok);
        // The log is emptied for each path, so every refused path has to leave a line of its own.
        EXPECT_FALSE(logs.empty());
    }
    // Stepping down and back up inside the root is fine.
    EXPECT_EQ(f->getStringFromFile("CuttingScene/../SampleJson.txt"), "{}");
    fs::remove(root + "../salon-outside-secret.txt");
}

TEST_F(FilesTest, ExistenceReadsAndTheMissingFileNotice) {
    auto* f = Files::instance();
    EXPECT_TRUE(f->isFileExist("SampleJson.txt"));
    EXPECT_FALSE(f->isFileExist("CuttingScene"));  // a directory is not a file
    EXPECT_FALSE(f->isFileExist("missing.txt"));
    EXPECT_FALSE(f->isFileExist(""));

    bool ok = false;
    EXPECT_EQ(f->getStringFromFile(root + "SampleJson.txt", &ok), "{}");
    EXPECT_TRUE(ok);
    put(root + "empty.txt", "");
    // An empty file and a failed read both give an empty string; the flag is what tells them
    // apart.
    EXPECT_EQ(f->getStringFromFile("empty.txt", &ok), "");
    EXPECT_TRUE(ok);

    EXPECT_TRUE(f->isPopupNotify());
    logs.clear();
    f->getFileData("missing.txt", &ok);
    EXPECT_FALSE(ok);
    // An ASSERT, because the next line indexes logs[0]. A missing file gives exactly one notice,
    // and with notices off below it still fails but stays silent.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("missing.txt"), std::string::npos);
    f->setPopupNotify(false);
    logs.clear();
    f->getStringFromFile("missing.txt", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(logs.empty());
    f->setPopupNotify(true);
}

TEST_F(FilesTest, OversizedFilesAreNotRead) {
    std::string p = root + "huge.bin";
    { std::ofstream(p) << ""; }
    // truncate sets the length of a file that exists and does not create one, so the empty file is
    // made first. One byte over the cap is the smallest size that must be refused.
    ASSERT_EQ(truncate(p.c_str(), static_cast<off_t>(Files::kMaxFileBytes) + 1), 0);  // sparse: costs no disk
    bool ok = true;
    EXPECT_TRUE(Files::instance()->getFileData(p, &ok).empty());
    EXPECT_FALSE(ok);
}

// A phone reads its assets through SDL's file reader: on a desktop that
// reader opens plain files, so the same lookups and reads must come out the
// same with packed reads on.
TEST_F(FilesTest, PackedReadsFindAndReadWhatThePlainOnesDo) {
    auto* f = Files::instance();
    put(root + "empty.txt", "");
    std::string huge = root + "huge.bin";
    { std::ofstream(huge) << ""; }
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(Files::kMaxFileBytes) + 1), 0);
    // Holds the full outcome of one lookup. The defaulted comparison covers the four fields, so a
    // single check per path compares path, content, existence and success.
    struct Seen {
        std::string resolved, content;
        bool exists, ok;
        bool operator==(const Seen&) const = default;
    };
    auto look = [&](const std::string& p) {
        Seen s;
        s.resolved = f->fullPathForFilename(p);
        s.exists = f->isFileExist(p);
        s.content = f->getStringFromFile(p, &s.ok);
        return s;
    };
    const std::vector<std::string> paths = {"CuttingScene/comb.png",
                                            "Images/CuttingScene/arrow_queu.png",
                                            "SampleJson.txt",
                                            "empty.txt",
                                            "missing.txt",
                                            "../outside.txt",
                                            "huge.bin",
                                            root + "SampleJson.txt"};
    // The reference pass has to run with packed reads off; otherwise the packed reader would be
    // compared with itself.
    ASSERT_FALSE(f->isPackedAssets());
    std::vector<Seen> plain;
    plain.reserve(paths.size());
    for (auto& p : paths) plain.push_back(look(p));
    f->setPackedAssets(true);
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_TRUE(look(paths[i]) == plain[i]) << paths[i];
    f->setPackedAssets(false);
    // Equal results would also come from two readers that fail alike, so two plain results are
    // pinned down: index 0 is comb.png and index 6 is huge.bin, one byte over the cap.
    EXPECT_EQ(plain[0].content, "res comb");
    EXPECT_FALSE(plain[6].ok) << "the cap holds";
    // A folder is no file for either reader.
    f->setPackedAssets(true);
    bool ok = true;
    EXPECT_FALSE(f->isFileExist("CuttingScene"));
    EXPECT_TRUE(f->getFileData("CuttingScene", &ok).empty());
    EXPECT_FALSE(ok);
    f->setPackedAssets(false);
}

TEST_F(FilesTest, WritesReplaceAtomicallyAndLeaveNoTemporaryFiles) {
    auto* f = Files::instance();
    std::string p = root + "ads.data";
    ASSERT_TRUE(f->writeFile(p, "first", 5));
    ASSERT_TRUE(f->writeFile(p, "second version", 14));
    EXPECT_EQ(f->getStringFromFile(p), "second version");
    // A null pointer with length 0 is a valid write that leaves an empty file.
    ASSERT_TRUE(f->writeFile(p, nullptr, 0));
    EXPECT_EQ(f->getStringFromFile(p), "");
    for (auto& e : fs::directory_iterator(root))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // Two ways to fail: the parent folder is missing, and the target is itself a folder.
    EXPECT_FALSE(f->writeFile(root + "no/such/dir/file", "x", 1));
    EXPECT_FALSE(f->writeFile(root, "x", 1));
    EXPECT_TRUE(f->removeFile(p));
    EXPECT_FALSE(f->removeFile(p));
}

// Temporary files of writes killed before their rename are removed when
// the writable folder is taken into use, if the process that made them is
// gone; anything else stays.
TEST_F(FilesTest, LeftoversOfInterruptedWritesAreRemovedAtStart) {
    // Yields a process id that no longer runs. The child leaves through _exit so that it does not
    // flush output buffers copied from the parent or run its exit handlers. Without the waitpid it
    // would remain as a zombie, whose id still counts as existing.
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), mine = std::to_string(getpid());
    std::string w = root + "writable/";
    struct Entry {
        std::string name;
        bool stays;
    } entries[] = {
        {"ads.data.tmp-" + dead + "-3", false},
        {"album/7.png.tmp-" + dead + "-0", false},
        {"ads.data.tmp-" + mine + "-9", true},
        {"Pet Doctor.png.tmp-1-0", true},  // pid 1 still runs
        {"notes.tmp-draft", true},
        {"ads.data", true},
        {"a/b/deep.tmp-" + dead + "-1", true},  // two folders down: not the game's
    };
    // The files must exist before setWritablePath, because that call does the cleaning.
    for (auto& e : entries) put(w + e.name, "x");
    logs.clear();
    Files::instance()->setWritablePath(w);
    for (auto& e : entries) EXPECT_EQ(fs::exists(w + e.name), e.stays) << e.name;
    // The 2 is the number of entries with stays false; adding such an entry changes the expected
    // text.
    EXPECT_EQ(linesWith(logs, "removed 2 temporary files left by interrupted writes"), 1u);
}

TEST_F(FilesTest, AWritableFolderRemovedWhileRunningIsMadeAgainForTheNextWrite) {
    std::string w = root + "gone/";
    Files::instance()->setWritablePath(w);
    fs::remove_all(w);
    logs.clear();
    // The folder went away without Files being told, so this write has to notice it, make it again
    // and log that once.
    EXPECT_TRUE(Files::instance()->writeFile(w + "ads.data", "{}", 2));
    EXPECT_EQ(Files::instance()->getStringFromFile(w + "ads.data"), "{}");
    EXPECT_EQ(linesWith(logs, "was removed while the game ran; made again"), 1u);
    // Outside the writable folder nothing is made.
    EXPECT_FALSE(Files::instance()->writeFile(root + "elsewhere/file", "x", 1));
}

// Sets a variable, or unsets it when v is null, and restores the former state at the end of the
// scope. had keeps apart a variable that was unset and one that was set to an empty string.
struct EnvGuard {
    std::string name;
    std::string old;
    bool had;
    EnvGuard(const char* n, const char* v) : name(n) {
        const char* o = getenv(n);
        had = o != nullptr;
        // Copied before setenv runs, since the pointer from getenv may no longer be valid after
        // the environment changes.
        if (o) old = o;
        if (v) setenv(n, v, 1);
        else unsetenv(n);
    }
    ~EnvGuard() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

TEST_F(FilesTest, WritableDirectoryIsPerUserEndsWithSlashAndIsCreated) {
    auto* f = Files::instance();
    {
        EnvGuard xdg("XDG_DATA_HOME", (root + "xdg").c_str());
        // The default is worked out from the environment during this call, so the guard must be
        // alive here.
        f->setWritablePath("");  // back to the default
        EXPECT_EQ(f->getWritablePath(), root + "xdg/princess-salon/");
        EXPECT_TRUE(fs::is_directory(root + "xdg/princess-salon"));
    }
    {
        // A relative XDG_DATA_HOME is passed over, and the path falls back to .local/share below
        // HOME.
        EnvGuard xdg("XDG_DATA_HOME", "relative/ignored");
        EnvGuard home("HOME", (root + "home").c_str());
        f->setWritablePath("");
        EXPECT_EQ(f->getWritablePath(), root + "home/.local/share/princess-salon/");
        EXPECT_TRUE(fs::is_directory(root + "home/.local/share/princess-salon"));
    }
    unsigned long before = f->writablePathVersion();
    f->setWritablePath(root + "chosen/by/host");
    EXPECT_NE(f->writablePathVersion(), before);
    EXPECT_EQ(f->getWritablePath(), root + "chosen/by/host/");
    // Removed behind our back: made again when asked for.
    fs::remove_all(root + "chosen");
    EXPECT_EQ(f->getWritablePath(), root + "chosen/by/host/");
    EXPECT_TRUE(fs::is_directory(root + "chosen/by/host"));
    // Relative: from the current folder, and what is written there reads
    // back (not looked up among the assets).
    const fs::path here = fs::current_path();
    // This folder exists again because the getter above just remade it. The current folder is
    // switched back before the path is read, so the checks hold only if "./rel" was made absolute
    // when it was set.
    fs::current_path(root + "chosen");
    f->setWritablePath("./rel");
    fs::current_path(here);
    EXPECT_EQ(f->getWritablePath().front(), '/');
    EXPECT_EQ(f->getWritablePath().back(), '/');
    // Compares the folders themselves and not their spelling, as the stored path may still contain
    // "./".
    EXPECT_TRUE(fs::equivalent(f->getWritablePath(), root + "chosen/rel"));
    ASSERT_TRUE(f->writeFile(f->getWritablePath() + "save.txt", "kept", 4));
    EXPECT_EQ(f->getStringFromFile(f->getWritablePath() + "save.txt"), "kept");
}

}  // namespace
