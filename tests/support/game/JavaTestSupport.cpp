/*
 * Runs a JVM inside the test process while descriptors 1 and 2 point to a file, then searches that
 * file for JNI warnings. JavaSession also reads the record file the JVM is told to write, and
 * mark() limits what the readers return to later lines. JavaTest ties this to the engine fixture:
 * a test calls startJava(), and TearDown ends the capture and turns each warning into a failure.
 */
#include <cstdlib>
#include "JavaTestSupport.h"
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include "desktop/JvmHost.h"

namespace salon_test {

namespace {
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}
}  // namespace

std::vector<std::string> jniWarnings(const std::string& output) {
    std::vector<std::string> out;
    for (auto& l : splitLines(output))
        if (l.find("WARNING in native method") != std::string::npos || l.find("JNI local refs") != std::string::npos)
            out.push_back(l);
    return out;
}

std::string testJar(const std::string& name) { return std::string(SALON_BINARY_DIR) + "/tests/bridges/" + name; }

JavaSession::~JavaSession() { finish(); }

bool JavaSession::start(const std::string& dir, const std::string& settings, const std::string& classPathPrefix) {
    // The names are appended as they are, so dir must end with a slash.
    recordFile_ = dir + "java-record.txt";
    captureFile_ = dir + "jvm-output.txt";
    std::string settingsFile = dir + "desktop.properties";
    std::ofstream(settingsFile) << settings;

    // The JVM writes its check warnings straight to file descriptors 1 and
    // 2, so those are what is captured.
    std::fflush(stdout);
    // Text still buffered from before would otherwise end up in the capture file.
    std::fflush(stderr);
    int fd = open(captureFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (fd < 0) return false;
    // Kept so finish() can restore them. A savedOut_ of 0 or more also means that a capture is
    // running.
    savedOut_ = dup(1);
    savedErr_ = dup(2);
    dup2(fd, 1);
    dup2(fd, 2);
    close(fd);

    desktop::JvmOptions o;
    o.checkJni = true;
    o.recordFile = recordFile_;
    o.settingsFile = settingsFile;
    o.writableDir = dir;
    o.classPath =
        classPathPrefix.empty() ? desktop::defaultClassPath() : classPathPrefix + ":" + desktop::defaultClassPath();
    // When the JVM does not start, the capture stays on until finish() or the destructor ends it.
    return desktop::startJvm(o);
}

std::vector<std::string> JavaSession::allRecords() const { return splitLines(readFile(recordFile_)); }

std::vector<std::string> JavaSession::records() const {
    auto all = allRecords();
    // The limit covers a record file that now has fewer lines than at the mark: the result is then
    // empty.
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(mark_, all.size())), all.end());
}

std::vector<std::string> JavaSession::calls() const {
    std::vector<std::string> out;
    for (auto& l : records())
        if (l.rfind("report ", 0) != 0) out.push_back(l);
    return out;
}

std::vector<std::string> JavaSession::reports() const {
    std::vector<std::string> out;
    for (auto& l : records())
        if (l.rfind("report ", 0) == 0) out.push_back(l.substr(7));
    return out;
}

// Stores a line count and leaves the file alone.
void JavaSession::mark() { mark_ = allRecords().size(); }

std::string JavaSession::output() const {
    std::fflush(stdout);
    std::fflush(stderr);
    return readFile(captureFile_);
}

std::vector<std::string> JavaSession::finish() {
    // Makes a second call harmless, such as the destructor's after TearDown.
    if (savedOut_ < 0) return {};
    // Has to come before the descriptors are restored, because output() flushes buffered text that
    // belongs in the capture.
    std::string text = output();
    dup2(savedOut_, 1);
    dup2(savedErr_, 2);
    close(savedOut_);
    close(savedErr_);
    savedOut_ = savedErr_ = -1;
    if (!text.empty()) {
        std::fprintf(stderr, "---- captured while the JVM ran ----\n%s---- end of capture ----\n", text.c_str());
        std::fflush(stderr);
    }
    return jniWarnings(text);
}

void JavaTest::SetUp() {
    EngineTest::SetUp();
    // The engine is already up at this point, so TearDown finds the same state whether the test is
    // skipped or not.
    if (const char* no = std::getenv("SALON_TESTS_NO_JVM"); no && *no)
        GTEST_SKIP() << "no JVM on this processor (SALON_TESTS_NO_JVM)";
}

bool JavaTest::startJava(const std::string& settings, const std::string& classPathPrefix) {
    // Skipped for want of a JVM: the fixture's set-up goes on without the
    // Java part (every bridge then finds no method) and the body never runs.
    if (::testing::Test::IsSkipped()) return true;
    return java.start(writableDir, settings, classPathPrefix);
}

void JavaTest::TearDown() {
    // Comes first because the capture file lies in writableDir, which EngineTest::TearDown
    // deletes.
    auto warnings = java.finish();
    for (auto& w : warnings) ADD_FAILURE() << "JVM check: " << w;
    EngineTest::TearDown();
}

}  // namespace salon_test
