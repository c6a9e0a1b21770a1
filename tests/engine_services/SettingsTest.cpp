// The settings store: values survive a reopen and a killed writer; a damaged
// file is set aside, kept byte for byte, and the game starts on defaults.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sqlite3.h>

#include "TestSupport.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Settings.h"

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

// Each test drives the process-wide SettingsStore through a real settings.db in its own temporary
// folder. The fixture points the writable path at that folder and collects log lines; a test then
// sets values, closes the store, alters file or folder underneath it, and reads back. Any access
// after close() opens the file again, so a read that follows a close checks what reached the disk,
// while a read without one may see values that were never stored. Two tests fork: the store is
// left closed in the parent at that point, and the child reports through a pipe and leaves by
// _exit or a kill.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = salon_test::makeTempDir("salon-settings");
        eng::Files::instance()->setWritablePath(dir);
        sink = eng::addLogSink([this](const std::string& l) { logs.push_back(l); });
    }
    // The store closes while its folder still exists and the sink is still listening. The sink
    // captures this, so it has to be gone before the fixture is destroyed.
    void TearDown() override {
        SettingsStore::instance()->close();
        eng::removeLogSink(sink);
        salon_test::removeTree(dir);
    }
    // One entry per incident: a write-ahead log set aside beside its database carries "-wal" in
    // its name and is not counted. Throws if dir does not exist.
    std::vector<fs::path> damagedFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0 &&
                e.path().filename().string().find("-wal") == std::string::npos)
                out.push_back(e.path());
        return out;
    }
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an
    // empty string, so it fails a comparison with real contents.
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Searches everything since the last logs.clear(), so tests clear just before the step they
    // are checking.
    bool logged(const std::string& s) const {
        for (auto& l : logs)
            if (l.find(s) != std::string::npos) return true;
        return false;
    }
    // Ends with a separator, since tests append file names to it directly.
    std::string dir;
    std::vector<std::string> logs;
    int sink = 0;
};

