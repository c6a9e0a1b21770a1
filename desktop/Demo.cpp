// Demo scenes for the host when no game is linked in (or with --demo).
#include "Demo.h"
#include <cmath>
#include <string>
#include "eng/Engine.h"

using namespace eng;

namespace desktop::demo {

namespace {

// A soft disc or a rounded tile, made in memory so the demo needs no files.
Texture* discTexture(int size, Color3B c, bool tile) {
    // The size_t cast comes first so that the whole product, four RGBA bytes per pixel, is
    // computed in size_t and not in int.
    std::vector<uint8_t> px(size_t(size) * size * 4);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre so the shape is symmetric: at size 32, r is 16 and
            // dx runs from -15.5 to 15.5.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float a;
            if (tile) {
                // Taking the larger offset makes the outline a square. Alpha falls off over the
                // last two pixels: at size 96, r is 48, so e of 45.5 gives 1, 46.5 gives 0.75 and
                // 47.5 gives 0.25.
                float e = std::fmax(std::fabs(dx), std::fabs(dy));
                a = e < r - 2 ? 1.0f : std::fmax(0.0f, r - e) / 2;
            } else {
                // The clamp at 0 keeps the corners, which lie further out than r, from going
                // negative. The factor 1.6 then widens the solid core: alpha stays 1 up to 0.375
                // r, is 0.8 at half the radius and reaches 0 at r.
                a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / r);
                a = std::fmin(1.0f, a * 1.6f);
            }
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            // Tiles darken with y, from full colour in row 0 to about 0.7 of it in the last row;
            // at size 64 that row gets 0.705.
            float shade = tile ? 1.0f - 0.3f * float(y) / size : 1.0f;
            p[0] = uint8_t(c.r * shade);
            p[1] = uint8_t(c.g * shade);
            p[2] = uint8_t(c.b * shade);
            // The colour bytes above are not multiplied by this alpha, so the pixels are in
            // straight alpha.
            p[3] = uint8_t(a * 255);
        }
    return Texture::createWithRGBA(size, size, std::move(px), 1.0f);
}

// A particle file in the writable folder with a texture next to it.
std::string particleFile() {
    std::string dir = Files::instance()->getWritablePath();
    std::string png = dir + "demo_spark.png";
    std::string plist = dir + "demo_sparks.plist";
    // Only the plist is looked for, and a copy found is used as it is. An edit to the text below
    // therefore has no effect in a folder that already holds the file until that file is deleted.
    if (!Files::instance()->isFileExist(plist)) {
        Ref<Image> img(Image::create());
        Texture* t = discTexture(32, Color3B(255, 255, 255), false);
        if (t && img->initWithRGBA(32, 32, t->pixels().data())) img->saveToFile(png, false);
        // The texture is named without its folder, so textureFileName and the name in png must
        // change together.
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
            "<key>maxParticles</key><integer>120</integer>\n"
            "<key>duration</key><real>-1</real>\n"
            "<key>life</key><real>1.6</real><key>lifeVariance</key><real>0.4</real>\n"
            "<key>angle</key><real>90</real><key>angleVariance</key><real>35</real>\n"
            "<key>speed</key><real>160</real><key>speedVariance</key><real>40</real>\n"
            "<key>gravityY</key><real>-120</real>\n"
            "<key>startSize</key><real>26</real><key>endSize</key><real>4</real>\n"
            "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>"
            "<key>startColorBlue</key><real>0.8</real><key>startColorAlpha</key><real>1</real>\n"
            "<key>endColorRed</key><real>1</real><key>endColorGreen</key><real>1</real>"
            "<key>endColorBlue</key><real>0.3</real><key>endColorAlpha</key><real>0</real>\n"
            "<key>textureFileName</key><string>demo_spark.png</string>\n"
            "<key>blendAdditive</key><true/>\n"
            "</dict></plist>\n";
        Files::instance()->writeFile(plist, xml.data(), xml.size());
    }
    return plist;
}

