// The log with its sinks, the message box, and the movable clock.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <thread>
#include <vector>

#include "eng/Clock.h"
#include "eng/Log.h"

namespace {

TEST(Log, SinksGetEveryLineWithoutItsNewlineUntilRemoved) {
    std::vector<std::string> a, b;
    int ia = eng::addLogSink([&](const std::string& l) { a.push_back(l); });
    int ib = eng::addLogSink([&](const std::string& l) { b.push_back(l); });
    eng::log("response code: %d", 404);
    std::string longText(3000, 'x');
    eng::log("SDK:: %s end", longText.c_str());
    eng::logLine("plain line\n");
    eng::removeLogSink(ia);
    eng::log("only b");
    eng::removeLogSink(ib);
    eng::log("nobody");
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], "response code: 404");
    EXPECT_EQ(a[1], "SDK:: " + longText + " end");
    EXPECT_EQ(a[2], "plain line");
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[3], "only b");
}

// Lines logged on several threads at once (the texture cache's decoding
// helpers do) reach a sink one at a time: a sink that only collects them
// keeps every line.
TEST(Log, ASinkSeesLinesOfSeveralThreadsOneAtATime) {
    std::vector<std::string> lines;
    const int id = eng::addLogSink([&](const std::string& l) { lines.push_back(l); });
    eng::setLogToStderr(false);
    constexpr int kThreads = 4, kLines = 5000;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) eng::log("thread %d line %d", t, i);
        });
    for (auto& t : threads) t.join();
    eng::setLogToStderr(true);
    eng::removeLogSink(id);
    EXPECT_EQ(lines.size(), size_t(kThreads) * kLines);
}

TEST(Log, MessageBoxLogsHeadlessAndAlwaysTellsObservers) {
    std::vector<std::string> lines, seen, shown;
    int sink = eng::addLogSink([&](const std::string& l) { lines.push_back(l); });
    int obs =
        eng::addMessageBoxObserver([&](const std::string& m, const std::string& t) { seen.push_back(t + "|" + m); });

    eng::messageBox("HelloWorld.cpp function:init line:12", "Assert error");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "MessageBox: Assert error: HelloWorld.cpp function:init line:12");

    // A window installs a dialog: it replaces the line, observers still see it.
    eng::setMessageBoxHandler([&](const std::string& m, const std::string& t) { shown.push_back(t + "|" + m); });
    eng::messageBox("body", "title");
    EXPECT_EQ(lines.size(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "title|body");
    eng::setMessageBoxHandler(nullptr);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Assert error|HelloWorld.cpp function:init line:12");
    EXPECT_EQ(seen[1], "title|body");
    eng::removeMessageBoxObserver(obs);
    eng::removeLogSink(sink);
}

int64_t systemSeconds() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return tv.tv_sec;
}

TEST(Clock, OffsetMovesTimeOfDay) {
    EXPECT_EQ(eng::Clock::offsetSeconds(), 0);
    // Whole seconds can differ by one if the second turns between readings.
    EXPECT_NEAR(static_cast<double>(eng::Clock::now().sec), static_cast<double>(systemSeconds()), 1);

    eng::Clock::setOffsetSeconds(86400);
    EXPECT_NEAR(static_cast<double>(eng::Clock::now().sec - systemSeconds()), 86400, 1);
    eng::Clock::addOffsetSeconds(60.5);
    EXPECT_DOUBLE_EQ(eng::Clock::offsetSeconds(), 86460.5);
    EXPECT_NEAR(static_cast<double>(eng::Clock::nowMillis() / 1000 - systemSeconds()), 86460, 1);

    // Far back, before the epoch: microseconds stay in range.
    eng::Clock::setOffsetSeconds(-static_cast<double>(systemSeconds()) - 10.25);
    eng::TimeOfDay t = eng::Clock::now();
    EXPECT_LT(t.sec, 0);
    EXPECT_GE(t.usec, 0);
    EXPECT_LT(t.usec, 1000000);
    eng::Clock::setOffsetSeconds(0);
    EXPECT_EQ(eng::Clock::offsetSeconds(), 0);
}

}  // namespace
