// File utilities: the asset root with its resource directory, the per-user
// writable directory, capped whole-file reads and atomic replacement.
#include "eng/Files.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "eng/AssetFile.h"
#include "eng/Log.h"

#ifdef __ANDROID__
// Paths relative to the package's assets folder.
#define SALON_ASSET_ROOT ""
// Assets are looked up and read through the packed-asset reader unless setPackedAssets() turns
// that off.
constexpr bool kPackedByDefault = true;
#else
constexpr bool kPackedByDefault = false;
#endif
#ifndef SALON_ASSET_ROOT
#define SALON_ASSET_ROOT "assets"
#endif

namespace eng {

namespace {

const char* const kAppDirName = "princess-salon";

// The state behind the Files methods, which keep nothing in the object itself.
struct FilesState {
    std::string assetRoot;
    std::string resourceDir;
    std::string writable;  // "" until chosen or first asked for
    // Goes up when setWritablePath() changes the folder, not when the default is filled in on
    // first use.
    unsigned long writableVersion = 0;
    // Starts at a value that differs from version 0, so that the first folder gets its sweep as
    // well.
    unsigned long sweptVersion = ~0ul;  // the writable folder last cleared of leftovers
    bool popupNotify = true;
    bool packed = kPackedByDefault;
};

// Built on first use and never destroyed, so it can still be used while static objects are torn
// down. A non-empty environment variable overrides the built-in root.
FilesState& st() {
    static FilesState* s = [] {
        auto* f = new FilesState();
        const char* env = getenv("GAME_ASSET_ROOT");
        f->assetRoot = (env && *env) ? env : SALON_ASSET_ROOT;
        if (!f->assetRoot.empty() && f->assetRoot.back() != '/') f->assetRoot += '/';
        return f;
    }();
    return *s;
}

std::string withSlash(std::string d) {
    // An empty string stays empty: a slash added to it would name the root of the file system.
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

// False when the relative path, read component by component, steps above
// the directory it is appended to.
bool staysInside(const std::string& rel) {
    // Depth below the starting directory. "a/../b" goes 1, 0, 1 and passes; "a/../../b" goes 1, 0,
    // -1 and is refused at once, whatever follows. Empty parts and "." do not count. The test
    // reads the text alone and does not resolve symbolic links.
    int depth = 0;
    size_t i = 0;
    while (i <= rel.size()) {
        size_t j = rel.find('/', i);
        if (j == std::string::npos) j = rel.size();
        std::string part = rel.substr(i, j - i);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        i = j + 1;
    }
    return true;
}

bool isRegularFile(const std::string& p) {
    struct stat sb {};
    return stat(p.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

bool pathExists(const std::string& p) {
    struct stat sb {};
    return stat(p.c_str(), &sb) == 0;
}

// mkdir -p; the directories made are private to the user, as per-user
// data directories should be.
bool makeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat existing {};
    // A directory that is already there needs no mkdir on its parents, which the user may not be
    // allowed to write to.
    if (stat(dir.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return true;
    std::string cur;
    size_t i = 0;
    if (dir[0] == '/') {
        cur = "/";
        i = 1;
    }
    while (i <= dir.size()) {
        size_t j = dir.find('/', i);
        if (j == std::string::npos) j = dir.size();
        std::string part = dir.substr(i, j - i);
        if (!part.empty()) {
            cur += part;
            // EEXIST is the normal case for the upper directories, and also covers another process
            // making the same one in between.
            if (mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
            cur += '/';
        }
        i = j + 1;
    }
    // EEXIST is reported for a plain file of that name too, so the end result is checked to be a
    // directory.
    struct stat sb {};
    return stat(dir.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

// Tries the data directory variable, then HOME, then the user's entry in the password database,
// then /tmp. With HOME=/home/u the result lies below /home/u/.local/share/ and ends in a slash.
std::string defaultWritableDir() {
    const char* xdg = getenv("XDG_DATA_HOME");
    // Relative values are invalid for this variable and are ignored.
    if (xdg && xdg[0] == '/') return withSlash(xdg) + kAppDirName + "/";
    const char* home = getenv("HOME");
    std::string h = (home && home[0] == '/') ? home : "";
    if (h.empty()) {
        if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    }
    if (h.empty()) h = "/tmp";
    return withSlash(h) + ".local/share/" + kAppDirName + "/";
}

// The path to open for a relative or absolute name: "" when it is refused
// or found nowhere. *packed: it is to be read through the packed-asset reader.
std::string locate(const std::string& path, bool* packed = nullptr) {
    if (packed) *packed = false;
    if (path.empty()) return "";
    // Absolute paths bypass the asset root and the packed reader, even when packed assets are on.
    if (path[0] == '/') return pathExists(path) ? path : "";
    if (!staysInside(path)) {
        log("Files: refused path that climbs out of the asset root: %s", path.c_str());
        return "";
    }
    FilesState& s = st();
    auto found = [&](const std::string& p) { return s.packed ? assetfile::exists(p) : pathExists(p); };
    std::string p;
    // The resource directory wins over the root: with root "assets/" and resource directory "hd/",
    // "a.png" is looked for as "assets/hd/a.png" and then as "assets/a.png".
    if (!s.resourceDir.empty() && found(s.assetRoot + s.resourceDir + path)) p = s.assetRoot + s.resourceDir + path;
    else if (found(s.assetRoot + path)) p = s.assetRoot + path;
    if (packed) *packed = !p.empty() && s.packed;
    return p;
}

bool readAll(const std::string& resolved, const std::string& asked, std::vector<unsigned char>& out) {
    int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat sb {};
    // Checks the opened descriptor, not the path, so the answer holds for the very file that is
    // read.
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(sb.st_size) > Files::kMaxFileBytes) {
        log("Files: %s is larger than %zu bytes; not read", asked.c_str(), Files::kMaxFileBytes);
        close(fd);
        return false;
    }
    out.clear();
    // The size is just a hint that saves regrowing; the loop reads until end of file.
    out.reserve(static_cast<size_t>(sb.st_size));
    unsigned char buf[65536];
    for (;;) {
        ssize_t r = read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            // What was read so far stays in out; getFileData() clears it on failure.
            close(fd);
            return false;
        }
        if (r == 0) break;
        // The file may grow while it is read; the cap holds regardless.
        if (out.size() + static_cast<size_t>(r) > Files::kMaxFileBytes) {
            log("Files: %s is larger than %zu bytes; not read", asked.c_str(), Files::kMaxFileBytes);
            close(fd);
            out.clear();
            return false;
        }
        out.insert(out.end(), buf, buf + r);
    }
    close(fd);
    return true;
}

// write() may take fewer bytes than offered, so the loop goes on from where it stopped. A result
// of 0 counts as failure, as it could otherwise repeat forever.
bool writeAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Gives each write in this process its own temporary name, so two writes of the same file do not
// share one.
std::atomic<unsigned> g_tempCounter{0};

// The process id in a temporary file's name "NAME.tmp-PID-N", or 0.
pid_t temporaryOwner(const std::string& name) {
    // For "save.dat.tmp-123-4" the marker is at 8, the process id starts at 13 and the dash is at
    // 16, which gives 123. A name with nothing before the marker, a missing number or another
    // character among the digits gives 0, so unrelated files are left alone.
    size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return 0;
    size_t dash = name.find('-', at + 5);
    if (dash == std::string::npos || dash == at + 5 || dash + 1 >= name.size()) return 0;
    for (size_t i = at + 5; i < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9')) return 0;
    long long pid = std::atoll(name.substr(at + 5, dash - at - 5).c_str());
    // Must stay positive: kill() takes 0 and negative numbers as process groups.
    return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

// A write killed between its temporary file and the rename leaves the file
// (up to a whole cache body) for good: at start, the leftovers of processes
// that are gone are removed from the writable folder and the folders in it.
// A process that is still running keeps its own.
size_t sweepTemporaries(const std::string& dir, int depth) {
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    size_t removed = 0;
    // Subfolders are visited after closedir(), so the recursion holds one directory stream open at
    // a time.
    std::vector<std::string> folders;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = dir + name;
        struct stat sb {};
        // lstat, so a symbolic link is not followed: a linked folder is not entered, and a link is
        // not taken for a temporary file.
        if (lstat(path.c_str(), &sb) != 0) continue;
        if (S_ISDIR(sb.st_mode)) {
            if (depth > 0) folders.push_back(path + "/");
            continue;
        }
        pid_t owner = S_ISREG(sb.st_mode) ? temporaryOwner(name) : 0;
        // Files with this process's own id may belong to a write in progress.
        if (owner == 0 || owner == getpid()) continue;
        // Signal 0 sends nothing and just asks whether the process exists. Only ESRCH means it is
        // gone; EPERM means it runs under another user, so its file stays.
        if (kill(owner, 0) == 0 || errno != ESRCH) continue;
        if (unlink(path.c_str()) == 0) ++removed;
    }
    closedir(d);
    for (const std::string& f : folders) removed += sweepTemporaries(f, depth - 1);
    return removed;
}

void sweepOnce(FilesState& s) {
    if (s.sweptVersion == s.writableVersion) return;
    // Marked before the sweep, so a folder that cannot be opened is not tried again on later
    // calls. Depth 1 covers the folder and its direct subfolders.
    s.sweptVersion = s.writableVersion;
    size_t n = sweepTemporaries(s.writable, 1);
    if (n > 0) log("Files: removed %zu temporary files left by interrupted writes in %s", n, s.writable.c_str());
}

}  // namespace

Files* Files::instance() {
    static Files* f = new Files();
    // Settles the asset root from the environment now, not at the first file access.
    st();
    return f;
}

void Files::setAssetRoot(const std::string& dir) { st().assetRoot = withSlash(dir); }

const std::string& Files::getAssetRoot() const { return st().assetRoot; }

void Files::setResourceDirectory(const std::string& dir) {
    std::string d = dir;
    while (!d.empty() && d[0] == '/') d.erase(0, 1);  // always under the root
    st().resourceDir = withSlash(d);
}

const std::string& Files::getResourceDirectory() const { return st().resourceDir; }

void Files::setPackedAssets(bool on) { st().packed = on; }
bool Files::isPackedAssets() const { return st().packed; }

std::string Files::fullPathForFilename(const std::string& path) const {
    if (path.empty()) return "";
    // Checked here although locate() does it too: locate() returns "" both for a refused path and
    // for one not found, and the two need different answers. A refused path gives "", a missing
    // one comes back unchanged.
    if (path[0] != '/' && !staysInside(path)) {
        log("Files: refused path that climbs out of the asset root: %s", path.c_str());
        return "";
    }
    std::string p = locate(path);
    return p.empty() ? path : p;
}

std::string Files::getWritablePath() const {
    FilesState& s = st();
    if (s.writable.empty()) s.writable = defaultWritableDir();
    // Done on every call, so a folder deleted meanwhile is made again. The path is returned even
    // if that fails.
    if (!makeDirs(s.writable)) log("Files: cannot create the writable directory %s", s.writable.c_str());
    else sweepOnce(s);
    return s.writable;
}

void Files::setWritablePath(const std::string& dir) {
    FilesState& s = st();
    std::string d = dir.empty() ? defaultWritableDir() : withSlash(dir);
    // A relative folder is taken from where the game was started, once: a
    // relative path would otherwise be looked up among the assets.
    if (d[0] != '/') {
        char cwd[4096];
        while (d.rfind("./", 0) == 0 && d.size() > 2) d.erase(0, 2);
        // Started in /g, "./saves" becomes "/g/saves/" and "./" becomes "/g/".
        if (getcwd(cwd, sizeof cwd)) d = withSlash(cwd) + (d == "./" ? "" : d);
        else log("Files: cannot tell the current folder (%s); %s stays relative", strerror(errno), d.c_str());
    }
    // Setting the same folder again leaves the version alone, so code that compares versions sees
    // no change.
    if (d == s.writable) return;
    s.writable = d;
    // Must come before sweepOnce(), which skips a version it has already swept.
    ++s.writableVersion;
    if (!makeDirs(d)) log("Files: cannot create the writable directory %s", d.c_str());
    else sweepOnce(s);
}

unsigned long Files::writablePathVersion() const { return st().writableVersion; }

bool Files::isFileExist(const std::string& path) const {
    bool packed = false;
    std::string p = locate(path, &packed);
    // On disk locate() also finds directories, hence the extra test; a packed path has already
    // been confirmed by the reader.
    return !p.empty() && (packed || isRegularFile(p));
}

// An empty result can mean an empty file or a failure; *ok tells them apart.
std::vector<unsigned char> Files::getFileData(const std::string& path, bool* ok) const {
    std::vector<unsigned char> data;
    bool packed = false;
    std::string p = locate(path, &packed);
    bool good = false;
    if (packed) {
        std::string why;
        good = assetfile::read(p, data, kMaxFileBytes, why);
        if (!good && !why.empty()) log("Files: cannot read packed asset %s: %s", path.c_str(), why.c_str());
    } else {
        good = !p.empty() && readAll(p, path, data);
    }
    if (!good) {
        data.clear();
        // The switch silences just this message; those on size, refused paths and packed assets
        // are logged regardless.
        if (st().popupNotify && !path.empty()) log("Files: cannot read file %s", path.c_str());
    }
    if (ok) *ok = good;
    return data;
}

std::string Files::getStringFromFile(const std::string& path, bool* ok) const {
    bool good = false;
    std::vector<unsigned char> d = getFileData(path, &good);
    if (ok) *ok = good;
    // Built from the byte range, so zero bytes inside the file are kept.
    return std::string(d.begin(), d.end());
}

// Writes a temporary file beside the target, syncs it, then renames it over the target. Readers
// see the old content or the new, never a part. The temporary must stay in the same directory,
// since rename() does not work across file systems.
bool Files::writeFile(const std::string& absolutePath, const void* data, size_t n) const {
    if (absolutePath.empty() || absolutePath.back() == '/' || (!data && n > 0)) return false;
    std::string dir = ".";
    size_t slash = absolutePath.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
    if (slash != std::string::npos) dir = slash == 0 ? "/" : absolutePath.substr(0, slash);
    std::string tmp = absolutePath + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(g_tempCounter++);
    // O_EXCL makes an existing file of that name an error, so it is not overwritten.
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // The writable folder deleted while the game runs is made again, once
    // noticed: its files are the player's and the game's caches.
    const std::string& writable = st().writable;
    // Applies when the writable folder itself is gone and the target lies inside it. A missing
    // subfolder of an existing writable folder is an error, not created here.
    if (fd < 0 && errno == ENOENT && !writable.empty() && absolutePath.rfind(writable, 0) == 0 &&
        !pathExists(writable)) {
        log("Files: the writable folder %s was removed while the game ran; made again", writable.c_str());
        if (makeDirs(dir)) fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        log("Files: cannot write %s: %s", absolutePath.c_str(), strerror(errno));
        return false;
    }
    // Synced before the rename, so that after a crash the final name does not point at data that
    // never reached the disk.
    bool good = writeAll(fd, static_cast<const unsigned char*>(data), n) && fsync(fd) == 0;
    // close() stands first so that it runs even when the write failed; its own error also counts,
    // as it can report a late write failure.
    good = (close(fd) == 0) && good;
    if (good && rename(tmp.c_str(), absolutePath.c_str()) != 0) good = false;
    if (!good) {
        log("Files: cannot write %s: %s", absolutePath.c_str(), strerror(errno));
        unlink(tmp.c_str());
        return false;
    }
    // The rename itself is durable only once the directory is synced.
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported: the new file is already in place under its name.
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

bool Files::removeFile(const std::string& absolutePath) const {
    // unlink() does not remove directories, and a file that is not there gives false.
    return !absolutePath.empty() && unlink(absolutePath.c_str()) == 0;
}

bool Files::listDirectory(const std::string& absolutePath, std::vector<Entry>& out) const {
    out.clear();
    if (absolutePath.empty()) return false;
    DIR* d = opendir(absolutePath.c_str());
    if (!d) return false;
    const std::string base = withSlash(absolutePath);
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        // Follows links, so a link is listed with its target's type and size. Entries that
        // vanished meanwhile and links that lead nowhere are left out.
        if (stat((base + name).c_str(), &info) != 0) continue;
        Entry entry;
        entry.name = std::move(name);
        entry.isDirectory = S_ISDIR(info.st_mode);
        entry.size = static_cast<long long>(info.st_size);
        entry.modifiedSeconds = static_cast<long long>(info.st_mtime);
        out.push_back(std::move(entry));
    }
    closedir(d);
    // readdir() promises no order; sorting by name makes the listing repeatable.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
}

bool Files::isDirectory(const std::string& absolutePath) const {
    struct stat info {};
    return !absolutePath.empty() && stat(absolutePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Files::pathExists(const std::string& absolutePath) const {
    // lstat, unlike the helper of the same name above: a link that leads nowhere counts as
    // present. Inside the methods of Files this version is the one called.
    struct stat info {};
    return !absolutePath.empty() && lstat(absolutePath.c_str(), &info) == 0;
}

bool Files::createDirectory(const std::string& absolutePath) const { return makeDirs(absolutePath); }

void Files::setPopupNotify(bool on) { st().popupNotify = on; }

bool Files::isPopupNotify() const { return st().popupNotify; }

}  // namespace eng
