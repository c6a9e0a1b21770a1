// Shared fixture for tests that run the engine headless: a 768 x 1024 frame
// (content scale 1), a fresh writable directory, captured log lines and
// message boxes, and a reset director at the end.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "eng/Engine.h"
#include "eng/Platform.h"

namespace salon_test {

inline bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// The picture a sprite shows ("" for none).
inline std::string pictureOf(const eng::Node* n) {
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s && s->getTexture() ? s->getTexture()->getPath() : std::string();
}
inline bool shows(const eng::Node* n, const std::string& path) { return n && endsWith(pictureOf(n), path); }

// A new empty directory under the system temp folder, removed at exit of
// the fixture that made it.
std::string makeTempDir(const std::string& prefix = "salon-test");
void removeTree(const std::string& dir);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames at exactly 1/60 s.
    void frames(int n) { eng::Platform::runFrames(n); }
    void seconds(float s) { eng::Platform::runSeconds(s); }
    void tap(float x, float y) { eng::Platform::tap({x, y}); }

    bool logged(const std::string& substring) const;
    size_t logCount(const std::string& substring) const;
    std::vector<std::string> logs;
    struct Box {
        std::string message, title;
    };
    std::vector<Box> messageBoxes;
    std::string writableDir;

    int width = 768, height = 1024;  // override before SetUp runs (in the constructor)

private:
    int logSink_ = 0, boxObserver_ = 0;
};

}  // namespace salon_test
