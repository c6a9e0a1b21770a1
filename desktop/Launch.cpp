#include "desktop/Launch.h"
#include <jni.h>
#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include "Demo.h"
#include "GameConfig.h"
#include "core/SceneTable.h"
#include "desktop/AnswerLog.h"
#include "desktop/JvmHost.h"
#include "desktop/Launches.h"
#include "desktop/LayoutCheck.h"
#include "desktop/Monkey.h"
#include "desktop/entries/Entries.h"
#include "eng/Engine.h"
#include "eng/Platform.h"
#include "eng/PlatformMain.h"

namespace desktop {

std::string seedText(uint64_t seed) { return std::to_string(static_cast<unsigned long long>(seed)); }

namespace {

using script::Command;
using script::Runner;
using Clock = std::chrono::steady_clock;

// The steps of one launch. Each step that starts or overrides something
// pushes what undoes it onto one list, which unwind() takes back newest
// first, and only there. The overrides and the answer log outlast the
// platform (its shutdown still writes to the save folder); the rest (the
// script runner, the assert watch, the JVM) is undone by the finished hook
// while the platform still runs. Whatever is still on the list when the
// launch returns (the platform did not start, a hook stopped the run) is
// undone then.
class Launch {
public:
    Launch(const Options& o, const LaunchExtras& extras, Clock::time_point launched)
        : o_(o), extras_(extras), st_(runState()), launched_(launched) {}
    ~Launch() { unwind(0); }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    int run(const std::vector<Command>* script);

private:
    void makePlayer(const std::vector<Command>* script);
    void feedMonkey();
    void watchAsserts();
    void applyOverrides();
    bool startAnswerLog();
    eng::PlatformMainOptions platformOptions() const;
    eng::PlatformMainHooks hooks();
    int started();
    int launchedHook();
    bool beforeFrame(long n);
    void afterFrame(long n, double frameMs);
    int finished();

    void onUndo(std::function<void()> undo) { undo_.push_back(std::move(undo)); }
    // Undoes, newest first, everything pushed after the first `keep` entries.
    void unwind(size_t keep) {
        while (undo_.size() > keep) {
            std::function<void()> undo = std::move(undo_.back());
            undo_.pop_back();
            undo();
        }
    }

