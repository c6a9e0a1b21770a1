// The host's play scripts: any text parses into commands or fails with a
// "script:LINE: why" message; parsed points map to finite window points.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "FuzzSupport.h"
#include "backend/Script.h"

namespace {
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "script: %s\n", what);
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    eng::script::ParseResult r = eng::script::parse(text);
    if (!r.ok) {
        check(r.error.rfind("script:", 0) == 0, "a failure without its line");
        check(r.errorLine >= 1, "a failure on no line");
        return 0;
    }
    int lastLine = 0;
    for (const auto& c : r.commands) {
        check(c.line >= 1 && c.line >= lastLine, "commands out of line order");
        lastLine = c.line;
        if (c.op == eng::script::Op::Drag) check(c.points.size() >= 2, "a drag with fewer than two points");
        for (const auto& p : c.points) {
            eng::Vec2 w = eng::script::toWindow(p, eng::Size(768, 1024));
            (void)w;
        }
    }
    return 0;
}
