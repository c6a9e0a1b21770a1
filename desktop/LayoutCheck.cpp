/*
 * Checks the game's scenes at a range of window sizes for buttons and texts that leave the window,
 * pictures stranded in the margins and pixels that nothing opaque covers. On the host's side the
 * parse functions fill a LayoutRun, and runLayoutCheck forks one child per size and reads the
 * result from its exit code. Within a launch, beforeFrame steps through a fixed list of cases by
 * counting frames. When a case is at rest, finishCase walks the node tree, draws the frame and
 * collects findings and a small picture, and after the last case writeSheet writes them out. The
 * renderer is kept away from the Director between those looks.
 */
#include "desktop/LayoutCheck.h"
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "ads/VeltoHouseAdsX.h"
#include "core/BackgroundBleed.h"
#include "core/BaseScene.h"
#include "core/GameManager.h"
#include "desktop/SceneNames.h"
#include "gate/GrownUpGuard.h"
#include "gate/VeltoPrivacyPolicyX.h"
#include "menus/DailyBonusBoard.h"
#include "menus/MainMenuScene.h"
#include "promo/HouseIconsBannerLayer.h"
#include "salon/DecorationScene.h"
#include "salon/HairStyleScene.h"

using namespace eng;

namespace desktop {

const std::vector<LayoutSize>& layoutSizes() {
    static const std::vector<LayoutSize> sizes = {
        {768, 1024}, {1536, 2048}, {600, 1024}, {576, 1024}, {432, 768},   {540, 1170},  {360, 780},
        {720, 1600}, {1080, 2520}, {800, 1280}, {1024, 768}, {2048, 1536}, {2340, 1080},
    };
    return sizes;
}

// Returns an empty string when the text is good, else the message to show. On an error `out` keeps
// the sizes read before the bad one, so it must not be used then.
std::string parseLayoutSizes(const std::string& text, std::vector<LayoutSize>& out) {
    out.clear();
    if (text == "all") {
        out = layoutSizes();
        return "";
    }
    size_t start = 0;
    // The `<=` lets an empty piece be seen: an empty text or a comma at the end gives "" here,
    // which the scan below refuses. With "540x1170,360x780" the pieces start at 0 and 9, and the
    // next start, 17, is past the size of 16 and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string one = text.substr(start, end - start);
        int w = 0, h = 0;
        char tail = 0;
        // `tail` catches what follows the height: "540x1170p" fills three values rather than two
        // and is refused. The limits keep the size products in the rest of the code small.
        if (std::sscanf(one.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192)
            return "a size is WxH, like 540x1170 (or the word all): \"" + one + "\"";
        out.push_back({w, h});
        start = end + 1;
    }
    return "";
}

// Sets the one field of `run` that the option names and leaves the others alone. The result is
// empty on success, else a message.
std::string parseLayoutOption(const std::string& option, const std::string& value, LayoutRun& run) {
    if (option == "--layout-check") {
        if (value.empty()) return "--layout-check needs a folder";
        run.dir = value;
    } else if (option == "--layout-sizes") {
        const std::string why = parseLayoutSizes(value, run.sizes);
        if (!why.empty()) return "--layout-sizes: " + why;
    } else if (option == "--layout-jobs") {
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        // `*end` refuses text after the number, such as "4x". A number too big for a long comes
        // back from strtol as the largest or smallest long, so the range test refuses it too.
        if (value.empty() || *end != 0 || n < 1 || n > 64) return "--layout-jobs needs a whole number from 1 to 64";
        run.jobs = int(n);
    } else if (option == "--layout-rule") {
        if (value == "fit") run.rule = LayoutRule::Fit;
        else if (value == "height") run.rule = LayoutRule::Height;
        else return "--layout-rule is fit or height, not \"" + value + "\"";
    } else {
        return "unknown option " + option;
    }
    return "";
}

// Returns 0 when each size came out clean and 1 when a size had findings, a launch failed or the
// folder could not be made. A folder that is there already is used as it is.
int runLayoutCheck(const LayoutRun& run, const LayoutLaunch& launch) {
    if (mkdir(run.dir.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "salon: cannot make %s: %s\n", run.dir.c_str(), std::strerror(errno));
        return 1;
    }
    // Text still waiting in the buffers here would be copied into each child by fork and printed
    // again when the child flushes.
    std::fflush(stdout);
    std::fflush(stderr);
    size_t next = 0;
    int running = 0, failedSizes = 0;
    std::vector<std::pair<pid_t, LayoutSize>> children;
    // Waits for whichever child ends next and counts it as failed unless it exited with 0. Returns
    // false when wait gives no child, which ends the main loop.
    auto reap = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid < 0) return false;
        --running;
        for (auto& c : children)
            if (c.first == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                ++failedSizes;
                // Exit code 1 is the child's ordinary way to report a failed check, so it gets no
                // extra line. A signal or another code means the launch never reached its own
                // _exit, and is named here.
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 1)
                    std::printf("layout %dx%d: the launch ended abnormally (status %d)\n", c.second.w, c.second.h,
                                status);
            }
        return true;
    };
    // Fills the free places first and waits for a child when all are taken. With three sizes and
    // two jobs the order is start, start, wait, start, wait, wait.
    while (next < run.sizes.size() || running > 0) {
        if (next < run.sizes.size() && running < run.jobs) {
            const LayoutSize size = run.sizes[next++];
            const pid_t pid = fork();
            if (pid < 0) {
                std::fprintf(stderr, "salon: cannot start a launch: %s\n", std::strerror(errno));
                return 1;
            }
            if (pid == 0) {
                // Each child gets a save folder of its own, so launches running side by side do
                // not share saved state. mkdtemp writes the name into this array, so it has to be
                // writable.
                char tmpl[] = "/tmp/salon-layout-XXXXXX";
                const char* save = mkdtemp(tmpl);
                if (!save) _exit(1);
                const int code = launch(size, save);
                std::error_code ec;
                std::filesystem::remove_all(save, ec);
                if (ec) std::fprintf(stderr, "salon: cannot remove %s: %s\n", save, ec.message().c_str());
                // _exit does not flush the stdio buffers, so the child's lines would be lost
                // without these two calls. It is used so that the exit handlers inherited from the
                // host do not run in the child as well.
                std::fflush(stdout);
                std::fflush(stderr);
                _exit(code == 0 ? 0 : 1);
            }
            children.push_back({pid, size});
            ++running;
            continue;
        }
        if (!reap()) break;
    }
    std::printf("layout: %zu sizes, %d with findings; contact sheets in %s\n", run.sizes.size(), failedSizes,
                run.dir.c_str());
    return failedSizes > 0 ? 1 : 0;
}

