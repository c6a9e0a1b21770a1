// What the fuzz harnesses share: a headless engine started once per process
// and scratch files for parsers that read from disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace salon_fuzz {

// Starts the headless platform (768 x 1024) with the game's assets and a
// fresh writable directory, once per process. Log lines stay off stderr
// (millions of inputs would drown the fuzzer's own output) unless
// FUZZ_VERBOSE is set.
void startEngine();
// The writable directory of startEngine(), ending in '/'.
const std::string& writableDir();
// An empty directory under the writable directory, emptied again on every call.
std::string freshScratch();
bool writeBytes(const std::string& path, const uint8_t* data, size_t n);

// Reads the input front to back; past its end every read gives zero.
class Input {
public:
    Input(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    uint8_t byte() { return pos_ < n_ ? d_[pos_++] : 0; }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return v;
    }
    // Up to max bytes, ended early by a zero byte (which is consumed).
    std::string text(size_t max) {
        std::string s;
        while (pos_ < n_ && s.size() < max) {
            char c = static_cast<char>(d_[pos_++]);
            if (c == '\0') break;
            s.push_back(c);
        }
        return s;
    }
    size_t left() const { return n_ - pos_; }
    const uint8_t* rest() const { return d_ + pos_; }

private:
    const uint8_t* d_;
    size_t n_, pos_ = 0;
};

}  // namespace salon_fuzz
