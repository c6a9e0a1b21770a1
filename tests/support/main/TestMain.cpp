// The suites' main. The game's singletons, the engine's platform and the
// one JVM a process may start live until the process ends, so each test
// needs a process of its own: a run that selects one test (as ctest runs
// them) runs it here; a run by hand that selects several runs each in a
// child process of its own, one after the other, and ends with a summary.
// Those children share one fault server (tests/support/fault_server.sh),
// started by the first that needs it and stopped at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kChild = "SALON_TEST_CHILD";

bool startsWith(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

// A filter that names one test exactly (no pattern, no list, no exclusion).
bool namesOneTest(const std::string& filter) {
    return !filter.empty() && filter.find_first_of("*?:-") == std::string::npos;
}

// The tests this run selects, "Suite.Name" each, as the binary lists them
// with the same arguments.
bool listSelected(const std::vector<std::string>& args, std::vector<std::string>& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        argv.reserve(args.size() + 2);
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(const_cast<char*>("--gtest_list_tests"));
        argv.push_back(nullptr);
        setenv(kChild, "1", 1);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::string suite;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const size_t comment = line.find("  #");
        if (comment != std::string::npos) line.resize(comment);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) continue;
        if (line[0] != ' ') suite = line;  // "Suite." ends with its dot
        else out.push_back(suite + line.substr(line.find_first_not_of(' ')));
    }
    return true;
}

// A folder for the children's shared fault server, owned by this process;
// "" when the caller shares one already.
std::string shareFaultServer() {
    const char* given = std::getenv("SALON_FAULT_SERVER");
    if (given && *given) return "";
    char dir[] = "/tmp/salon-shared-fault-server-XXXXXX";
    if (!mkdtemp(dir)) return "";
    std::ofstream(std::string(dir) + "/owner") << getpid() << "\n";
    setenv("SALON_FAULT_SERVER", dir, 1);
    return dir;
}

void stopFaultServer(const std::string& dir) {
    if (dir.empty()) return;
    const std::string stop =
        "bash '" SALON_SOURCE_DIR "/tests/support/fault_server.sh' stop '" + dir + "'; rm -rf '" + dir + "'";
    if (std::system(stop.c_str()) != 0) std::fprintf(stderr, "could not stop the fault server in %s\n", dir.c_str());
}

int runEachInItsOwnProcess(const std::vector<std::string>& args, const std::vector<std::string>& tests) {
    const std::string faultServer = shareFaultServer();
    std::vector<std::string> failed;
    for (const std::string& test : tests) {
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return 1;
        }
        if (pid == 0) {
            std::vector<std::string> own = args;
            own.push_back("--gtest_filter=" + test);
            std::vector<char*> argv;
            argv.reserve(own.size() + 1);
            for (const std::string& a : own) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            setenv(kChild, "1", 1);
            execv("/proc/self/exe", argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
        char why[64];
        if (WIFSIGNALED(status)) std::snprintf(why, sizeof why, " (signal %d)", WTERMSIG(status));
        else std::snprintf(why, sizeof why, " (exit %d)", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        failed.push_back(test + why);
    }
    stopFaultServer(faultServer);
    std::printf("\n[ each in its own process ] %zu tests, %zu passed, %zu failed\n", tests.size(),
                tests.size() - failed.size(), failed.size());
    for (const std::string& f : failed) std::printf("[  FAILED  ] %s\n", f.c_str());
    return failed.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool inProcess = std::getenv(kChild) != nullptr;
#ifdef SALON_TESTS_EMULATED
    inProcess = true;  // an emulated binary cannot start itself again
#endif
    std::vector<std::string> args;
    std::string filter;
    for (int i = 0; i < argc; ++i) {
        if (startsWith(argv[i], "--gtest_filter=")) {
            filter = argv[i] + std::strlen("--gtest_filter=");
        } else {
            args.emplace_back(argv[i]);
        }
        if (startsWith(argv[i], "--gtest_list_tests") || startsWith(argv[i], "--help") ||
            startsWith(argv[i], "--gtest_help") || startsWith(argv[i], "-h") || startsWith(argv[i], "--gtest_repeat"))
            inProcess = true;
    }
    if (!inProcess && !namesOneTest(filter)) {
        std::vector<std::string> listing = args;
        if (!filter.empty()) listing.push_back("--gtest_filter=" + filter);
        std::vector<std::string> tests;
        if (listSelected(listing, tests) && tests.size() > 1) return runEachInItsOwnProcess(args, tests);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
