// Property lists (particle files): any bytes either parse into a tree within
// the nesting bound or fail with a "line N: why" message.
#include <cstdio>
#include <cstdlib>
#include <string>
#include "FuzzSupport.h"
#include "eng/Plist.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "plist: %s\n", what);
        std::abort();
    }
}

void walk(const eng::plist::Value& v, int depth) {
    using T = eng::plist::Value::Type;
    check(depth <= eng::plist::kMaxDepth + 1, "a tree deeper than the nesting bound");
    switch (v.type) {
    case T::Array:
        for (auto& item : v.items) walk(item, depth + 1);
        break;
    case T::Dict:
        for (auto& [key, value] : v.entries) {
            check(v.find(key) != nullptr, "a dict key that find() misses");
            walk(value, depth + 1);
        }
        break;
    case T::Bool: check(v.number == 0 || v.number == 1, "a flag other than 0 or 1"); break;
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string xml(reinterpret_cast<const char*>(data), size);
    eng::plist::Value root;
    std::string error;
    bool ok = eng::plist::parse(xml, root, &error);
    if (ok) {
        walk(root, 1);
    } else {
        check(error.rfind("line ", 0) == 0, "a failure without its line");
    }
    // Callers that do not want the message pass no string.
    eng::plist::Value again;
    check(eng::plist::parse(xml, again, nullptr) == ok, "a different answer without an error string");
    return 0;
}
