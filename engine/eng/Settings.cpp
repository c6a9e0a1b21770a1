// The persistent key-value store over SQLite in the writable directory.
// Every set is its own committed transaction in WAL mode (synchronous
// NORMAL): a killed process keeps it, and the file can never be left
// half-written. flush() commits one marker row with synchronous FULL, whose
// sync of the log covers every commit before it, so everything written so
// far survives a power cut too, for the price of one fsync.
#include "eng/Settings.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <strings.h>

#include "eng/Files.h"
#include "eng/Log.h"

namespace eng {

namespace {

const char* const kStoreName = "settings.db";

struct Store {
    std::recursive_mutex mutex;
    sqlite3* db = nullptr;
    bool inMemory = false;
    std::string path;
    unsigned long version = 0;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    bool dirty = false;  // written since the last flush
    // The file cannot be written: its values were copied into memory.
    bool readOnly = false;
    bool writeFailureLogged = false;  // one line for a store that cannot be written, not one per write
    int transactionDepth = 0;
    bool transactionFailed = false;
    std::function<void(const std::string&)> writeObserver;
};

Store& store() {
    static Store* s = new Store();
    return *s;
}

bool exists(const std::string& p) {
    struct stat sb {};
    return lstat(p.c_str(), &sb) == 0;
}

void finalizeAll(Store& s) {
    s.dirty = false;
    s.readOnly = false;
    s.writeFailureLogged = false;
    for (sqlite3_stmt** st : {&s.get, &s.set, &s.del}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
    s.inMemory = false;
}

// Only a store that fails its integrity check, or is a database of another
// shape, is set aside. A store that cannot be opened for writing, or is
// read-only, holds the player's progress as well as any: it stays where it is.
bool failsIntegrity(int rc) {
    int base = rc & 0xFF;
    return base == SQLITE_CORRUPT || base == SQLITE_NOTADB || base == SQLITE_FORMAT;
}

bool isReadOnlyFailure(int rc) {
    int base = rc & 0xFF;
    return base == SQLITE_READONLY || base == SQLITE_PERM;
}

// Moves the store and its log files to "<file>.damaged-<unix time>" (with a
// counter if that name is taken), so nothing of the old data is lost.
void setAside(const std::string& path, const char* why) {
    std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(::time(nullptr)));
    std::string target = base;
    for (int k = 1; exists(target) || exists(target + "-wal") || exists(target + "-journal"); ++k)
        target = base + "." + std::to_string(k);
    if (exists(path)) {
        if (rename(path.c_str(), target.c_str()) != 0) {
            log("Settings: the store %s is damaged (%s) and cannot be moved aside: %s", path.c_str(), why,
                strerror(errno));
            return;
        }
        log("Settings: the store %s is damaged (%s); moved aside to %s, starting with defaults", path.c_str(), why,
            target.c_str());
    }
    for (const char* side : {"-wal", "-journal"})
        if (exists(path + side)) rename((path + side).c_str(), (target + side).c_str());
    unlink((path + "-shm").c_str());  // shared-memory index only; rebuilt from the log
}

int execSimple(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Read-only: does whatever the file holds under our table names have the
// shape we use? Checked before anything is written, so a database of some
// other kind is set aside exactly as it was found.
bool fitsOurTables(sqlite3* db, std::string& why) {
    struct Want {
        const char* table;
        const char* keyCol;
        const char* valueCol;
    };
    for (const Want& w : {Want{"settings", "key", "value"}, Want{"store_meta", "k", "v"}}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = ?1", -1, &st, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            return false;
        }
        sqlite3_bind_text(st, 1, w.table, -1, SQLITE_STATIC);
        std::string type;
        if (sqlite3_step(st) == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (type.empty()) continue;  // made on first open
        bool keyOk = false, valueOk = false;
        if (type == "table") {
            std::string sql = std::string("PRAGMA table_info(") + w.table + ")";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                    int pk = sqlite3_column_int(st, 5);
                    if (name && strcmp(name, w.keyCol) == 0 && pk == 1) keyOk = true;
                    if (name && strcmp(name, w.valueCol) == 0) valueOk = true;
                }
            }
            sqlite3_finalize(st);
        }
        if (!keyOk || !valueOk) {
            why = std::string("\"") + w.table + "\" is not a settings table";
            return false;
        }
    }
    return true;
}

// The integrity check and the shape of our tables, read-only. SQLITE_OK, or
// the code that says why not.
int checkStore(sqlite3* db, std::string& why) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const char* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (r && strcmp(r, "ok") == 0) {
                rc = SQLITE_OK;
            } else {
                why = r ? r : "check failed";
                // The first finding is enough for the log.
                if (why.rfind("***", 0) == 0 && why.find('\n') != std::string::npos)
                    why = why.substr(why.find('\n') + 1);
                why = why.substr(0, why.find('\n'));
                rc = SQLITE_CORRUPT;
            }
        }
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_OK && !fitsOurTables(db, why)) rc = SQLITE_FORMAT;
    if (rc != SQLITE_OK && why.empty()) why = sqlite3_errmsg(db);
    return rc;
}

constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS store_meta (k TEXT PRIMARY KEY NOT NULL, v) WITHOUT ROWID";

int prepareStatements(Store& s);

// A store that cannot be written: checked like any other, then copied into
// memory, so the run has the player's values and the file stays untouched.
int openReadOnlyCopy(Store& s, const std::string& path, std::string& why) {
    sqlite3* file = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = checkStore(file, why);
    if (isReadOnlyFailure(rc) || (rc & 0xFF) == SQLITE_CANTOPEN) {
        // On a read-only file system even reading a logged store needs a
        // file beside it that cannot be made; the file alone is read as it
        // stands (commits left in an unmerged log are not seen, and stay on disk).
        sqlite3_close_v2(file);
        file = nullptr;
        why.clear();
        std::string uri = "file:";
        for (char c : path) {
            if (c == '%' || c == '?' || c == '#') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                uri += hex;
            } else {
                uri += c;
            }
        }
        uri += "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) rc = checkStore(file, why);
    }
    if (rc == SQLITE_OK) rc = sqlite3_open_v2(":memory:", &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(s.db, "main", file, "main");
        if (!copy) {
            rc = sqlite3_errcode(s.db);
        } else {
            sqlite3_backup_step(copy, -1);
            rc = sqlite3_backup_finish(copy);
        }
        if (rc != SQLITE_OK) why = sqlite3_errmsg(s.db);
    }
    if (rc == SQLITE_OK) rc = execSimple(s.db, kCreateTables);
    if (rc == SQLITE_OK) rc = prepareStatements(s);
    if (rc != SQLITE_OK && why.empty()) why = file ? sqlite3_errmsg(file) : sqlite3_errstr(rc);
    sqlite3_close_v2(file);
    if (rc != SQLITE_OK) {
        finalizeAll(s);
        return rc;
    }
    s.inMemory = true;
    s.readOnly = true;
    return SQLITE_OK;
}

// Opens path and checks it before anything writes to it. Returns an SQLite
// result code; on failure the handle is closed. SQLITE_READONLY says the
// file is there but cannot be written.
int openChecked(Store& s, const std::string& path, std::string& why) {
    int rc =
        sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK && sqlite3_db_readonly(s.db, "main") == 1) {
        why = "it cannot be written";
        finalizeAll(s);
        return SQLITE_READONLY;
    }
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(s.db, 2000);
        rc = checkStore(s.db, why);
    }
    if (rc == SQLITE_OK) {
        rc = execSimple(s.db, "PRAGMA journal_mode=WAL");
        if (rc == SQLITE_OK) rc = execSimple(s.db, "PRAGMA synchronous=NORMAL");
        if (rc == SQLITE_OK) rc = execSimple(s.db, kCreateTables);
    }
    if (rc == SQLITE_OK) rc = prepareStatements(s);
    if (rc != SQLITE_OK) {
        if (why.empty()) why = s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc);
        finalizeAll(s);
    }
    return rc;
}

int prepareStatements(Store& s) {
    int rc = SQLITE_OK;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(s.db, "SELECT value FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &s.get, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(
            s.db,
            "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            -1, SQLITE_PREPARE_PERSISTENT, &s.set, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(s.db, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &s.del,
                                nullptr);
    return rc;
}

