// Runs the desktop Java part inside a test: a real JVM with -Xcheck:jni,
// recording every call into Java, with the JVM's own output captured so a
// test can fail on the warnings the checks print (they never change the
// exit code).
#pragma once
#include <string>
#include <vector>
#include "TestSupport.h"

namespace salon_test {

class JavaSession {
public:
    JavaSession() = default;
    ~JavaSession();
    JavaSession(const JavaSession&) = delete;
    JavaSession& operator=(const JavaSession&) = delete;

    // settings: the desktop settings file's text. classPathPrefix: jars put
    // ahead of the desktop part (test twins at the same class paths).
    bool start(const std::string& dir, const std::string& settings = "", const std::string& classPathPrefix = "");

    // Lines of the record file written since the last mark().
    std::vector<std::string> records() const;
    std::vector<std::string> calls() const;    // calls into Java
    std::vector<std::string> reports() const;  // reports into the game, without "report "
    void mark();

    // Ends the capture (stdout and stderr are restored and the captured
    // text is copied to stderr) and answers the JNI warning lines in it.
    std::vector<std::string> finish();
    // The captured output so far (the capture goes on).
    std::string output() const;

private:
    std::vector<std::string> allRecords() const;
    std::string recordFile_, captureFile_;
    size_t mark_ = 0;
    int savedOut_ = -1, savedErr_ = -1;
};

// Lines that -Xcheck:jni prints for a fault in native code.
std::vector<std::string> jniWarnings(const std::string& output);

// A jar built for the tests (tests/bridges/java/<name>), by file name.
std::string testJar(const std::string& name);

// An engine test with the Java part; every test fails on a JNI warning.
// Skipped where no JVM can run (SALON_TESTS_NO_JVM set: the arm64 run
// under an emulator); fixtures built on it return from their SetUp then,
// and startJava() answers true without starting anything.
class JavaTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    bool startJava(const std::string& settings = "", const std::string& classPathPrefix = "");
    JavaSession java;
};

}  // namespace salon_test
