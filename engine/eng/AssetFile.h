// Reading the app's packed assets through the platform's own file reader
// (SDL's, engine/backend/SdlAssetFile.cpp), which on a phone opens the
// files inside the installed package. Files uses it for lookups under the
// asset root when the assets are packed (always on a phone).
#pragma once
#include <string>
#include <vector>

namespace eng::assetfile {

// The file can be opened for reading.
bool exists(const std::string& path);
// Its whole content; false (with the reason in error) when it cannot be
// opened or read, or holds more than cap bytes.
bool read(const std::string& path, std::vector<unsigned char>& out, size_t cap, std::string& error);

}  // namespace eng::assetfile
