// The settings store opening a file it finds on disk: whatever the file (and
// its write-ahead log) holds, the store opens it, sets it aside, or (a file
// that truly cannot be written) reads it for the run and leaves it as it
// was; a value written and flushed on disk is there again after a reopen.
//
// Input: one flag byte; with bit 0 set, four bytes give where the rest splits
// into the store file and its log, else all of the rest is the store file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "FuzzSupport.h"
#include "eng/Log.h"
#include "eng/Settings.h"

namespace {
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "settings: %s\n", what);
        std::abort();
    }
}

// The store and everything set aside next to it from earlier inputs.
void clearStoreFiles(const std::string& dir) {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind("settings.db", 0) == 0) std::filesystem::remove(e.path(), ec);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = salon_fuzz::writableDir();
    // A store that cannot be opened on disk runs in memory and says so; only
    // a store that did not say so must keep what was flushed.
    static bool inMemory = false, readForTheRun = false;
    static bool sink = [] {
        eng::addLogSink([](const std::string& l) {
            if (l.find("values will not be kept") != std::string::npos) inMemory = true;
            if (l.find("changes are kept for this run only") != std::string::npos) readForTheRun = true;
        });
        return true;
    }();
    (void)sink;
    inMemory = readForTheRun = false;
    eng::SettingsStore* s = eng::SettingsStore::instance();
    s->close();
    clearStoreFiles(dir);

    salon_fuzz::Input in(data, size);
    uint8_t flags = in.byte();
    size_t dbSize = in.left();
    if (flags & 1) {
        size_t split = in.u32();  // read before left() is asked
        dbSize = std::min(split, in.left());
    }
    const uint8_t* rest = in.rest();
    std::string path = s->filePath();
    check(salon_fuzz::writeBytes(path, rest, dbSize), "cannot write the store file");
    if (flags & 1)
        check(salon_fuzz::writeBytes(path + "-wal", rest + dbSize, in.left() - dbSize), "cannot write the log");

    s->reopen();
    // Whatever the damaged file held, reading it must not fault.
    s->getBool("soundOn", true);
    s->getInteger("coins", 0);
    s->getString("lastBonusDay", "");
    s->hasKey("tutorialShown");

    s->setString("fuzz.text", "kept");
    s->setInteger("fuzz.number", 1234);
    s->removeKey("coins");
    bool flushed = s->flush();
    if (inMemory) {
        s->close();
        return 0;
    }
    if (readForTheRun) {
        // Only a file the process may not write is read for the run; one
        // whose header alone says read-only must have been replaced.
        check(!flushed, "a store read for the run claimed a flush");
        check(access(path.c_str(), W_OK) != 0, "a writable store was kept read-only");
        s->close();
        return 0;
    }
    check(flushed, "flush failed on a store it opened");
    s->close();
    s->reopen();
    check(!inMemory, "a store that was kept on disk could not be opened again");
    check(s->getString("fuzz.text") == "kept", "a flushed text was lost over a reopen");
    check(s->getInteger("fuzz.number") == 1234, "a flushed number was lost over a reopen");
    check(!s->hasKey("coins"), "a removed key came back");
    s->close();
    return 0;
}
