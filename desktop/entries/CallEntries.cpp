// --call NAME: the testers' entries by name, and the game library's own
// exported salon_... entries, and nothing else of the process.
#include <dlfcn.h>
#include <cstring>
#include <string>
#include "desktop/entries/Entries.h"

namespace desktop {

Entry findCallEntry(const char* name) {
    static const struct {
        const char* name;
        Entry entry;
    } kTesters[] = {
        {"salon_show_parental_gate", salon_show_parental_gate},
        {"salon_show_privacy_policy", salon_show_privacy_policy},
        {"salon_server_fetch", salon_server_fetch},
    };
    if (!name) return nullptr;
    for (const auto& t : kTesters)
        if (std::strcmp(t.name, name) == 0) return t.entry;
    // The game's entries carry the prefix, and must be defined in the game
    // library itself, not in one it links (the C library's abort has no
    // business here).
    if (std::strncmp(name, "salon_", 6) != 0) return nullptr;
    void* symbol = dlsym(RTLD_DEFAULT, name);
    Dl_info info{};
    if (!symbol || !dladdr(symbol, &info) || !info.dli_fname) return nullptr;
    const std::string file = info.dli_fname;
    const std::string base = file.substr(file.rfind('/') + 1);
    if (base.rfind("libsalon", 0) != 0) return nullptr;
    return reinterpret_cast<Entry>(symbol);
}

}  // namespace desktop