namespace {

// Long enough for every scene's tools to fly in and come to rest.
constexpr long kSettleFrames = 360;
// Frames given to what opens over a scene, counted from the frame it is opened on.
constexpr long kOverlayFrames = 90;
// Drawing is exact to the pixel; a rounding at an edge is not a fault.
constexpr float kSlack = 1.0f;

// The first direct child of the running scene that is a T, or null when there is no scene or no
// such child. It does not look deeper, so the layer must hang directly under the scene.
template <class T>
T* runningLayer() {
    Scene* s = Director::instance()->getRunningScene();
    if (!s) return nullptr;
    for (Node* c : s->getChildren())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

// A name that SceneNames does not know changes nothing and the previous scene stays on show, so
// the names in allCases have to match its entries.
void replaceWith(const char* name) {
    const SceneNames::Entry* e = SceneNames::find(name);
    if (e) Director::instance()->replaceScene(e->build());
}

// All four corners are transformed because a turned node's extremes can lie at any of them. A 10
// by 10 square turned by 45 degrees gives a box about 14 by 14. The result is upright and can be
// larger than the node itself.
Rect worldBounds(const Node* n, const Rect& local) {
    const AffineTransform t = n->nodeToWorldTransform();
    const Vec2 p[4] = {t.apply(Vec2(local.minX(), local.minY())), t.apply(Vec2(local.maxX(), local.minY())),
                       t.apply(Vec2(local.maxX(), local.maxY())), t.apply(Vec2(local.minX(), local.maxY()))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Where a sprite's picture has ink (alpha above zero), in its own points;
// the whole content when the picture is not in memory.
Rect inkOf(const Sprite* s) {
    const Size cs = s->getContentSize();
    const Texture* t = s->getTexture();
    if (!t || t->pixelsWide() <= 0 || t->pixelsHigh() <= 0) return Rect(0, 0, cs.width, cs.height);
    const int w = t->pixelsWide(), h = t->pixelsHigh();
    const std::vector<uint8_t>& px = t->pixels();
    // Guards the indexing below, which reads four bytes per pixel with alpha as the last.
    if (px.size() < size_t(w) * size_t(h) * 4) return Rect(0, 0, cs.width, cs.height);
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    // A picture with no ink at all gives an empty rectangle, which check() passes over.
    if (x1 < 0) return Rect();
    const float sx = cs.width / float(w), sy = cs.height / float(h);
    // The far edge is one past the last inked pixel. For a picture 100 pixels wide shown 50 points
    // wide, with ink in columns 10 to 29, the edges are 10 and 30, so 5 to 15 points. Flipped,
    // they are 70 and 90, so 35 to 45 points.
    const float fx0 = s->isFlipX() ? float(w - 1 - x1) : float(x0), fx1 = s->isFlipX() ? float(w - x0) : float(x1 + 1);
    // Row 0 is the picture's top; y is up in points.
    const float fy0 = s->isFlipY() ? float(y0) : float(h - 1 - y1), fy1 = s->isFlipY() ? float(y1 + 1) : float(h - y0);
    return Rect(fx0 * sx, fy0 * sy, (fx1 - fx0) * sx, (fy1 - fy0) * sy);
}

// Names a node for a finding: a label by its text, anything else as a button or picture with the
// path of its texture when it has one.
std::string describe(const Node* n) {
    if (!n) return "nothing";
    if (auto* l = dynamic_cast<const Label*>(n)) {
        // One line per finding: a long text is named by its start.
        std::string t;
        for (char ch : l->getString()) t += ch == '\n' ? ' ' : ch;
        if (t.size() > 48) t = t.substr(0, 45) + "...";
        return "label \"" + t + "\"";
    }
    std::string what = dynamic_cast<const MenuItem*>(n) ? "button" : "picture";
    // A node that is no sprite itself, such as a button, takes the picture of its first direct
    // sprite child.
    const Sprite* s = dynamic_cast<const Sprite*>(n);
    if (!s)
        for (const Node* c : n->getChildren())
            if ((s = dynamic_cast<const Sprite*>(c))) break;
    if (s && s->getTexture() && !s->getTexture()->getPath().empty()) what += " " + s->getTexture()->getPath();
    return what;
}

std::string rectText(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)-(%.0f, %.0f)", r.minX(), r.minY(), r.maxX(), r.maxY());
    return buf;
}

std::string pointText(const Vec2& p) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
    return buf;
}

// True when `r` lies within `outer`, with kSlack allowed past each edge, so a node one point
// outside still passes.
bool inside(const Rect& r, const Rect& outer) {
    return r.minX() >= outer.minX() - kSlack && r.maxX() <= outer.maxX() + kSlack &&
           r.minY() >= outer.minY() - kSlack && r.maxY() <= outer.maxY() + kSlack;
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// For rectangles that do not meet, the size is held at zero rather than going negative, so callers
// can test the size for "nothing left".
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

struct Finding {
    std::string text;
};

// Walks what is drawn: a touchable item or a text that is not wholly inside
// the window; a picture standing in the margins (outside the design box, in
// sight) that is no background, bleed, dimming or banner.
struct Walker {
    // Both are in world coordinates: the whole window, and the part of it the design screen fills.
    // What lies in the window but outside the box is the margins.
    Rect window, box;
    std::vector<Finding> found;
    const BaseScene* scene = nullptr;

    // Visits a node before its children, and a hidden node hides its whole subtree. `clip` is what
    // the scroll views above leave in sight. `marginFree` true means the margins must stay free of
    // pictures; a banner turns it off for itself and all below it.
    void walk(const Node* n, const Rect& clip, bool marginFree) {
        if (!n->isVisible()) return;
        const bool isBanner = dynamic_cast<const HouseIconsBannerLayer*>(n) != nullptr;
        // The banner spans the window by design; what a background carries
        // (its bleed) is background.
        if (isBanner) {
            marginFree = false;
            // The whole window's width, flush with its top or bottom edge.
            const Size bs = n->getContentSize();
            const Rect r = worldBounds(n, Rect(0, 0, bs.width, bs.height));
            // Tighter than kSlack, since a gap of a full point beside the banner would already
            // show.
            const float e = 0.5f;
            const bool across = std::fabs(r.minX() - window.minX()) <= e && std::fabs(r.maxX() - window.maxX()) <= e;
            const bool flush = std::fabs(r.minY() - window.minY()) <= e || std::fabs(r.maxY() - window.maxY()) <= e;
            if (!across || !flush)
                found.push_back({"the house icons banner at " + rectText(r) +
                                 " is not flush with the window's width and its top or bottom edge"});
        }
        // The bleed is known by its parent and its z order alone, so any other child of the
        // background given the same order is left out of the check with its subtree.
        if (n->getParent() && scene && n->getParent() == scene->background &&
            n->getZOrder() == BackgroundBleed::kZOrder)
            return;
        if (dynamic_cast<const ParticleSystem*>(n)) {
            // A burst is placed on the design screen; one whose emitter
            // stands in the margins was given in the wrong space (the
            // window's where the background's was meant). The banner's own
            // sparkle runs along the whole window.
            const Vec2 at = n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
            // The emitter is a point, tested as a rectangle of no size. The flying particles
            // themselves are not looked at.
            if (marginFree && !inside(Rect(at.x, at.y, 0, 0), box))
                found.push_back({"particles emitted at " + pointText(at) + " outside the design box " + rectText(box)});
            return;
        }
        if (auto* veil = dynamic_cast<const ColorLayer*>(n)) checkVeil(veil);
        Rect inner = clip;
        // Nested scroll views narrow the clip step by step. When nothing of it is left, no child
        // can be seen and the walk stops at this node.
        if (auto* sv = dynamic_cast<const ScrollView*>(n)) inner = intersect(clip, sv->viewRectInWorld());
        if (inner.size.width <= 0 || inner.size.height <= 0) return;
        check(n, inner, marginFree);
        for (const Node* c : n->getChildren()) walk(c, inner, marginFree);
    }

    // A colour layer drawn over the whole design box (a flash, a fade, a
    // dimming) must reach over the margins too, or it shows as a card with
    // the margins standing out bright around it.
    void checkVeil(const ColorLayer* veil) {
        // A veil that has faded out is not seen, so its size does not matter.
        if (veil->getOpacity() == 0) return;
        const Size cs = veil->getContentSize();
        const Rect drawn = worldBounds(veil, Rect(0, 0, cs.width, cs.height));
        // Suppose the window is 540 by 1170 and the box covers y 225 to 945. A veil over just that
        // span covers the box but not the window and is reported, while a panel smaller than the
        // box fails the first test and is left alone.
        if (inside(box, drawn) && !inside(window, drawn))
            found.push_back({"a colour layer over the design box at " + rectText(drawn) +
                             " leaves part of the window " + rectText(window) + " uncovered"});
    }

    // Judges one node by the part of it that is drawn and in sight. Buttons and labels are held to
    // the window; plain pictures are held to the design box.
    void check(const Node* n, const Rect& clip, bool marginFree) {
        const Size cs = n->getContentSize();
        if (cs.width <= 0 || cs.height <= 0) return;
        const bool item = dynamic_cast<const MenuItem*>(n) != nullptr;
        const auto* label = dynamic_cast<const Label*>(n);
        const auto* sprite = dynamic_cast<const Sprite*>(n);
        Rect local = Rect(0, 0, cs.width, cs.height);
        // Clear borders in a picture file would otherwise count as sticking out, so a sprite is
        // measured by its ink.
        if (sprite) local = inkOf(sprite);
        if (local.size.width <= 0 || local.size.height <= 0) return;
        Rect drawn = worldBounds(n, local);
        if (!overlaps(drawn, clip)) return;  // scrolled out of its view
        // Cut to the scroll view first, so an entry half scrolled away is judged by the half in
        // view and not reported for the rest.
        drawn = intersect(drawn, clip);
        if ((item || label) && n->getOpacity() > 0 && !inside(drawn, window))
            found.push_back({describe(n) + " at " + rectText(drawn) + " leaves the window " + rectText(window)});
        // From here on the node is a plain sprite. The scene's background is excused because
        // filling the margins is its work.
        if (!marginFree || item || label || !sprite || n == (scene ? scene->background : nullptr)) return;
        if (dynamic_cast<const Layer*>(n) || n->getOpacity() == 0) return;
        // A picture may hang over the window's edge, so just the part within the window is
        // compared with the box. With a box from y 225 to 945, one seen from 900 to 1000 is
        // reported, as 1000 is past 945 plus the slack.
        const Rect seen = intersect(drawn, window);
        if (seen.size.width <= kSlack || seen.size.height <= kSlack) return;  // parked out of sight
        if (!inside(seen, box))
            found.push_back({describe(n) + " at " + rectText(drawn) + " stands in the margins outside the design box " +
                             rectText(box)});
    }
};

}  // namespace

namespace {

using Fn = std::function<void()>;

// One state of the game to look at. The look comes `settle` frames after the build, or
// kOverlayFrames later still when `overlay` is set.
struct CheckCase {
    std::string name;
    Fn build;    // the scene
    Fn overlay;  // what opens over it once it has come to rest
    long settle = kSettleFrames;
};

// The order matters, because GameManager's flags and the clock offset carry over from one case to
// the next. The wrappers return functions, so no scene is built until beforeFrame reaches its
// case.
std::vector<CheckCase> allCases() {
    auto scene = [](const char* n) { return Fn([n] { replaceWith(n); }); };
    // The flags are set ahead of the scene change, so the scene is built with them in place.
    auto banner = [](int placement) {
        return Fn([placement] {
            GameManager* gm = GameManager::sharedGameManager();
            gm->houseAdBannerShown = true;
            gm->houseBannerPlacement = placement;
            replaceWith("character-selection");
        });
    };
    // Turns the banner off again after the banner cases. The cases after it use plain `scene` and
    // rely on this, so one moved in between would be checked with the banner's flags still set.
    auto plain = [](const char* n) {
        return Fn([n] {
            GameManager* gm = GameManager::sharedGameManager();
            gm->houseAdBannerShown = false;
            gm->houseBannerPlacement = 1;
            replaceWith(n);
        });
    };
    return {
        {"main-menu", scene("main-menu"), nullptr},
        // The real pop-up, as a day's return brings it: the clock a day and
        // a minute on, the main menu's own daily check grants the next
        // bonus item and shows its text and picture.
        {"daily-bonus-pop-up",
         [] {
             Clock::addOffsetSeconds(86460);
             replaceWith("main-menu");
         },
         nullptr},
        {"daily-bonus-board", scene("main-menu"),
         [] {
             if (auto* menu = runningLayer<MainMenuScene>()) menu->onDailyBonusButtonButtonCallBack();
         }},
        {"exit-dialog", scene("main-menu"),
         [] {
             if (auto* menu = runningLayer<MainMenuScene>()) menu->keyBackClicked();
         }},
        {"parental-gate", scene("main-menu"), [] { GrownUpGuard::ask([] {}, [] {}); }},
        {"privacy-notice", scene("main-menu"),
         [] {
             if (Scene* s = Director::instance()->getRunningScene()) VeltoPrivacyPolicyX::showPrivacyPolicy(s);
         }},
        {"house-interstitial", scene("main-menu"),
         [] { VeltoHouseAdsX::sharedVeltoHouseAdsX()->NHA_showHouseInterstitialAd(); }},
        {"character-selection", scene("character-selection"), nullptr},
        {"banner-top", banner(1), nullptr},
        {"banner-bottom", banner(2), nullptr},
        {"washing", plain("washing"), nullptr},
        {"drying", scene("drying"), nullptr},
        {"combing", scene("combing"), nullptr},
        {"cutting", scene("cutting"), nullptr},
        {"styling", scene("styling"), nullptr},
        {"style-picker", scene("styling"),
         [] {
             if (auto* s = runningLayer<HairStyleScene>()) s->hairStyleCallback();
         }},
        {"colour-picker", scene("styling"),
         [] {
             if (auto* s = runningLayer<HairStyleScene>()) s->hairColorCallback();
         }},
        {"decoration", scene("decoration"), nullptr},
        {"crown-picker", scene("decoration"),
         [] {
             if (auto* s = runningLayer<DecorationScene>()) s->crownCallback();
         }},
        {"necklace-picker", scene("decoration"),
         [] {
             if (auto* s = runningLayer<DecorationScene>()) s->neclaceCallback();
         }},
        // The end scene during its flash, with the stars of the first photo
        // round the framed look, and at rest.
        {"end-flash", scene("end"), nullptr, 66},
        {"end-stars", scene("end"), nullptr, 150},
        {"end", scene("end"), nullptr},
        {"album", scene("album"), nullptr},
        // The splash moves on by itself; it is looked at once it stands.
        {"splash", scene("loading"), nullptr, 30},
        {"promoted-games", scene("promo"), nullptr, 60},
    };
}

// Built once and kept, so the index in case_ and the references taken from the list stay good for
// the whole run.
const std::vector<CheckCase>& cases() {
    static const std::vector<CheckCase> c = allCases();
    return c;
}

// An area-averaged copy at most `side` pixels on its longer side.
std::vector<uint8_t> shrink(const std::vector<uint8_t>& px, int w, int h, int tw, int th) {
    // Each target pixel averages its own block of the source. From 540 down to 166 wide, pixel 0
    // takes columns 0 to 2 and pixel 1 takes 3 to 5. A block is at least one pixel wide and high,
    // even when the copy is larger than the source, so the division by `n` is never by zero.
    std::vector<uint8_t> out(size_t(tw) * size_t(th) * 4, 0);
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            const int x0 = tx * w / tw, x1 = std::max(x0 + 1, (tx + 1) * w / tw);
            const int y0 = ty * h / th, y1 = std::max(y0 + 1, (ty + 1) * h / th);
            uint64_t sum[4] = {0, 0, 0, 0}, n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += px[i + size_t(c)];
                    ++n;
                }
            const size_t o = (size_t(ty) * size_t(tw) + size_t(tx)) * 4;
            for (int c = 0; c < 4; ++c) out[o + size_t(c)] = uint8_t(sum[c] / n);
        }
    return out;
}

// The height of each picture on the sheet, the gap round it, and the columns a picture 540 pixels
// wide would get.
constexpr int kThumb = 360, kGap = 8, kColumns = 6;

}  // namespace