// The folder a file lies in, without the trailing '/'.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// SQLite opens a file read-only for reasons of its own too (a header that
// asks for a newer writer, byte 18 above 2): when the file and its folder
// can be written, such a store would stay read-only on every launch and
// lose every change for good. Its values move into a fresh store, and the
// old file is set aside.
bool canWriteFileAndFolder(const std::string& path) {
    return access(path.c_str(), W_OK) == 0 && access(folderOf(path).c_str(), W_OK) == 0;
}

int copyValuesInto(sqlite3* from, sqlite3* to) {
    int rc = execSimple(to, "BEGIN IMMEDIATE");
    for (const char* table : {"settings", "store_meta"}) {
        if (rc != SQLITE_OK) break;
        std::string select = std::string("SELECT * FROM ") + table;
        std::string insert = std::string("INSERT OR REPLACE INTO ") + table + " VALUES (?1, ?2)";
        sqlite3_stmt* rd = nullptr;
        sqlite3_stmt* wr = nullptr;
        rc = sqlite3_prepare_v2(from, select.c_str(), -1, &rd, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(to, insert.c_str(), -1, &wr, nullptr);
        while (rc == SQLITE_OK && sqlite3_step(rd) == SQLITE_ROW) {
            sqlite3_bind_value(wr, 1, sqlite3_column_value(rd, 0));
            sqlite3_bind_value(wr, 2, sqlite3_column_value(rd, 1));
            rc = sqlite3_step(wr) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(to);
            sqlite3_reset(wr);
        }
        sqlite3_finalize(rd);
        sqlite3_finalize(wr);
    }
    execSimple(to, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK");
    return rc;
}

void openStore(Store& s);

// Called with the values already read into memory (s.inMemory): sets the
// file aside and writes the values into a new store at the same path.
void replaceStuckStore(Store& s) {
    sqlite3* values = s.db;
    s.db = nullptr;
    for (sqlite3_stmt** st : {&s.get, &s.set, &s.del}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    s.inMemory = false;
    s.readOnly = false;
    setAside(s.path, "it opens read-only though it can be written");
    std::string why;
    int rc = openChecked(s, s.path, why);
    if (rc == SQLITE_OK) rc = copyValuesInto(values, s.db);
    sqlite3_close_v2(values);
    if (rc != SQLITE_OK)
        log("Settings: cannot copy the values into a new store %s: %s", s.path.c_str(),
            why.empty() ? sqlite3_errstr(rc) : why.c_str());
}

void openStore(Store& s) {
    finalizeAll(s);
    s.version = Files::instance()->writablePathVersion();
    s.path = Files::instance()->getWritablePath() + kStoreName;
    std::string why;
    int rc = openChecked(s, s.path, why);
    if (rc == SQLITE_READONLY && canWriteFileAndFolder(s.path)) {
        why.clear();
        if (openReadOnlyCopy(s, s.path, why) == SQLITE_OK) {
            replaceStuckStore(s);
            if (s.db) return;
        }
        why.clear();
        rc = openChecked(s, s.path, why);
    }
    if (rc == SQLITE_READONLY) {
        why.clear();
        rc = openReadOnlyCopy(s, s.path, why);
        if (rc == SQLITE_OK) {
            log("Settings: the store %s cannot be written; its values are read, and changes are kept for this run "
                "only",
                s.path.c_str());
            return;
        }
    }
    // Damaged, or a database of some other shape (the statements do not fit
    // its tables): kept aside, and the game starts on defaults.
    if (failsIntegrity(rc)) {
        setAside(s.path, why.c_str());
        why.clear();
        rc = openChecked(s, s.path, why);
    }
    if (rc != SQLITE_OK) {
        // Keep the game going on defaults; nothing will persist this run.
        log("Settings: cannot open the store %s (%s); values will not be kept", s.path.c_str(), why.c_str());
        why.clear();
        if (openChecked(s, ":memory:", why) == SQLITE_OK) s.inMemory = true;
    }
}

Store& ready() {
    Store& s = store();
    if (!s.db || s.version != Files::instance()->writablePathVersion()) openStore(s);
    return s;
}

// A statement that failed because the file was damaged under us: set the
// store aside, start afresh and let the caller retry once.
bool recoverFrom(Store& s, int rc) {
    if (s.inMemory || s.transactionDepth > 0 || !failsIntegrity(rc)) return false;
    std::string why = s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc);
    finalizeAll(s);
    setAside(s.path, why.c_str());
    openStore(s);
    return s.db != nullptr;
}

// Runs fn(value statement row) for key; false when the key is absent.
template <class F>
bool readValue(const std::string& key, F&& fn) {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ready();
        if (!s.get) return false;
        sqlite3_bind_text(s.get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(s.get);
        bool found = rc == SQLITE_ROW;
        if (found) fn(s.get);
        sqlite3_reset(s.get);
        sqlite3_clear_bindings(s.get);
        if (found || rc == SQLITE_DONE) return found;
        log("Settings: cannot read \"%s\": %s", key.c_str(), sqlite3_errstr(rc));
        if (!recoverFrom(s, rc)) return false;
    }
    return false;
}

// The store's file is gone (its folder was deleted while the game ran):
// SQLite would go on writing into the unlinked file, and every value would
// be lost when the process ends. What the open handle still holds is
// copied into a new file in the folder made again.
void restoreIfRemoved(Store& s) {
    if (!s.db || s.inMemory || s.transactionDepth > 0 || s.path.empty() || exists(s.path)) return;
    log("Settings: the store %s was removed while the game ran; its folder and file are made again", s.path.c_str());
    Files::instance()->getWritablePath();  // makes the folder again
    sqlite3* fresh = nullptr;
    int rc = sqlite3_open_v2(s.path.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(fresh, "main", s.db, "main");
        if (copy) {
            sqlite3_backup_step(copy, -1);
            rc = sqlite3_backup_finish(copy);
        } else {
            rc = sqlite3_errcode(fresh);
        }
    }
    if (rc != SQLITE_OK) log("Settings: cannot write the store %s again: %s", s.path.c_str(), sqlite3_errstr(rc));
    sqlite3_close_v2(fresh);
    if (rc == SQLITE_OK) openStore(s);
}

// A store that has become read-only under us would fail every write in the
// same way: one line says so.
void reportWriteFailure(Store& s, const std::string& key, int rc) {
    if (!isReadOnlyFailure(rc)) {
        log("Settings: cannot write \"%s\": %s", key.c_str(), sqlite3_errstr(rc));
        return;
    }
    if (s.writeFailureLogged) return;
    s.writeFailureLogged = true;
    log("Settings: cannot write \"%s\": %s; changes to the store %s are not kept (not logged again)", key.c_str(),
        sqlite3_errstr(rc), s.path.c_str());
}

template <class B>
void writeValue(const std::string& key, B&& bindValue) {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ready();
        if (attempt == 0) restoreIfRemoved(s);
        if (!s.set) return;
        sqlite3_bind_text(s.set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bindValue(s.set);
        int rc = sqlite3_step(s.set);
        sqlite3_reset(s.set);
        sqlite3_clear_bindings(s.set);
        if (rc == SQLITE_DONE) {
            s.dirty = true;
            if (s.writeObserver) s.writeObserver(key);
            return;
        }
        if (s.transactionDepth > 0) s.transactionFailed = true;
        reportWriteFailure(s, key, rc);
        if (!recoverFrom(s, rc)) return;
    }
}

bool textIsTrue(const char* t) {
    if (!t) return false;
    if (!strcasecmp(t, "true") || !strcasecmp(t, "yes")) return true;
    return strtol(t, nullptr, 10) != 0;
}

}  // namespace

SettingsStore* SettingsStore::instance() {
    static SettingsStore* s = new SettingsStore();
    return s;
}

bool SettingsStore::getBool(const std::string& key, bool def) {
    bool v = def;
    readValue(key, [&](sqlite3_stmt* st) {
        if (sqlite3_column_type(st, 0) == SQLITE_TEXT)
            v = textIsTrue(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else v = sqlite3_column_int64(st, 0) != 0;
    });
    return v;
}

int SettingsStore::getInteger(const std::string& key, int def) {
    int v = def;
    readValue(key, [&](sqlite3_stmt* st) {
        long long x;
        if (sqlite3_column_type(st, 0) == SQLITE_TEXT) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            x = t ? strtoll(t, nullptr, 10) : 0;
        } else {
            x = sqlite3_column_int64(st, 0);
        }
        v = x > INT_MAX ? INT_MAX : x < INT_MIN ? INT_MIN : static_cast<int>(x);
    });
    return v;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) {
    std::string v = def;
    readValue(key, [&](sqlite3_stmt* st) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        v.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    });
    return v;
}

