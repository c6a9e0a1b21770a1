// The configuration-server client's costs: one fetch answered on loopback
// (request sent to the second delegate call, the default document's size and
// shape as the body, answered by the tests' loopback fault server), the cache read at start-up (read, parse, build, both
// delegate calls), and the peak memory and time of parsing a 4 MiB answer.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "FaultServer.h"
#include "eng/Engine.h"
#include "server/FileOperation.h"
#include "server/VeltoHTTPServiceX.h"

namespace {

// Both callbacks add to one total and ignore their payloads; the benchmarks read a total of 2 as
// both sections delivered.
struct Counting : VeltoServiceDelegate {
    int calls = 0;
    void onCrossPromoResponse(eng::Array*, bool) override { ++calls; }
    void onAdMediationResponse(eng::Dictionary*) override { ++calls; }
};

// The static is filled on the first call, so every benchmark and main share one folder. mkdtemp
// writes the chosen name over the X's, which is why the template is a local array and not a
// literal. The path ends in '/', so callers append file names directly.
std::string benchDir() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/bench-server-XXXXXX";
        const char* d = mkdtemp(tmpl);
        return std::string(d ? d : "/tmp") + "/";
    }();
    return dir;
}

std::string defaultDocument() { return eng::Files::instance()->getStringFromFile("SampleJson.txt"); }

// About 4 MiB: half the bytes in placements, half in promoted games.
std::string bigDocument() {
    std::string placements, games;
    // The size is tested before each entry, so the text stops at the first entry that reaches 2
    // MiB (2u << 20 = 2097152 bytes) and runs slightly over. Entry 0 gets no leading comma, which
    // keeps the joined list valid JSON.
    for (int p = 0; placements.size() < 2u << 20; ++p) {
        placements +=
            std::string(p ? "," : "") + "{\"adPlacementTag\": \"tag_" + std::to_string(p) + "\", \"adPriorities\": [";
        for (int n = 0; n < 20; ++n)
            placements += std::string(n ? "," : "") +
                          "{\"adNetworkName\": \"ADMOB\", \"adTypeTag\": \"Interstitial\", "
                          "\"priority\": " +
                          std::to_string(n) + "}";
        placements += "]}";
    }
    for (int g = 0; games.size() < 2u << 20; ++g) {
        std::string n = std::to_string(g);
        // Priorities cycle through 0 to 96, so they repeat: games 0, 97 and 194 all get 0.
        games.append(g ? "," : "").append("{\"priority\": ").append(std::to_string(g % 97));
        games.append(", \"gameImpl\": {\"gameImplementationName\": \"Game ").append(n);
        games.append("\", \"icon\": \"https://cdn.example.com/icons/").append(n);
        games.append(".png\", \"link\": \"https://play.google.com/store/apps/details?id=com.example.g").append(n);
        // Zeros pad the number to the 12 digits of a UUID's last group: game 1234 gets eight
        // zeros, then 1234. The subtraction is unsigned, so the number must not exceed 12 digits;
        // at a few hundred bytes a game, the loop ends long before that.
        games.append("\", \"gameImplementationKey\": \"00000000-0000-4000-8000-").append(12 - n.size(), '0').append(n);
        games.append("\", \"packageName\": \"com.example.g").append(n).append("\"}}");
    }
    return "{\"crossPromoMode\": false, \"adPlacementPriorities\": [" + placements +
           "], \"crossPromo\": {\"crossPromoDetails\": [" + games + "]}}";
}