TEST_F(SettingsTest, ValuesRoundTripAcrossReopenAndDefaultsForAbsentKeys) {
    auto* s = SettingsStore::instance();
    EXPECT_EQ(s->filePath(), dir + "settings.db");
    // The same absent key is asked twice with different defaults: false, then true. A read that
    // stored its default would fail the second line.
    EXPECT_FALSE(s->getBool("isAfterFirstSession"));
    EXPECT_TRUE(s->getBool("isAfterFirstSession", true));
    EXPECT_EQ(s->getInteger("GameSessionCount", 7), 7);
    EXPECT_EQ(s->getString("DLB_CCDefaults_Key_LastOpened", "none"), "none");

    s->setBool("isAfterFirstSession", true);
    // The smallest int, -2147483648, written as a subtraction because the literal 2147483648 does
    // not fit an int.
    s->setInteger("GameSessionCount", -2147483647 - 1);
    s->setString("DLB_CCDefaults_Key_LastOpened", "1766476800123");
    s->setString("empty", "");
    // The explicit length 5 covers a, the zero byte, b and the two bytes of one UTF-8 character.
    // Without it the string would end at the zero after one byte.
    s->setString("binary", std::string("a\0b\xc3\xa9", 5));
    s->setInteger("overwritten", 1);
    s->setInteger("overwritten", 2);
    s->setString("gone", "x");
    s->removeKey("gone");
    // Visible at once, before any flush.
    EXPECT_EQ(s->getInteger("overwritten"), 2);
    ASSERT_TRUE(s->flush());

    s->close();
    s->reopen();
    EXPECT_TRUE(s->getBool("isAfterFirstSession"));
    EXPECT_EQ(s->getInteger("GameSessionCount"), -2147483647 - 1);
    EXPECT_EQ(s->getString("DLB_CCDefaults_Key_LastOpened"), "1766476800123");
    EXPECT_TRUE(s->hasKey("empty"));
    // A stored empty string is a value: it wins over the default, unlike the removed key below.
    EXPECT_EQ(s->getString("empty", "default"), "");
    EXPECT_EQ(s->getString("binary"), std::string("a\0b\xc3\xa9", 5));
    EXPECT_EQ(s->getInteger("overwritten"), 2);
    EXPECT_FALSE(s->hasKey("gone"));
    EXPECT_EQ(s->getString("gone", "d"), "d");
    EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(SettingsTest, FollowsTheWritableDirectory) {
    auto* s = SettingsStore::instance();
    s->setInteger("k", 5);
    std::string other = salon_test::makeTempDir("salon-settings-b");
    // No flush or close comes before the switch. The store has to notice the new path by itself,
    // and the 5 must still be in the first folder when the path returns.
    eng::Files::instance()->setWritablePath(other);
    EXPECT_EQ(s->filePath(), other + "settings.db");
    EXPECT_FALSE(s->hasKey("k"));
    s->setInteger("k", 6);
    eng::Files::instance()->setWritablePath(dir);
    EXPECT_EQ(s->getInteger("k"), 5);
    s->close();
    salon_test::removeTree(other);
}

TEST_F(SettingsTest, KilledWriterLeavesTheLastFlushedValueOrANewerOne) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    // The store is first used after the fork, in the child, because an SQLite connection must not
    // be carried across one. The parent opens it only when the child is dead.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipefd[0]);
        auto* s = SettingsStore::instance();
        for (int i = 1;; ++i) {
            s->setInteger("counter", i);
            s->setString("text", "value-" + std::to_string(i) + std::string(200, 'x'));
            // The number goes into the pipe only after a successful flush, so each one the parent
            // reads is a promise the file must keep. The exit codes tell a failed flush (3) from a
            // failed pipe write (4).
            if (!s->flush()) _exit(3);
            if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    // With the parent's copy of the write end closed, a child that stops early ends the read loop
    // instead of leaving it waiting for ever.
    close(pipefd[1]);
    // Let the child get well into its loop, then kill it mid-write.
    int last = 0, got = 0;
    while (last < 300 && read(pipefd[0], &got, sizeof got) == sizeof got) last = got;
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped on its own with " << WEXITSTATUS(status);
    // Numbers still in the pipe were flushed before the kill, so they are drained first to make
    // last the newest promise.
    fcntl(pipefd[0], F_SETFL, O_NONBLOCK);
    while (read(pipefd[0], &got, sizeof got) == sizeof got) last = got;
    close(pipefd[0]);

    auto* s = SettingsStore::instance();
    int counter = s->getInteger("counter");
    // With last at 300 the file may hold 300, or 301 if the kill fell after the next value was
    // stored but before it was reported. It cannot hold 302, as 301 would have been reported
    // first.
    EXPECT_GE(counter, last);
    EXPECT_LE(counter, last + 1);
    std::string text = s->getString("text");
    // atoi starts behind "value-" and stops at the first x. For 301 the whole text is 6 + 3 + 200
    // = 209 characters, so a cut-off value fails the size check.
    int textValue = atoi(text.c_str() + 6);
    EXPECT_EQ(text.substr(0, 6), "value-");
    EXPECT_EQ(text.size(), 6 + std::to_string(textValue).size() + 200);
    // The counter is set before the text, so a kill between the two leaves the text one behind,
    // never ahead.
    EXPECT_TRUE(textValue == counter || textValue == counter - 1) << text.substr(0, 20) << " vs " << counter;
    EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(SettingsTest, DamagedStoreIsSetAsideKeptAndReplacedByDefaults) {
    // A real store with a value, then two kinds of damage.
    auto* s = SettingsStore::instance();
    for (int i = 0; i < 200; ++i) s->setString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(s->flush());
    s->close();
    std::string good = slurp(dir + "settings.db");
    // Guarantees that the bytes overwritten next, offsets 4104 to 4495, exist. The SQLite header
    // at the front stays intact, so this damage does not show in the first bytes.
    ASSERT_GT(good.size(), 8192u);
    std::string scribbled = good;
    for (size_t i = 4096 + 8; i < 4096 + 400; ++i) scribbled[i] = static_cast<char>(0xA5);

    // A sound database, but not one of ours.
    std::string foreign;
    {
        std::string p = dir + "foreign.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        // SQLite accepts this file without complaint, so only a look at its tables can tell that
        // it is foreign.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings (a, b, c); CREATE VIEW store_meta AS SELECT 1", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        foreign = slurp(p);
        fs::remove(p);
    }

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a database", std::string("this is not a settings store\n") + std::string(5000, 'z')},
        {"page overwritten", scribbled},
        {"another program's database", foreign},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies from the previous case would spoil the count of one below, and a leftover
        // write-ahead log could be applied to the bytes of the new case.
        for (auto& f : damagedFiles()) fs::remove(f);
        fs::remove(dir + "settings.db-wal");
        fs::remove(dir + "settings.db-shm");
        { std::ofstream(dir + "settings.db", std::ios::binary | std::ios::trunc) << c.bytes; }
        logs.clear();
        s->reopen();
        // key1 was in the store that was scribbled on, so getting the default shows that nothing
        // was carried over from it.
        EXPECT_EQ(s->getString("key1", "default"), "default");
        EXPECT_TRUE(logged("moved aside")) << (logs.empty() ? "" : logs.back());
        auto aside = damagedFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(slurp(aside[0]) == c.bytes) << "the set-aside copy differs from the damaged file";
        // The fresh store works and persists.
        s->setInteger("after", 9);
        EXPECT_TRUE(s->flush());
        // The first close makes the read come from disk; the second leaves no open connection when
        // the next case replaces the file.
        s->close();
        EXPECT_EQ(s->getInteger("after"), 9);
        s->close();
    }
}

// A header that makes SQLite open the file read-only (a write version above
// 2) while file and folder can be written: the values move into a fresh
// store and the file is set aside, so later launches can write again.
TEST_F(SettingsTest, AStoreReadOnlyByItsHeaderAloneIsReplacedKeepingItsValues) {
    auto* s = SettingsStore::instance();
    s->setInteger("UnlockIndex", 3);
    s->setString("name", "Anna");
    ASSERT_TRUE(s->flush());
    s->close();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "settings.db").c_str(), &db), SQLITE_OK);
        // Folds the write-ahead log into the main file and leaves that mode, so the header edited
        // below belongs to a complete, single-file database.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::fstream f(dir + "settings.db", std::ios::in | std::ios::out | std::ios::binary);
        // Byte 18 of an SQLite header is the write version; 0x26 is 38, well above 2. The read
        // version in byte 19 is untouched, so the values stay readable.
        f.seekp(18);
        f.put(static_cast<char>(0x26));
    }
    logs.clear();
    EXPECT_EQ(s->getInteger("UnlockIndex"), 3);
    EXPECT_FALSE(s->isReadOnly());
    EXPECT_TRUE(logged("it opens read-only though it can be written")) << (logs.empty() ? "" : logs.back());
    EXPECT_EQ(damagedFiles().size(), 1u);
    // Written, and still there at the next launch.
    s->setInteger("UnlockIndex", 4);
    EXPECT_TRUE(s->flush());
    s->close();
    EXPECT_EQ(s->getInteger("UnlockIndex"), 4);
    EXPECT_EQ(s->getString("name"), "Anna");
    EXPECT_FALSE(s->isReadOnly());
}