void SettingsStore::setBool(const std::string& key, bool v) {
    writeValue(key, [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 2, v ? 1 : 0); });
}

void SettingsStore::setInteger(const std::string& key, int v) {
    writeValue(key, [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 2, v); });
}

void SettingsStore::setString(const std::string& key, const std::string& v) {
    writeValue(key, [&](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    });
}

bool SettingsStore::hasKey(const std::string& key) {
    return readValue(key, [](sqlite3_stmt*) {});
}

void SettingsStore::removeKey(const std::string& key) {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    ready();
    if (!s.del) return;
    sqlite3_bind_text(s.del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s.del);
    sqlite3_reset(s.del);
    sqlite3_clear_bindings(s.del);
    if (rc == SQLITE_DONE) {
        s.dirty = true;
        if (s.writeObserver) s.writeObserver(key);
        return;
    }
    if (s.transactionDepth > 0) s.transactionFailed = true;
    reportWriteFailure(s, key, rc);
}

bool SettingsStore::flush() {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    ready();
    restoreIfRemoved(s);
    if (!s.db || s.inMemory) return false;
    if (s.transactionDepth > 0) return true;  // the commit at the end makes it durable
    if (!s.dirty) return true;
    int rc = execSimple(s.db, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK)
        rc = execSimple(s.db,
                        "INSERT INTO store_meta (k, v) VALUES ('flushes', 1) ON CONFLICT(k) DO UPDATE SET v = v + 1");
    std::string err = rc == SQLITE_OK ? "" : sqlite3_errmsg(s.db);
    execSimple(s.db, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) {
        log("Settings: flush failed: %s", err.c_str());
        return false;
    }
    s.dirty = false;
    return true;
}