// One class serves both scenes: second_ picks the colours, the captions and the transition, and
// the layout is shared.
class DemoLayer : public Layer {
public:
    static DemoLayer* create(bool second) {
        auto* l = new DemoLayer();
        // Must be set before init(), which chooses the colours and captions by it.
        l->second_ = second;
        if (l->init()) {
            l->autorelease();
            return l;
        }
        delete l;
        return nullptr;
    }

    bool init() override {
        if (!Layer::init()) return false;
        Size win = Director::instance()->getWinSize();
        // Sizes are given for a window 1024 high and scaled by k, while positions are mostly
        // fractions of W and H. At a height of 768, k is 0.75 and the title's 44 becomes 33.
        float W = win.width, H = win.height, k = H / 1024;

        addChild(ColorLayer::create(second_ ? Color4B(40, 30, 70, 255) : Color4B(250, 215, 230, 255)), -10);

        Label* title = Label::create(second_ ? "Scene two" : "Salon engine demo", "Arial", 44 * k);
        title->setColor(second_ ? Color3B(255, 230, 120) : Color3B(150, 40, 110));
        title->setPosition(W / 2, H * 0.92f);
        addChild(title, 5);
        title->runAction(RepeatForever::create(Sequence::create(
            {EaseBackOut::create(ScaleTo::create(0.6f, 1.1f)), EaseBackIn::create(ScaleTo::create(0.6f, 1.0f))})));

        // Sprites with the common actions.
        const Color3B colours[] = {{230, 80, 120}, {90, 170, 240}, {250, 190, 60}, {120, 210, 120}};
        for (int i = 0; i < 4; ++i) {
            Sprite* s = Sprite::createWithTexture(discTexture(96, colours[i], i % 2 == 1));
            s->setPosition(W * (0.2f + 0.2f * i), H * 0.74f);
            s->setScale(k);
            addChild(s, 1);
            FiniteTimeAction* a = nullptr;
            // Each action ends in the state it began in (a full turn, a jump with no net move, a
            // fade out and in, a move down and up), so repeating it forever does not drift.
            switch (i) {
            case 0: a = RotateBy::create(2, 360); break;
            case 1: a = JumpBy::create(1.5f, Vec2(0, 0), 60 * k, 2); break;
            case 2: a = Sequence::create({FadeTo::create(0.8f, 60), FadeIn::create(0.8f)}); break;
            default:
                a = Sequence::create({EaseElasticOut::create(MoveBy::create(1, Vec2(0, -80 * k))),
                                      EaseBounceOut::create(MoveBy::create(1, Vec2(0, 80 * k)))});
            }
            // The cast is not checked at run time, so an action added to the switch must really be
            // an IntervalAction.
            s->runAction(RepeatForever::create(static_cast<IntervalAction*>(a)));
        }

        // A menu of a label item and a sprite item.
        Label* go = Label::create(second_ ? "Back" : "Next scene", "Arial", 34 * k);
        go->setColor(second_ ? Color3B(255, 255, 255) : Color3B(60, 20, 80));
        LabelItem* next = LabelItem::create(go, [this](Object*) { swap(); });
        Sprite* n = Sprite::createWithTexture(discTexture(72, Color3B(255, 120, 160), true));
        Sprite* sel = Sprite::createWithTexture(discTexture(72, Color3B(200, 60, 110), true));
        // The pulse returns to kScale_, not to 1, because that is the item's resting scale. The
        // callback reads the member when tapped, so setting it after this statement is early
        // enough.
        SpriteItem* star = SpriteItem::create(n, sel, [this](Object* sender) {
            if (auto* item = dynamic_cast<Node*>(sender))
                item->runAction(
                    Sequence::create({ScaleTo::create(0.1f, 1.3f * kScale_), ScaleTo::create(0.1f, kScale_)}));
            burst();
        });
        kScale_ = k;
        star->setScale(k);
        Menu* menu = Menu::create({next, star});
        // Items line up around the middle of the menu, which fills the window.
        menu->alignItemsHorizontally(40 * k);
        // The row of items sits at H / 2 within the menu, so moving the menu by 0.08 H puts it at
        // 0.58 H, the height burst() uses too.
        menu->setPosition(0, H * 0.58f - H / 2);
        addChild(menu, 5);

        // A vertical scroll view of tiles with labels, clipped to its view.
        Size view(W * 0.8f, H * 0.28f);
        ScrollView* sv = ScrollView::create(view);
        sv->setDirection(ScrollDirection::Vertical);
        sv->setPosition(W * 0.1f, H * 0.18f);
        float rowH = 70 * k;
        int rows = 12;
        // Twelve rows of 70 make 840 at k = 1, against a view about 287 high, so there is
        // something to scroll.
        sv->setContentSize(Size(view.width, rowH * rows));
        for (int i = 0; i < rows; ++i) {
            Sprite* tile = Sprite::createWithTexture(discTexture(64, colours[i % 4], true));
            tile->setScale(0.8f * k);
            // y grows upwards, so rows are counted down from the top: at k = 1 row 0 is centred at
            // 805 and row 11 at 35.
            tile->setPosition(40 * k, rowH * (rows - i - 0.5f));
            sv->addChild(tile);
            Label* l = Label::create("Row " + std::to_string(i + 1), "Arial", 28 * k, Size(view.width * 0.6f, rowH),
                                     TextAlign::Left, VerticalAlign::Center);
            l->setColor(second_ ? Color3B(230, 230, 255) : Color3B(70, 30, 60));
            l->setAnchorPoint(Vec2(0, 0.5f));
            l->setPosition(90 * k, rowH * (rows - i - 0.5f));
            sv->addChild(l);
        }
        sv->setContentOffset(sv->minContainerOffset());
        addChild(sv, 2);
        scroll_ = sv;

        // Particles rising from the bottom.
        ParticleSystem* p = ParticleSystem::create(particleFile());
        p->setPosition(W / 2, H * 0.06f);
        p->setScale(k);
        addChild(p, 3);

        // The demo plays by itself: swap scenes and scroll now and then.
        schedule(
            "auto-swap", [this](float) { swap(); }, 4.0f);
        schedule(
            "auto-scroll",
            [this](float) {
                Vec2 o = scroll_->getContentOffset();
                Vec2 lo = scroll_->minContainerOffset(), hi = scroll_->maxContainerOffset();
                // A step is two rows. One that would pass the upper limit goes back to the start
                // instead of stopping at the limit: with limits -550 and 0 and k = 1, y goes -550,
                // -410, -270, -130 and then -550 again.
                o.y = o.y + 140 * kScale_ > hi.y ? lo.y : o.y + 140 * kScale_;
                scroll_->setContentOffset(o, true);
            },
            1.0f);
        return true;
    }

private:
    // Reached from the timer and from the menu. The timer is dropped first so that it cannot fire
    // again on this layer during the half-second transition; the name must match the one given to
    // schedule(). The next layer's init() sets its own timer, which keeps the scenes alternating.
    void swap() {
        unschedule("auto-swap");
        Scene* next = createScene(!second_);
        if (second_) Director::instance()->replaceScene(MoveInTransition::create(0.5f, next, Side::Left));
        else Director::instance()->replaceScene(FadeTransition::create(0.5f, next, Color3B(255, 255, 255)));
    }
    void burst() {
        Size win = Director::instance()->getWinSize();
        ParticleSystem* p = ParticleSystem::create(particleFile());
        // Replaces the file's duration of -1, so that each burst ends and, with the auto-remove
        // below, taps do not pile up particle systems.
        p->setDuration(0.3f);
        p->setAutoRemoveOnFinish(true);
        p->setPosition(win.width / 2, win.height * 0.58f);
        addChild(p, 6);
    }
    bool second_ = false;
    float kScale_ = 1;
    // Set by init() for the auto-scroll timer; the view is a child of this layer.
    ScrollView* scroll_ = nullptr;
};

}  // namespace

// Builds a new layer on each call, so nothing such as the scroll offset carries over between
// scenes.
Scene* createScene(bool second) {
    Scene* s = Scene::create();
    s->addChild(DemoLayer::create(second));
    return s;
}

}  // namespace desktop::demo