// The writable folder deleted while the game runs: the next write notices,
// says so once, and makes folder and store again with every value.
TEST_F(SettingsTest, AWritableFolderDeletedWhileRunningIsMadeAgainAtTheNextWrite) {
    auto* s = SettingsStore::instance();
    s->setInteger("UnlockIndex", 2);
    ASSERT_TRUE(s->flush());
    // The store is still open here. On POSIX systems an open file outlives its name, so writes to
    // it could seem to succeed while nothing remains on disk.
    fs::remove_all(dir);
    logs.clear();
    s->setInteger("FirstSession", 1);
    EXPECT_TRUE(s->flush());
    size_t lines = 0;
    for (auto& l : logs) lines += l.find("was removed while the game ran") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    ASSERT_TRUE(fs::exists(dir + "settings.db"));
    s->close();
    // UnlockIndex was written only before the deletion, so the store itself must have put it into
    // the new file.
    EXPECT_EQ(s->getInteger("UnlockIndex"), 2);
    EXPECT_EQ(s->getInteger("FirstSession"), 1);
}

TEST_F(SettingsTest, SecondDamageInTheSameSecondKeepsBothCopies) {
    auto* s = SettingsStore::instance();
    for (const char* junk : {"first junk store file contents ....", "second junk store file contents ..."}) {
        s->close();
        {
            std::ofstream(dir + "settings.db", std::ios::binary | std::ios::trunc)
                << std::string(junk) + std::string(600, '#');
        }
        // This read opens the junk file and sets it aside. Both rounds normally fall within one
        // second, so the second copy needs a name of its own or the first is lost.
        EXPECT_FALSE(s->hasKey("x"));
    }
    EXPECT_EQ(damagedFiles().size(), 2u);
}

