// The cost of one analytics event through the Java bridge (look-up, three
// Java strings, the call, clean-up) against the real JVM and the desktop Java
// part, and the JVM's start-up: in-process, and as part of the host's
// start-up (the host run headless for one frame with and without the JVM).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <string>
#include <vector>
#include "desktop/JvmHost.h"
#include "bridges/GameCenter.h"
#include "bridges/GoogleAnalyticsX.h"
#include "eng/Java.h"

namespace {

void BM_AnalyticsEvent(benchmark::State& state) {
    for (auto _ : state) GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Shampoo Clicks");
}
BENCHMARK(BM_AnalyticsEvent);

// A Java part without the method: the look-up fails and its exception is cleared.
void BM_AnalyticsEventMissingMethod(benchmark::State& state) {
    for (auto _ : state) {
        eng::JavaMethod m;
        bool found = eng::Java::getStaticMethod(m, "com/veltoapps/AdNetworks/AdsHandler", "GASendEventMissing",
                                                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_AnalyticsEventMissingMethod);

void BM_TextResult(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GameCenter::getUserGPAuthToken());
}
BENCHMARK(BM_TextResult);

struct Run {
    double wallMs, cpuMs;
};

double childCpuMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Wall time, and CPU time (all threads, user and system), which a loaded
// machine disturbs less.
Run hostRun(const std::string& host, bool jvm) {
    std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy JAVA_TOOL_OPTIONS= '" + host +
                      "' --headless --frames 1 " + (jvm ? "" : "--no-jvm ") + ">/dev/null 2>&1";
    double c0 = childCpuMs();
    auto t0 = std::chrono::steady_clock::now();
    int rc = std::system(cmd.c_str());
    auto t1 = std::chrono::steady_clock::now();
    if (rc != 0) return {-1, -1};
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), childCpuMs() - c0};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    desktop::JvmOptions o;
    o.extraOptions.push_back("-Dsalon.log=false");
    timespec c0{}, c1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    auto t0 = std::chrono::steady_clock::now();
    bool started = desktop::startJvm(o);
    auto t1 = std::chrono::steady_clock::now();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    if (!started) {
        std::fprintf(stderr, "bridge_bench: no JVM\n");
        return 1;
    }
    std::printf(
        "JVM start-up in process (create the VM, boot the Java part, load the library): %.1f ms "
        "(CPU %.1f ms)\n",
        std::chrono::duration<double, std::milli>(t1 - t0).count(),
        (c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6);
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

#ifdef SALON_HOST_BINARY
    std::vector<double> with, without, withCpu, withoutCpu;
    for (int i = 0; i < 7; ++i) {
        Run a = hostRun(SALON_HOST_BINARY, true), b = hostRun(SALON_HOST_BINARY, false);
        with.push_back(a.wallMs);
        withCpu.push_back(a.cpuMs);
        without.push_back(b.wallMs);
        withoutCpu.push_back(b.cpuMs);
    }
    double w = median(with), wo = median(without), wc = median(withCpu), woc = median(withoutCpu);
    std::printf(
        "host start-up to one headless frame and exit, median of 7: with the JVM %.1f ms (CPU %.1f ms), "
        "without %.1f ms (CPU %.1f ms); the JVM's share %.1f ms (CPU %.1f ms)\n",
        w, wc, wo, woc, w - wo, wc - woc);
#endif
    return 0;
}
