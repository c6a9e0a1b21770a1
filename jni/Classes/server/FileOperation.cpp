#include "server/FileOperation.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

namespace {

const char* const kCacheName = "ads.data";
const char* const kDefaultDocument = "SampleJson.txt";

// Far below any file system's limit on a name (255 bytes), with room for
// the hash and ".png".
constexpr size_t kMaxNameBytes = 160;

bool tooLarge(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_size) > eng::HttpClient::kMaxBodyBytes;
}

uint64_t fnv1a(const std::string& s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string FileOperation::cachePath() { return eng::Files::instance()->getWritablePath() + kCacheName; }

bool FileOperation::saveToFile(const std::string& text) {
    std::string path = cachePath();
    if (!eng::Files::instance()->writeFile(path, text.data(), text.size())) {
        eng::log("can not create file %s", path.c_str());
        return false;
    }
    return true;
}

eng::String* FileOperation::readFile() {
    eng::Files* files = eng::Files::instance();
    files->setPopupNotify(false);
    std::string path = cachePath();
    bool ok = false;
    if (files->isFileExist(path)) {
        if (tooLarge(path)) {
            eng::log("SDK::the cache %s is larger than a server answer can be; it is not read", path.c_str());
        } else {
            std::string text = files->getStringFromFile(path, &ok);
            if (ok) return eng::String::create(text);
        }
    }
    std::string fallback = files->fullPathForFilename(kDefaultDocument);
    if (fallback.empty() || tooLarge(fallback)) return nullptr;
    std::string text = files->getStringFromFile(fallback, &ok);
    if (!ok) return nullptr;
    return eng::String::create(text);
}

std::string FileOperation::iconFileName(const std::string& gameName) {
    std::string out;
    // "%00" decodes to a name no game can have, so it collides with none.
    if (gameName.empty()) out = "%00";
    for (size_t i = 0; i < gameName.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(gameName[i]);
        bool unsafe = c < 0x20 || c >= 0x7f || c == '/' || c == '\\' || c == '%' ||
                      (c == '.' && (i == 0 || gameName[i - 1] == '.' || i + 1 == gameName.size()));
        if (unsafe) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (out.size() > kMaxNameBytes) {
        // "%~" is no escape, so a cut name never equals an uncut one; two
        // cut names differ by the hash of the whole name.
        size_t keep = kMaxNameBytes - 18;
        // Never cut an escape in half.
        if (keep >= 1 && out[keep - 1] == '%') keep -= 1;
        else if (keep >= 2 && out[keep - 2] == '%') keep -= 2;
        char hash[19];
        std::snprintf(hash, sizeof hash, "%%~%016llx", static_cast<unsigned long long>(fnv1a(gameName)));
        out = out.substr(0, keep) + hash;
    }
    return out + ".png";
}

std::string FileOperation::iconPath(const std::string& gameName) {
    return eng::Files::instance()->getWritablePath() + iconFileName(gameName);
}
