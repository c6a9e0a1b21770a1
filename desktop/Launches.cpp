// The host's side of a run over several launches: fork, watch the
// heartbeat, tell a quit from a crash or a hang, report, start again.
#include "desktop/Launches.h"
#include <csignal>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace desktop {

namespace {

RunState* g_state = nullptr;
const SuperviseOptions* g_options = nullptr;

std::string where(long event) {
    const SuperviseOptions& o = *g_options;
    char b[160];
    if (o.seeded)
        std::snprintf(b, sizeof b, "at event %ld of seed %llu", event, static_cast<unsigned long long>(o.seed));
    else std::snprintf(b, sizeof b, "at script command %ld", event);
    return b;
}

}  // namespace

RunState& runState() {
    if (!g_state) {
        void* mem = mmap(nullptr, sizeof(RunState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED) {
            // Without shared memory a single launch still works.
            static RunState local;
            g_state = &local;
        } else {
            g_state = new (mem) RunState();
        }
    }
    return *g_state;
}

int supervise(const SuperviseOptions& o, const std::function<int()>& launch, RunTotals& totals) {
    g_options = &o;
    RunState& st = runState();
    long launchesWithoutProgress = 0;
    for (;;) {
        st.frames = 0;
        long eventBefore = st.event;
        int reportsBefore = st.sanitizerReports;
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) {
            std::fprintf(stderr, "%s: cannot start a launch: %s\n", o.what.c_str(), std::strerror(errno));
            return 1;
        }
        if (pid == 0) {
            int rc = launch();
            std::fflush(nullptr);
            // exit(), not _exit(): the leak check and other exit-time reports run.
            std::exit(rc);
        }
        ++totals.launches;
        int status = 0;
        bool hung = false;
        uint64_t lastFrames = 0;
        auto lastChange = std::chrono::steady_clock::now();
        for (;;) {
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) break;
            if (r < 0 && errno != EINTR) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            uint64_t f = st.frames;
            auto now = std::chrono::steady_clock::now();
            if (f != lastFrames) {
                lastFrames = f;
                lastChange = now;
            } else if (std::chrono::duration<double>(now - lastChange).count() >= o.hangSeconds) {
                hung = true;
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
        }
        long event = st.event;
        launchesWithoutProgress = event == eventBefore ? launchesWithoutProgress + 1 : 0;
        auto carryOnAfterFault = [&]() {
            // The rest of the faulty event is dropped; the run goes on with
            // the next one in a new launch.
            st.carry[0] = 0;
            if (launchesWithoutProgress >= 3) {
                std::fprintf(stderr, "%s: three launches in a row went wrong without playing an event; stopping\n",
                             o.what.c_str());
                return false;
            }
            return true;
        };
        if (hung) {
            ++totals.hangs;
            std::fprintf(stderr, "%s: hang %s: no frame for %.0f s%s%s\n", o.what.c_str(), where(event).c_str(),
                         o.hangSeconds, o.scriptFile.empty() ? "" : "; the events up to it are in ",
                         o.scriptFile.c_str());
            if (!o.seeded || !carryOnAfterFault()) return 1;
            ++totals.restarts;
            continue;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == kLaunchGameQuit) {
            ++totals.restarts;
            if (launchesWithoutProgress >= 1000) {
                std::fprintf(stderr, "%s: the game quits at once on every launch; stopping\n", o.what.c_str());
                return 1;
            }
            continue;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == kLaunchDone) return 0;
        // A launch stopped by a sanitizer exits with a code; its report has
        // been given and counted, and it counts as a crash too.
        bool sanitizerDeath = st.sanitizerReports > reportsBefore;
        if (WIFEXITED(status) && !sanitizerDeath) return WEXITSTATUS(status);  // the launch said why
        ++totals.crashes;
        if (WIFSIGNALED(status)) {
            int sig = WTERMSIG(status);
            std::fprintf(stderr, "%s: crash %s (signal %d, %s)%s%s\n", o.what.c_str(), where(event).c_str(), sig,
                         strsignal(sig), o.scriptFile.empty() ? "" : "; the events up to it are in ",
                         o.scriptFile.c_str());
        } else {
            std::fprintf(stderr, "%s: crash %s (stopped by a sanitizer, exit code %d)%s%s\n", o.what.c_str(),
                         where(event).c_str(), WEXITSTATUS(status),
                         o.scriptFile.empty() ? "" : "; the events up to it are in ", o.scriptFile.c_str());
        }
        if (!o.seeded || !carryOnAfterFault()) return 1;
        ++totals.restarts;
    }
}

}  // namespace desktop

// The sanitizers call this with the one-line summary of every report (a
// weak hook in their runtime): count it, and say where the run was.
// The runtime looks the hooks up by these reserved names.
extern "C" void __sanitizer_report_error_summary(const char* summary) {  // NOLINT(bugprone-reserved-identifier)
    using namespace desktop;
    if (!g_state) {
        std::fprintf(stderr, "%s\n", summary);
        return;
    }
    ++g_state->sanitizerReports;
    long event = g_state->event;
    std::fprintf(stderr, "%s: sanitizer report %s: %s\n", g_options ? g_options->what.c_str() : "host",
                 g_options ? where(event).c_str() : "", summary);
}

// Undefined behaviour is reported and play goes on; the summary line lets
// the hook above count each report and place it.
extern "C" const char* __ubsan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "print_summary=1:report_error_type=1:print_stacktrace=1";
}