TEST_F(SettingsTest, NoWritableDirectoryMeansDefaultsForThisRunAndAnHonestFlush) {
    { std::ofstream(dir + "blocker") << "a file where the directory should be"; }
    // A path through a regular file cannot be created even by root, whom permission bits would not
    // stop.
    eng::Files::instance()->setWritablePath(dir + "blocker/sub");
    auto* s = SettingsStore::instance();
    EXPECT_EQ(s->getInteger("GameSessionCount", 3), 3);
    s->setInteger("GameSessionCount", 4);
    EXPECT_EQ(s->getInteger("GameSessionCount"), 4);  // kept for this run
    EXPECT_FALSE(s->flush());
    EXPECT_TRUE(logged("values will not be kept"));
    EXPECT_EQ(slurp(dir + "blocker"), "a file where the directory should be");
}

// An intact store that cannot be written (a read-only file, or one in a
// read-only folder as on a read-only file system) is read, not set aside:
// the run has the player's values, changes are kept for the run only with
// one log line, and the file stays as it was. The check runs in a child that
// has no right to write there (root would write anyway, so it drops to
// nobody).
TEST_F(SettingsTest, AReadOnlyStoreIsReadForTheRunAndLeftAsItWas) {
    auto* s = SettingsStore::instance();
    for (bool folderToo : {false, true}) {
        SCOPED_TRACE(folderToo ? "read-only folder" : "read-only file");
        s->setString("DLB_CCDefaults_Key_UnlockIndex", "5");
        s->setInteger("GameSessionCount", 7);
        ASSERT_TRUE(s->flush());
        s->close();
        const std::string before = slurp(dir + "settings.db");
        ASSERT_EQ(chmod((dir + "settings.db").c_str(), 0444), 0);
        // 0777 lets the unprivileged child create files beside the read-only store; 0555 denies
        // that as well.
        ASSERT_EQ(chmod(dir.c_str(), folderToo ? 0555 : 0777), 0);
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child drops its group before its user, because once it is no longer root it may not
        // change the group.
        if (pid == 0) {
            close(pipefd[0]);
            // Where root cannot become nobody, or nobody cannot reach the
            // folder, there is no read-only store to test.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(5);
            if (access((dir + "settings.db").c_str(), R_OK) != 0) _exit(5);
            std::string report;
            // Test failures recorded in the child would never reach the parent, so failed checks
            // are gathered as text and sent through the pipe. An empty report means success.
            auto expect = [&report](bool ok, const char* what) {
                if (!ok) report += std::string(what) + "; ";
            };
            logs.clear();
            expect(s->getString("DLB_CCDefaults_Key_UnlockIndex") == "5", "the stored index is read");
            expect(s->getInteger("GameSessionCount") == 7, "the stored count is read");
            expect(s->isReadOnly(), "the store says it is read-only");
            // Writes 8, 9 and 10, then removes a key: several refused changes that together may
            // log only one line.
            for (int i = 8; i < 11; ++i) s->setInteger("GameSessionCount", i);
            s->removeKey("DLB_CCDefaults_Key_UnlockIndex");
            expect(s->getInteger("GameSessionCount") == 10, "changes are kept for the run");
            expect(!s->flush(), "a flush says nothing was kept");
            expect(!s->writeTogether([s] { s->setInteger("GameSessionCount", 11); }), "so does a transaction");
            size_t lines = 0;
            for (const std::string& l : logs) lines += l.rfind("Settings:", 0) == 0;
            expect(lines == 1, "one log line");
            expect(logged("cannot be written; its values are read"), "the line says why");
            s->close();
            if (write(pipefd[1], report.data(), report.size()) < 0) _exit(4);
            _exit(0);
        }
        close(pipefd[1]);
        std::string report;
        char buf[256];
        // Reads to the end before waitpid, so the child cannot block on a full pipe while the
        // parent waits for it.
        for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
        close(pipefd[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Permissions come back before the skip and the checks, so the second pass can write and
        // TearDown can delete the folder.
        chmod(dir.c_str(), 0700);
        chmod((dir + "settings.db").c_str(), 0644);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 5) GTEST_SKIP() << "no user without write access here";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(report, "");
        EXPECT_TRUE(slurp(dir + "settings.db") == before) << "the read-only file was changed";
        EXPECT_TRUE(damagedFiles().empty());
        // Still 7, not the child's 10 or 11.
        EXPECT_EQ(s->getInteger("GameSessionCount"), 7);
    }
}

}  // namespace
