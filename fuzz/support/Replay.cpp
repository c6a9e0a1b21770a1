// Stand-in for libFuzzer's main in normal builds: feeds every file named on
// the command line (directories: every file below them, in name order) to
// the harness once. Fails when nothing was found, so a lost corpus shows.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// libFuzzer stops at any single allocation above its memory limit; the
// replay does the same, so an input that once made a decoder ask for
// gigabytes fails here even where the machine would have granted them.
// (Sanitizer builds bring their own allocator and keep it.)
#if defined(__SANITIZE_ADDRESS__)
#define SALON_REPLAY_MALLOC_LIMIT 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SALON_REPLAY_MALLOC_LIMIT 0
#endif
#endif
#ifndef SALON_REPLAY_MALLOC_LIMIT
#define SALON_REPLAY_MALLOC_LIMIT 1
#include <cstdlib>
// glibc's own allocator under these names; NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}
// NOLINTEND(bugprone-reserved-identifier)
namespace {
constexpr size_t kMallocLimit = size_t(1) << 30;
void tooLarge(size_t n) {
    // No stdio here: it may allocate.
    static const char msg[] = "replay: a single allocation above 1 GB\n";
    (void)!write(2, msg, sizeof msg - 1);
    (void)n;
    std::abort();
}
}  // namespace
extern "C" void* malloc(size_t n) {
    if (n > kMallocLimit) tooLarge(n);
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t k, size_t n) {
    if (n && k > kMallocLimit / n) tooLarge(k * n);
    return __libc_calloc(k, n);
}
extern "C" void* realloc(void* p, size_t n) {
    if (n > kMallocLimit) tooLarge(n);
    return __libc_realloc(p, n);
}
#endif

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        fs::path p(argv[i]);
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (auto& e : fs::recursive_directory_iterator(p, ec))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (fs::is_regular_file(p, ec)) {
            files.push_back(p);
        } else {
            std::fprintf(stderr, "replay: %s: no such file or directory\n", argv[i]);
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A heap block of exactly the input's size, so a read past its end
        // shows under a memory checker as it does under libFuzzer.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() ? bytes.size() : 1]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        LLVMFuzzerTestOneInput(exact.get(), bytes.size());
    }
    std::printf("replay: %zu inputs ran\n", files.size());
    return 0;
}