// Width and height must be those of the frames the renderer gives back; finishCase refuses a frame
// of another size.
LayoutCheck::LayoutCheck(std::string dir, int width, int height, int princess, LayoutRule rule)
    : dir_(std::move(dir)), w_(width), h_(height), princess_(princess), rule_(rule) {}

// Called ahead of each frame; false means there is nothing more to run. A case is built at frame
// 0. One without an overlay is looked at on frame 360 by default; with an overlay, that opens on
// frame 360 and the look comes on frame 450.
bool LayoutCheck::beforeFrame() {
    if (done_) return false;
    const std::vector<CheckCase>& all = cases();
    if (case_ >= all.size()) {
        // The Director gets its renderer back, as this class has held it since the first call.
        if (renderer_) Director::instance()->setRenderer(renderer_);
        writeSheet();
        done_ = true;
        return false;
    }
    const CheckCase& c = all[case_];
    // Frames on the way to rest are not drawn: only the frame looked at is.
    Director* d = Director::instance();
    // renderer_ remembers what was taken away, since finishCase needs it for its own drawing.
    if (d->getRenderer()) {
        renderer_ = d->getRenderer();
        d->setRenderer(nullptr);
    }
    // Done once, before the first scene is built, so that every scene is laid out with the new
    // design size. A 2048x1536 window gets a design size of about 1365 by 1024.
    if (case_ == 0 && frame_ == 0 && rule_ == LayoutRule::Height) {
        // A design size of the window's own shape, 1024 high: the factor is
        // 1024 / height and the design box is the whole window, so design
        // lengths stretch over the window as they once did. Pictures loaded
        // under the game's fit are loaded again at the new factor.
        d->fitDesignSize(Size(1024.0f * float(w_) / float(h_), 1024.0f));
        TextureCache::instance()->removeAllTextures();
    }
    if (frame_ == 0) {
        // Set anew for each case and before the build, whatever an earlier case left there.
        GameManager::sharedGameManager()->selectedCharacter = princess_;
        c.build();
    }
    if (frame_ == c.settle && c.overlay) c.overlay();
    const long end = c.settle + (c.overlay ? kOverlayFrames : 0);
    if (frame_ >= end) {
        // case_ must still point at this case during the call, so it moves on afterwards. The next
        // case is built on the next call, when frame_ is 0 again.
        finishCase();
        ++case_;
        frame_ = 0;
        return true;
    }
    ++frame_;
    return true;
}

