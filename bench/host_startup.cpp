// Start-up of the headless host to its first frame: the whole process,
// spawned, drawing one frame and exiting, with and without the JVM. The host
// itself logs "host: first frame after N ms" (from main) for a finer figure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

#ifdef SALON_HOST_BINARY
const char* kHost = SALON_HOST_BINARY;
#else
const char* kHost = "desktop/salon";
#endif

bool runHost(bool jvm, const std::string& dir) {
    std::vector<std::string> args = {kHost, "--headless", "--frames", "1", "--writable-dir", dir};
    if (!jvm) args.push_back("--no-jvm");
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, kHost, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_HostToFirstFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    char tmpl[] = "/tmp/salon-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    bool jvm = state.range(0) != 0;
    for (auto _ : state) {
        if (!runHost(jvm, dir)) {
            state.SkipWithError("the host failed");
            break;
        }
    }
    state.SetLabel(jvm ? "with JVM" : "no JVM");
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) {}
}

BENCHMARK(BM_HostToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
