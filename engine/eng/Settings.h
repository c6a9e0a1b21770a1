// The persistent key-value store: bool, integer and text values by key.
// Crash-safe (SQLite in the writable directory); every set is visible at once
// to gets, and flush() makes everything written so far durable.
#pragma once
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
    // Opens (or reopens) the store at Files' writable directory; done lazily
    // on first use. A damaged store is moved aside to "<file>.damaged-<time>"
    // with a log line and a fresh one is started.
    void reopen();
    void close();
    std::string filePath() const;
};

}  // namespace eng