// Gathers the findings of the current case in two ways, from the node tree and from the drawn
// pixels, then prints them and keeps them for the text file.
void LayoutCheck::finishCase() {
    const CheckCase& c = cases()[case_];
    Director* d = Director::instance();
    const std::string where = "layout " + std::to_string(w_) + "x" + std::to_string(h_) + " " + c.name + ": ";
    std::vector<std::string> lines;

    Walker walker;
    walker.window = Rect(0, 0, float(w_), float(h_));
    walker.box = d->getDesignBox();
    // Null when the running scene holds no BaseScene layer; no node is then excused as background.
    walker.scene = runningLayer<BaseScene>();
    // No clip but a scroll view's: the window's edge is what is checked.
    const Rect unclipped(-1e9f, -1e9f, 2e9f, 2e9f);
    if (Scene* s = d->getRunningScene()) walker.walk(s, unclipped, true);
    // The notification node is not part of the running scene, so it needs a walk of its own.
    if (Node* n = d->getNotificationNode()) walker.walk(n, unclipped, true);
    for (const Finding& f : walker.found) lines.push_back(f.text);

    // A pixel whose colour follows the clear colour is one nothing opaque covers.
    Renderer* r = renderer_ ? renderer_ : d->getRenderer();
    // The renderer is back just for the three draws below. Without one, the frames stay empty and
    // the case is reported as unreadable.
    d->setRenderer(r);
    const Color4B before = d->getClearColor();
    // This colour and the green below differ fully in red, green and blue. A pixel that lets the
    // clear colour through, even in part, therefore changes between the two frames, and one under
    // opaque drawing does not.
    d->setClearColor(Color4B(255, 0, 255, 255));
    d->drawFrame();
    std::vector<uint8_t> a = r ? r->readFrame() : std::vector<uint8_t>();
    d->setClearColor(Color4B(0, 255, 0, 255));
    d->drawFrame();
    std::vector<uint8_t> b = r ? r->readFrame() : std::vector<uint8_t>();
    // The usual clear colour returns before the third draw, because that frame is the one shown on
    // the contact sheet.
    d->setClearColor(before);
    d->drawFrame();
    std::vector<uint8_t> shot = r ? r->readFrame() : std::vector<uint8_t>();
    d->setRenderer(nullptr);
    const size_t want = size_t(w_) * size_t(h_) * 4;
    // The loops below index by w_ and h_, so a frame of another size must not get past this point.
    if (a.size() != want || b.size() != want || shot.size() != want) {
        lines.push_back("the frame cannot be read back");
        failed_ = true;
    } else {
        long uncovered = 0;
        int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const size_t i = (size_t(y) * size_t(w_) + size_t(x)) * 4;
                if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
                ++uncovered;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        if (uncovered > 0) {
            // Frame rows count from the top, so they are turned over here. In a window 540 by 1170
            // with rows 0 to 99 bare, the text says (0, 1070)-(540, 1170).
            char buf[160];
            // Reported in window points, y up, like everything else here.
            std::snprintf(buf, sizeof buf, "%ld window pixels no background covers, within (%d, %d)-(%d, %d)",
                          uncovered, x0, h_ - 1 - y1, x1 + 1, h_ - y0);
            lines.push_back(buf);
        }
        const int th = kThumb, tw = std::max(1, kThumb * w_ / h_);
        // Picture and name are added together, so both lists have the same order. A case whose
        // frame could not be read is in neither.
        frames_.push_back(shrink(shot, w_, h_, tw, th));
        names_.push_back(c.name);
    }
    problems_ += int(lines.size());
    for (const std::string& l : lines) {
        std::printf("%s%s\n", where.c_str(), l.c_str());
        report_ += where + l + "\n";
    }
    std::fflush(stdout);
}