    const Options& o_;
    const LaunchExtras& extras_;
    RunState& st_;
    Clock::time_point launched_;
    const bool monkey_ = o_.monkey >= 0;
    std::vector<std::function<void()>> undo_;
    size_t outlastsPlatform_ = 0;  // undo_'s first entries, kept until the platform stops
    bool platformUp_ = false;
    std::unique_ptr<Runner> runner_;
    std::unique_ptr<Monkey> ape_;
    bool monkeyDone_ = false;
    bool rendererEntry_ = false;
    int code_ = 0;
    long maxFrames_ = -1;
    double startTime_ = 0;
};

int Launch::run(const std::vector<Command>* script) {
    // A launch after the first is timed from its own start.
    if (st_.launchesBegun++ > 0) launched_ = Clock::now();
    applyOverrides();
    if (!o_.answerLog.empty() && st_.launchesBegun <= 1 && !startAnswerLog()) return 1;
    outlastsPlatform_ = undo_.size();
    // Made before the platform starts so that expect-log sees every line.
    makePlayer(script);
    watchAsserts();
    const eng::PlatformMainOptions pm = platformOptions();
    rendererEntry_ = pm.rendererInit != nullptr;
    const int result = eng::runPlatformMain(pm, hooks());
    if (!platformUp_) {
        std::fprintf(stderr, "salon: the platform did not start (see the log)\n");
        return 1;
    }
    return result;
}

void Launch::makePlayer(const std::vector<Command>* script) {
    if (script) runner_ = std::make_unique<Runner>(*script, o_.headless, st_.commandsStarted);
    if (monkey_) {
        runner_ = std::make_unique<Runner>(std::vector<Command>{}, o_.headless);
        ape_ = std::make_unique<Monkey>(o_.monkeySeed);
        if (st_.rngSet) std::memcpy(ape_->random().state, st_.rng, sizeof st_.rng);
        runner_->setFeeder([this] { feedMonkey(); });
        // The rest of the event a quit interrupted comes first.
        script::ParseResult carried = script::parse(st_.carry);
        for (auto& c : carried.commands) runner_->append(c);
        st_.carry[0] = 0;
    }
    if (runner_)
        onUndo([this] {
            runner_.reset();
            ape_.reset();
        });
}

void Launch::feedMonkey() {
    if (st_.eventsMade >= o_.monkey) {
        monkeyDone_ = true;
        return;
    }
    const long event = ++st_.eventsMade;
    st_.event = event;
    std::vector<Command> cmds = ape_->nextEvent(findTargets(), eng::Director::instance()->getWinSize());
    std::memcpy(st_.rng, ape_->random().state, sizeof st_.rng);
    st_.rngSet = true;
    std::string lines;
    for (auto& c : cmds) {
        lines += formatCommand(c) + "  # " + std::to_string(event) + "\n";
        runner_->append(c);
    }
    if (extras_.recordEvents) extras_.recordEvents(lines);
    // Faults on purpose, for checking the reports: as if playing this event
    // had gone wrong.
    if (event == o_.crashAt) raise(SIGSEGV);
    if (event == o_.hangAt)
        for (;;) pause();
}

void Launch::watchAsserts() {
    const int boxes = eng::addMessageBoxObserver([this](const std::string& message, const std::string& title) {
        if (title != "Assert error") return;
        ++st_.asserts;
        if (monkey_)
            std::fprintf(stderr, "monkey: assert at event %ld of seed %s: %s\n", long(st_.event),
                         seedText(o_.monkeySeed).c_str(), message.c_str());
    });
    onUndo([boxes] { eng::removeMessageBoxObserver(boxes); });
}

// The writable folder, the clock and the game's seed as the options ask,
// back as they were when the launch is over.
void Launch::applyOverrides() {
    eng::Files* files = eng::Files::instance();
    if (!o_.writableDir.empty()) {
        // Only a folder set before can be gone back to: asking for the
        // default would make the player's own folder.
        std::string before = files->writablePathVersion() > 0 ? files->getWritablePath() : std::string();
        files->setWritablePath(o_.writableDir);
        if (!before.empty()) onUndo([files, before] { files->setWritablePath(before); });
    }
    if (o_.clockOffset != 0) {
        const double before = eng::Clock::offsetSeconds();
        eng::Clock::setOffsetSeconds(o_.clockOffset);
        onUndo([before] { eng::Clock::setOffsetSeconds(before); });
    }
    if (o_.seedFixed) {
        const bool wasFixed = eng::Random::isSeedFixed();
        const long before = eng::Random::launchSeed();
        eng::Random::fixSeed(o_.seed);
        onUndo([wasFixed, before] {
            if (wasFixed) eng::Random::fixSeed(before);
            else eng::Random::unfixSeed();
        });
    }
}

bool Launch::startAnswerLog() {
    if (!desktop::startAnswerLog(o_.answerLog, launched_)) return false;
    onUndo([] { stopAnswerLog(); });
    return true;
}

eng::PlatformMainOptions Launch::platformOptions() const {
    eng::PlatformMainOptions pm;
    pm.platform.width = o_.width;
    pm.platform.height = o_.height;
    pm.platform.headless = o_.headless;
    pm.platform.title = config::GAME_TITLE;
    if (!o_.demo) pm.rendererInit = eng::findRendererInitEntry();
    return pm;
}

// What the phone does not have: the JVM standing in for the app's process,
// the demo, the server options, --call, the frame bounds, the script and the
// monkey, and the screenshot at the end.
eng::PlatformMainHooks Launch::hooks() {
    maxFrames_ = o_.frames;
    if (o_.headless && o_.seconds >= 0) {
        const long f = std::lround(o_.seconds * 60);
        maxFrames_ = maxFrames_ < 0 ? f : std::min(maxFrames_, f);
    }
    eng::PlatformMainHooks h;
    h.started = [this] { return started(); };
    h.noEntry = [this] {
        if (!o_.demo) eng::log("host: the game has no renderer entry; running the demo");
        eng::Director::instance()->runWithScene(demo::createScene());
    };
    h.launched = [this] { return launchedHook(); };
    h.beforeFrame = [this](long n) { return beforeFrame(n); };
    h.afterFrame = [this](long n, double ms) { afterFrame(n, ms); };
    h.finished = [this](int) { return finished(); };
    return h;
}

int Launch::started() {
    platformUp_ = true;
    // The Java part loads the game library (JNI_OnLoad runs) as on a phone.
    if (!o_.noJvm) {
        desktop::JvmOptions jo;
        jo.settingsFile = o_.javaSettings;
        jo.recordFile = o_.javaRecord;
        jo.openLinks = o_.openLinks;
        jo.writableDir = eng::Files::instance()->getWritablePath();
        jo.extraOptions = o_.jvmOptions;
        if (desktop::startJvm(jo)) onUndo([] { desktop::stopJvm(); });
        else eng::log("host: no JVM, going on without the Java part");
    }
    if (rendererEntry_ && o_.loadingScene) SceneTable::setStartWithLoadingScene(true, o_.playGamePromo);
    return 0;
}

int Launch::launchedHook() {
    // The configuration server: where to ask, and the fetch the game's own
    // flow leaves to its loading scene.
    if (!o_.serverBase.empty()) salon_server_use_base(o_.serverBase.c_str());
    if (o_.fetch) salon_server_fetch();
    if (!o_.call.empty()) {
        Entry entry = findCallEntry(o_.call.c_str());
        if (entry) entry();
    }
    startTime_ = eng::Platform::seconds();
    return 0;
}

// The main loop, bounded by --frames / --seconds, the script and the monkey.
bool Launch::beforeFrame(long n) {
    if (extras_.layout) return extras_.layout->beforeFrame();
    if (runner_) {
        runner_->beforeFrame();
        if (!ape_) st_.event = long(runner_->started());
        if (monkeyDone_) return false;
        if (runner_->failed()) {
            std::fprintf(stderr, "%s\n", runner_->error().c_str());
            code_ = 1;
            return false;
        }
        if (runner_->quitRequested()) return false;
        // Headless, the end of the script is the end of the run.
        if (!ape_ && runner_->done() && o_.headless && maxFrames_ < 0) return false;
    } else if (o_.headless && maxFrames_ < 0) {
        maxFrames_ = 1;  // nothing asked for: draw one frame
    }
    if (maxFrames_ >= 0 && n >= maxFrames_) return false;
    if (!o_.headless && o_.seconds >= 0 && eng::Platform::seconds() - startTime_ >= o_.seconds) return false;
    return true;
}

void Launch::afterFrame(long n, double frameMs) {
    ++st_.frames;
    if (frameMs > st_.longestFrameMs) {
        st_.longestFrameMs = frameMs;
        st_.longestFrameEvent = st_.event;
    }
    answerLogFrame();
    if (n == 0) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - launched_).count();
        eng::log("host: first frame after %.1f ms", ms);
    }
}

