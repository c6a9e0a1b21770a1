// The persistent key-value store: bool, integer and text values by key.
// Crash-safe (SQLite in the writable directory); every set is visible at once
// to gets, and flush() makes everything written so far durable.
#pragma once
#include <functional>
#include <string>

namespace eng {

class SettingsStore {
public:
    static SettingsStore* instance();
    bool getBool(const std::string& key, bool def = false);
    int getInteger(const std::string& key, int def = 0);
    std::string getString(const std::string& key, const std::string& def = "");
    void setBool(const std::string& key, bool v);
    void setInteger(const std::string& key, int v);
    void setString(const std::string& key, const std::string& v);
    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);
    bool flush();
    // Values that change together are written together: writes (sets and
    // removals) run as one transaction, committed and made durable at its
    // end, so a process killed in between keeps all of them or none. Calls
    // nest; the outermost commits, and a flush inside waits for it. False
    // when the writes could not be kept.
    bool writeTogether(const std::function<void()>& writes);
    // Opens (or reopens) the store at Files' writable directory; done lazily
    // on first use. A store that fails its integrity check (or is a database
    // of another shape) is moved aside to "<file>.damaged-<time>" with a log
    // line and a fresh one is started. One that is intact but cannot be
    // written (a read-only file or file system) is read and kept as it is:
    // the run works on its values, and changes are not kept.
    void reopen();
    void close();
    std::string filePath() const;
    // True while the store is the read-only one described at reopen().
    bool isReadOnly() const;

    // Called with the key after each value is written (inside its
    // transaction, if any): lets a test stop a process exactly between two
    // writes. Not for the game.
    static void setWriteObserver(std::function<void(const std::string& key)> observer);
};

}  // namespace eng
