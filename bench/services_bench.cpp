// The engine services' costs: a settings write with and without the flush
// that makes it durable, the settings read at start-up (open, check, the
// game's keys), and one HTTP round trip on loopback (the tests' fault server
// answering a small document from its folder) including the dispatch to the
// main thread.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "FaultServer.h"
#include "eng/Files.h"
#include "eng/Http.h"
#include "eng/Log.h"
#include "eng/Settings.h"

namespace {

// A store on the real disk (not tmpfs), so the flush pays for its fsyncs.
std::string benchDir() {
    // The path is relative, so the folder lies on the disk of the directory the program is started
    // from, and that directory must stay current until main removes the folder.
    static std::string dir = [] {
        char tmpl[] = "./bench-services-XXXXXX";
        const char* d = mkdtemp(tmpl);
        return std::string(d ? d : ".") + "/";
    }();
    return dir;
}

// The same seven keys that BM_SettingsStartupRead stores before its loop. Keep the two in step, or
// part of the timing becomes lookups of absent keys.
const char* const kGameKeys[] = {"isAfterFirstSession",
                                 "GameSessionCount",
                                 "DLB_CCDefaults_Key_LastOpened",
                                 "DLB_CCDefaults_Key_UnlockIndex",
                                 "DLB_CCDefaults_Key_UnlockDelay",
                                 "DLB_CCDefaults_Key_RewardType",
                                 "VeltoPrivacyPolicy"};

void BM_SettingsWrite(benchmark::State& state) {
    eng::Files::instance()->setWritablePath(benchDir());
    auto* s = eng::SettingsStore::instance();
    int i = 0;
    // The number grows on every pass, so no write repeats the value before it.
    for (auto _ : state) s->setInteger("GameSessionCount", ++i);
    // Outside the loop, so the cost of the flush stays out of this figure and is measured by
    // BM_SettingsWriteAndFlush instead.
    s->flush();
}
BENCHMARK(BM_SettingsWrite);

void BM_SettingsWriteAndFlush(benchmark::State& state) {
    eng::Files::instance()->setWritablePath(benchDir());
    auto* s = eng::SettingsStore::instance();
    int i = 0;
    for (auto _ : state) {
        s->setInteger("GameSessionCount", ++i);
        if (!s->flush()) state.SkipWithError("flush failed");
    }
}
// Waiting for the disk uses little CPU time, so only wall time shows what the flush costs.
BENCHMARK(BM_SettingsWriteAndFlush)->UseRealTime();

void BM_SettingsStartupRead(benchmark::State& state) {
    eng::Files::instance()->setWritablePath(benchDir());
    auto* s = eng::SettingsStore::instance();
    s->setBool("isAfterFirstSession", true);
    s->setInteger("GameSessionCount", 12);
    s->setString("DLB_CCDefaults_Key_LastOpened", "1766476800123");
    s->setString("DLB_CCDefaults_Key_UnlockIndex", "3");
    s->setString("DLB_CCDefaults_Key_UnlockDelay", "1");
    s->setString("DLB_CCDefaults_Key_RewardType", "2");
    s->setBool("VeltoPrivacyPolicy", true);
    // The values must be on disk before the loop, because each pass starts by closing the store.
    s->flush();
    for (auto _ : state) {
        // Closing inside the loop makes the first getString() of the pass pay for opening the
        // store again; the other six read from the store it opened. The close itself is timed too.
        s->close();
        for (const char* k : kGameKeys) benchmark::DoNotOptimize(s->getString(k));
    }
}
BENCHMARK(BM_SettingsStartupRead)->UseRealTime();

void BM_HttpLoopbackRoundTrip(benchmark::State& state) {
    const std::string docs = benchDir() + "docs";
    mkdir(docs.c_str(), 0755);
    std::ofstream(docs + "/impl.json", std::ios::binary)
        << "{\"adPlacementPriorities\": [], \"crossPromo\": {\"games\": []}}";
    salon_test::FaultServer server;
    if (!server.start({"--root", docs, "--keep-alive"})) {
        state.SkipWithError(("no loopback server: " + server.error()).c_str());
        return;
    }
    auto* client = eng::HttpClient::instance();
    const std::string url = server.address() + "/doc/impl/rest/game/impl";
    for (auto _ : state) {
        bool done = false;
        auto* req = eng::HttpRequest::create();
        req->setUrl(url);
        req->setTag("gameImplementationAPI");
        req->setHeaders({"Authorization:token", "GIK:00000000-0000-4000-8000-000000000000"});
        // The callback holds a reference to done, a local of this pass, so it must have run before
        // the pass ends. The wait below sees to that by lasting until no request is pending.
        req->setResponseCallback(nullptr, [&](eng::HttpClient*, eng::HttpResponse* r) { done = r->isSucceed(); });
        client->send(req);
        // The wait is on the pending count and not on done, because a failed request leaves done
        // false and would keep such a loop going forever.
        while (client->pendingCount() > 0) {
            client->dispatchResponses();
            std::this_thread::yield();
        }
        if (!done) state.SkipWithError("request failed");
        eng::AutoreleasePool::instance().drain();
    }
    // The client and server serve all passes and are stopped once, after the loop, so neither
    // their start nor their shutdown is in the round trip's time.
    client->shutdown();
    server.stop();
}
BENCHMARK(BM_HttpLoopbackRoundTrip)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    eng::setLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The store is closed while its folder still exists; the removal comes after.
    eng::SettingsStore::instance()->close();
    std::string cleanup = "rm -rf '" + benchDir() + "'";
    return system(cleanup.c_str()) == 0 ? 0 : 1;
}