// Linux gives ru_maxrss in KiB, and the division by 1024 in BM_Parse4MiBAnswer relies on that
// unit.
long maxRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_FetchFromLoopback(benchmark::State& state) {
    eng::Files::instance()->setWritablePath(benchDir());
    // The server answers /doc/default from the folder it serves.
    const std::string body = defaultDocument();
    const std::string docs = benchDir() + "docs";
    mkdir(docs.c_str(), 0755);
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the server starts.
    std::ofstream(docs + "/default.json", std::ios::binary) << body;
    salon_test::FaultServer server;
    if (body.empty() || !server.start({"--root", docs, "--keep-alive"})) {
        state.SkipWithError(("no document or no loopback server: " + server.error()).c_str());
        return;
    }
    auto* client = eng::HttpClient::instance();
    for (auto _ : state) {
        eng::Ref<VeltoHTTPServiceX> service(VeltoHTTPServiceX::create());
        // A new delegate starts each pass at zero. It lives on the stack, so the wait below has to
        // see both calls before the pass ends.
        Counting delegate;
        service->setDelagate(&delegate);
        service->setDevelopmentBase(server.address() + "/doc/default");
        service->setDevMode(true);
        service->setNetworkAbsent(true);  // the icons are not part of the fetch
        service->getGameImplementationDetails("00000000-0000-4000-8000-000000000000", "", "token");
        // The answer reaches the delegate through dispatchResponses(), so this thread has to keep
        // calling it while it waits; yielding between polls lets other threads run.
        while (delegate.calls < 2) {
            client->dispatchResponses();
            std::this_thread::yield();
        }
        // No frame loop runs here to empty the pool, so without this the autoreleased objects of
        // every pass would pile up. The drain is part of the measured time.
        eng::AutoreleasePool::instance().drain();
    }
    client->shutdown();
    server.stop();
}
// Most of a fetch is spent waiting, which the main thread's CPU time would not show properly, so
// wall time is reported.
BENCHMARK(BM_FetchFromLoopback)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_CacheReadAtStartup(benchmark::State& state) {
    eng::Files::instance()->setWritablePath(benchDir());
    if (!FileOperation::saveToFile(defaultDocument())) {
        state.SkipWithError("cannot write the cache");
        return;
    }
    for (auto _ : state) {
        eng::Ref<VeltoHTTPServiceX> service(VeltoHTTPServiceX::create());
        Counting delegate;
        service->setDelagate(&delegate);
        service->setNetworkAbsent(true);
        service->getGameImplementationFromFile(VeltoHTTPServiceX::kAllSections);
        // Nothing is dispatched in this loop, so both calls must arrive before
        // getGameImplementationFromFile() returns.
        if (delegate.calls != 2) state.SkipWithError("not two results");
        eng::AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_CacheReadAtStartup)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Run alone for the memory figure (the process's peak only grows):
//   bench_server_bench --benchmark_filter=Parse4MiB
void BM_Parse4MiBAnswer(benchmark::State& state) {
    eng::Files::instance()->setWritablePath(benchDir());
    eng::Ref<eng::String> text(eng::String::create(bigDocument()));
    // Read after the document is built, so the peak already includes the strings used to build it.
    // The growth reported below is only what parsing adds above that peak, not all the memory
    // parsing uses.
    long before = maxRssKiB();
    for (auto _ : state) {
        eng::Ref<VeltoHTTPServiceX> service(VeltoHTTPServiceX::create());
        Counting delegate;
        service->setDelagate(&delegate);
        service->setNetworkAbsent(true);
        service->parseResponseFromFile(text.get(), VeltoHTTPServiceX::kAllSections);
        if (delegate.calls != 2) state.SkipWithError("not two results");
        eng::AutoreleasePool::instance().drain();
    }
    state.counters["document_MiB"] = double(text->length()) / (1 << 20);
    state.counters["peak_growth_MiB"] = double(maxRssKiB() - before) / 1024;
}
BENCHMARK(BM_Parse4MiBAnswer)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The exit status reflects only the removal of the folder: a skipped benchmark still ends with 0.
// If the filter chose no benchmark, benchDir() creates the folder here just before it is removed.
int main(int argc, char** argv) {
    eng::setLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::string cleanup = "rm -rf '" + benchDir() + "'";
    return system(cleanup.c_str()) == 0 ? 0 : 1;
}
