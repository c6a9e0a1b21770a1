// The layout check: every scene and overlay of the game built at one window
// size, each let come to rest and then looked at as a player would: a
// touchable item or a text whose drawn bounds leave the window, a picture
// parked in the margins around the design box, and window pixels that no
// background covers (found by drawing the same frame over two clear colours).
// One contact sheet per size, for people to look at.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "eng/Renderer.h"

namespace desktop {

struct LayoutSize {
    int w, h;
};
// The window shapes children hold: tablets, 9:16, tall phones, landscape.
const std::vector<LayoutSize>& layoutSizes();
// "540x1170,1024x768" or "all"; "" or the reason it is refused.
std::string parseLayoutSizes(const std::string& text, std::vector<LayoutSize>& out);

// How the window is given to the design screen during the check: the game's
// fit (the design screen whole, centred), or the content scale from the
// window's height alone with the whole window as the design box, as the
// game once had it (to see what the check finds on that rule).
enum class LayoutRule { Fit, Height };

// One run of the check over its sizes.
struct LayoutRun {
    std::string dir;  // where the sheets go; empty: no check
    std::vector<LayoutSize> sizes = layoutSizes();
    int jobs = 4;
    LayoutRule rule = LayoutRule::Fit;
};
// The host's --layout-check, --layout-sizes, --layout-jobs and --layout-rule
// options; "" or the reason the value is refused.
std::string parseLayoutOption(const std::string& option, const std::string& value, LayoutRun& run);
// Each size in a launch of its own (a child process: a launch is once per
// process), `jobs` at a time, each with a fresh save folder so that
// first-launch panels show as a new player sees them. `launch` runs the game
// at one size with that save folder and gives its exit code. 0 when no size
// had findings.
using LayoutLaunch = std::function<int(LayoutSize size, const std::string& saveDir)>;
int runLayoutCheck(const LayoutRun& run, const LayoutLaunch& launch);

class LayoutCheck {
public:
    // Writes DIR/layout-WxH.png (the contact sheet) and DIR/layout-WxH.txt
    // (the findings and the order of the sheet's pictures).
    LayoutCheck(std::string dir, int width, int height, int princess, LayoutRule rule = LayoutRule::Fit);
    // Run before each frame of the launched game; false once every case is
    // done and the sheet is written.
    bool beforeFrame();
    // Findings that fail the check; its exit code follows them.
    int problems() const { return problems_; }
    bool failed() const { return failed_; }

private:
    void finishCase();
    void writeSheet();
    std::string dir_;
    eng::Renderer* renderer_ = nullptr;  // held back while frames settle
    int w_, h_, princess_;
    LayoutRule rule_;
    size_t case_ = 0;
    long frame_ = 0;
    int problems_ = 0;
    bool failed_ = false, done_ = false;
    std::vector<std::string> names_;
    std::vector<std::vector<uint8_t>> frames_;
    std::string report_;
};

}  // namespace desktop
