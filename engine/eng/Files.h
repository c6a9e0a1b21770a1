// File utilities: resource lookup, the writable directory, whole-file reads.
#pragma once
#include <string>
#include <vector>

namespace eng {

class Files {
public:
    static Files* instance();

    // Where the assets live (default: the build's asset folder, or
    // $GAME_ASSET_ROOT). Resource directory: a folder under the root tried
    // first ("Images").
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const;
    void setResourceDirectory(const std::string& dir);
    // Packed assets: lookups and reads under the asset root go through the
    // platform's file reader (eng/AssetFile.h) instead of the file system,
    // as they must inside a phone's package (always so on a phone, where
    // the asset root is ""). A desktop can switch it on to run that path.
    void setPackedAssets(bool on);
    bool isPackedAssets() const;
    const std::string& getResourceDirectory() const;
    // Absolute paths pass through; otherwise root/resdir/path, then
    // root/path. The path itself (unchanged) if neither exists. Paths that
    // climb out of the root ("..") are refused (logged, "").
    std::string fullPathForFilename(const std::string& path) const;

    // The per-user writable directory, ending with '/', created if missing
    // (default: $XDG_DATA_HOME/<app>/ or ~/.local/share/<app>/).
    std::string getWritablePath() const;
    // A relative dir is taken from the current folder; "" is the default.
    void setWritablePath(const std::string& dir);

    bool isFileExist(const std::string& path) const;  // resolved like fullPathForFilename
    // Whole-file read; ok false (and, with the notice on, a log line) if missing.
    std::vector<unsigned char> getFileData(const std::string& path, bool* ok = nullptr) const;
    std::string getStringFromFile(const std::string& path, bool* ok = nullptr) const;
    // Atomic replace (write temp, fsync, rename). false on failure.
    bool writeFile(const std::string& absolutePath, const void* data, size_t n) const;
    bool removeFile(const std::string& absolutePath) const;

    // What a folder holds ("." and ".." left out), sorted by name.
    struct Entry {
        std::string name;
        bool isDirectory = false;
        long long size = 0;
        long long modifiedSeconds = 0;  // since the Unix epoch
    };
    // false (out empty) when the path is not a folder or cannot be read.
    bool listDirectory(const std::string& absolutePath, std::vector<Entry>& out) const;
    bool isDirectory(const std::string& absolutePath) const;
    // Anything at all is there (a file, a folder, a link, even a broken one).
    bool pathExists(const std::string& absolutePath) const;
    // The folder and any missing parents; true if it exists as a folder.
    bool createDirectory(const std::string& absolutePath) const;
    void setPopupNotify(bool on);  // the notice about missing files
    bool isPopupNotify() const;

    // Whole-file reads refuse anything larger (a sanity cap, not a quota).
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    // Changes whenever the writable directory is set, so holders of files
    // inside it (the settings store) can notice and reopen.
    unsigned long writablePathVersion() const;
};

}  // namespace eng
