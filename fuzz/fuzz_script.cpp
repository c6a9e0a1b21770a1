// The host's play scripts: any text parses into commands or fails with a
// "script:LINE: why" message; a parsed script then plays for a few seconds
// of headless frames against an empty scene without a fault.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "FuzzSupport.h"
#include "desktop/Script.h"
#include "eng/Engine.h"
#include "eng/Platform.h"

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
    desktop::script::ParseResult r = desktop::script::parse(text);
    if (!r.ok) {
        check(r.error.rfind("script:", 0) == 0, "a failure without its line");
        check(r.errorLine >= 1, "a failure on no line");
        return 0;
    }
    std::vector<desktop::script::Command> playable;
    int lastLine = 0;
    for (const auto& c : r.commands) {
        check(c.line >= 1 && c.line >= lastLine, "commands out of line order");
        lastLine = c.line;
        if (c.op == desktop::script::Op::Drag) check(c.points.size() >= 2, "a drag with fewer than two points");
        for (const auto& p : c.points) {
            eng::Vec2 w = desktop::script::toWindow(p, eng::Size(768, 1024));
            check(std::isfinite(w.x) && std::isfinite(w.y), "a point off every window");
        }
        // Files named by screenshots, the end of the director and clock
        // offsets would outlive this input; the rest plays.
        using Op = desktop::script::Op;
        if (c.op != Op::Screenshot && c.op != Op::Quit && c.op != Op::Clock) playable.push_back(c);
    }

    salon_fuzz::startEngine();
    static bool scene = [] {
        eng::Director::instance()->runWithScene(eng::Scene::create());
        eng::Platform::runFrames(1);
        return true;
    }();
    (void)scene;
    desktop::script::Runner runner(std::move(playable), true);
    for (int frame = 0; frame < 240 && !runner.done(); ++frame) {
        runner.beforeFrame();
        eng::Platform::frame();
    }
    // What the script left held or hidden is put back for the next input.
    eng::Platform::touchUp(eng::Vec2(0, 0));
    eng::Platform::enterForeground();
    eng::Platform::runFrames(1);
    return 0;
}