int Launch::finished() {
    // The game ended itself (not the script's quit, not a closed window).
    const bool gameQuit = eng::Director::instance()->isEnded() && !(runner_ && runner_->quitRequested()) && code_ == 0;
    if (gameQuit && (monkey_ || o_.restartOnQuit)) {
        st_.commandsStarted = runner_ ? runner_->started() : 0;
        if (ape_) {
            std::string rest;
            for (auto& c : runner_->unstarted()) rest += formatCommand(c) + "\n";
            if (rest.size() < sizeof st_.carry) std::memcpy(st_.carry, rest.c_str(), rest.size() + 1);
        }
        code_ = kLaunchGameQuit;
    } else if (extras_.layout) {
        code_ = extras_.layout->failed() || extras_.layout->problems() > 0 ? 1 : 0;
    } else if (!o_.screenshot.empty() && !eng::Platform::screenshot(o_.screenshot)) {
        std::fprintf(stderr, "salon: cannot save the screenshot %s\n", o_.screenshot.c_str());
        code_ = 1;
    }
    unwind(outlastsPlatform_);
    return code_;
}

}  // namespace

int runLaunch(const Options& o, const std::vector<Command>* script, Clock::time_point launched,
              const LaunchExtras& extras) {
    Launch launch(o, extras, launched);
    return launch.run(script);
}

}  // namespace desktop