// Lays the small pictures out in a grid, then writes it as a PNG with a text file beside it that
// names the pictures in order and lists the findings.
void LayoutCheck::writeSheet() {
    const std::string size = std::to_string(w_) + "x" + std::to_string(h_);
    // Every picture as high as the others: a wide window's is wide.
    const int th = kThumb, tw = std::max(1, kThumb * w_ / h_);
    const int n = int(frames_.size());
    // Narrow pictures get more columns, from 1 to 8. A 540x1170 window gives pictures 166 wide,
    // and 3240 / 166 = 19 is cut to 8; a 2340x1080 window gives 780 wide and 4 columns.
    const int columns = std::max(1, std::min(8, kColumns * 540 / std::max(1, tw) * th / kThumb));
    // The rows are rounded up: 26 pictures in 8 columns take 33 / 8 = 4 rows. With no pictures the
    // sheet still has one empty place, so its size is never zero.
    const int cols = std::min(columns, std::max(1, n)), rows = std::max(1, (n + cols - 1) / cols);
    const int sw = cols * (tw + kGap) + kGap, sh = rows * (th + kGap) + kGap;
    std::vector<uint8_t> sheet(size_t(sw) * size_t(sh) * 4);
    // An opaque dark grey that shows in the gaps and in the unused places of the last row.
    for (size_t i = 0; i < sheet.size(); i += 4) sheet[i] = sheet[i + 1] = sheet[i + 2] = 48, sheet[i + 3] = 255;
    for (int k = 0; k < n; ++k) {
        const int ox = kGap + (k % cols) * (tw + kGap), oy = kGap + (k / cols) * (th + kGap);
        // Copied row by row, as a row of the sheet is longer than a row of the picture. `tw` must
        // be worked out just as in finishCase, or the copy would run past the stored pixels.
        for (int y = 0; y < th; ++y)
            std::copy(frames_[size_t(k)].begin() + long(size_t(y) * size_t(tw) * 4),
                      frames_[size_t(k)].begin() + long(size_t(y + 1) * size_t(tw) * 4),
                      sheet.begin() + long((size_t(oy + y) * size_t(sw) + size_t(ox)) * 4));
    }
    const std::string png = dir_ + "/layout-" + size + ".png";
    Ref<Image> img(Image::create());
    // The steps run in order and the first that fails skips the rest. The text file is still tried
    // afterwards, so the findings are not lost with the picture.
    if (!img || !img->initWithRGBA(sw, sh, sheet.data()) || !img->saveToFile(png, true)) {
        std::printf("layout %s: cannot write %s\n", size.c_str(), png.c_str());
        failed_ = true;
    }
    std::string index = "The contact sheet " + png + ", left to right and top to bottom:";
    for (const std::string& name : names_) index += " " + name;
    index += "\n";
    const std::string txt = dir_ + "/layout-" + size + ".txt";
    const std::string text = index + (report_.empty() ? "Nothing found.\n" : report_);
    if (!Files::instance()->writeFile(txt, text.data(), text.size())) {
        std::printf("layout %s: cannot write %s\n", size.c_str(), txt.c_str());
        failed_ = true;
    }
    // `n` counts the cases whose frame was read, which can be fewer than the cases run.
    std::printf("layout %s: %d findings over %d scenes and overlays\n", size.c_str(), problems_, n);
    std::fflush(stdout);
}

}  // namespace desktop
