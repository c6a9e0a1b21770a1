// The files of the configuration-server client in the writable folder: the
// cache of the last complete server answer ("ads.data") and the downloaded
// icons of the promoted games, whose file names come from the server and
// are therefore made safe here.
#pragma once
#include <string>
#include "eng/Engine.h"

class FileOperation {
public:
    // Replaces the cache with text, all or nothing: a crash or a full disk
    // mid-write leaves the previous cache. False (and a log line) on failure.
    static bool saveToFile(const std::string& text);
    // The cache if it can be read, else the default document among the
    // resources; null if neither can. Files above the body cap of a server
    // answer are not read.
    static eng::String* readFile();

    // Full path of the cache file.
    static std::string cachePath();

    // The icon file name for a promoted game: the game's name when it is a
    // plain file name, otherwise the name with every separator, '%', control
    // or non-ASCII byte, leading dot, dot after a dot and trailing dot (which
    // would meet the one of ".png") written as %XX, cut
    // to a bounded length with a hash of the whole name, then ".png". Two
    // different names never share a file (up to the hash for very long names).
    static std::string iconFileName(const std::string& gameName);
    // The writable folder followed by iconFileName(gameName).
    static std::string iconPath(const std::string& gameName);
};
