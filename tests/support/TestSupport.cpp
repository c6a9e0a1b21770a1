/*
 * Gives each test a headless engine with its own writable directory, and takes both down
 * afterwards. SetUp connects the paths and observers before the platform starts, so messages from
 * the start are captured as well.
 */
#include "TestSupport.h"
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace salon_test {

std::string makeTempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with a closing
    // zero.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* d = mkdtemp(buf.data());
    // Callers append file names directly, hence the slash; "" means failure.
    return d ? std::string(d) + "/" : std::string();
}

void removeTree(const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

void EngineTest::SetUp() {
    writableDir = makeTempDir();
    eng::Files::instance()->setAssetRoot(SALON_ASSET_ROOT);
    // The game's resource directory, as its launch sets it.
    eng::Files::instance()->setResourceDirectory("Images");
    eng::Files::instance()->setWritablePath(writableDir);
    logSink_ = eng::addLogSink([this](const std::string& l) { logs.push_back(l); });
    boxObserver_ = eng::addMessageBoxObserver([this](const std::string& m, const std::string& t) {
        messageBoxes.push_back({m, t});
    });
    eng::PlatformOptions o;
    o.width = width;
    o.height = height;
    o.headless = true;
    ASSERT_TRUE(eng::Platform::start(o));
}

void EngineTest::TearDown() {
    eng::Director::instance()->reset();
    eng::Platform::shutdown();
    // The observers hold this fixture's pointer, so they must go before it does, but after the
    // shutdown, whose messages they still catch.
    eng::removeLogSink(logSink_);
    eng::removeMessageBoxObserver(boxObserver_);
    removeTree(writableDir);
}

bool EngineTest::logged(const std::string& s) const { return logCount(s) > 0; }

// Counts matching lines: two matches in one line count once.
size_t EngineTest::logCount(const std::string& s) const {
    size_t n = 0;
    for (auto& l : logs)
        if (l.find(s) != std::string::npos) ++n;
    return n;
}

}  // namespace salon_test