bool SettingsStore::writeTogether(const std::function<void()>& writes) {
    if (!writes) return true;
    Store& s = store();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    ready();
    if (s.transactionDepth > 0 || !s.db) {
        writes();
        return s.db && !s.transactionFailed;
    }
    // Synchronous FULL for the commit: it makes these writes, and every
    // one before them, durable at once.
    if (!s.inMemory) execSimple(s.db, "PRAGMA synchronous=FULL");
    int rc = execSimple(s.db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        // Writing them one by one is still better than losing them.
        log("Settings: cannot start a transaction: %s", sqlite3_errmsg(s.db));
        if (!s.inMemory) execSimple(s.db, "PRAGMA synchronous=NORMAL");
        writes();
        return false;
    }
    s.transactionDepth = 1;
    s.transactionFailed = false;
    writes();
    s.transactionDepth = 0;
    bool kept = !s.transactionFailed;
    if (kept && !s.inMemory)
        rc = execSimple(s.db,
                        "INSERT INTO store_meta (k, v) VALUES ('flushes', 1) ON CONFLICT(k) DO UPDATE SET v = v + 1");
    if (kept && rc == SQLITE_OK) rc = execSimple(s.db, "COMMIT");
    if (!kept || rc != SQLITE_OK) {
        if (kept) log("Settings: cannot commit values written together: %s", sqlite3_errmsg(s.db));
        else log("Settings: values written together were not all written; none of them is kept");
        execSimple(s.db, "ROLLBACK");
        kept = false;
    } else if (!s.inMemory) {
        s.dirty = false;
    }
    if (!s.inMemory) execSimple(s.db, "PRAGMA synchronous=NORMAL");
    s.transactionFailed = false;
    return kept && !s.inMemory;
}

void SettingsStore::reopen() {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    openStore(s);
}

void SettingsStore::close() {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    finalizeAll(s);
}

bool SettingsStore::isReadOnly() const {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.readOnly;
}

void SettingsStore::setWriteObserver(std::function<void(const std::string& key)> observer) {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.writeObserver = std::move(observer);
}

std::string SettingsStore::filePath() const {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.db && s.version == Files::instance()->writablePathVersion()) return s.path;
    return Files::instance()->getWritablePath() + kStoreName;
}

}  // namespace eng
