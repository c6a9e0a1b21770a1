// The promoted-games scene: background by brand and orientation, the card
// with this game's icon, title and Play button, the scrolling row of games
// not installed, their taps, Play, and the back key.
#include <gtest/gtest.h>
#include <algorithm>
#include "GameConfig.h"
#include "PromoTestSupport.h"
#include "core/GameManager.h"
#include "promo/PlayGameScene.h"

using namespace eng;
using promo_test::PromoTest;

namespace {

// The scene that Play leads to.
class NextScene : public BaseScene {
public:
    static NextScene* create() { return createWith<NextScene>(); }
    bool init() override {
        if (!BaseScene::init()) return false;
        setBackground("Test/bg.png");
        return true;
    }
};

// An icon's side in the row, of the row's height.
constexpr float kSlot = 0.45f;

Label* captionOf(Node* item) {
    for (Node* c : item->getChildren())
        if (auto* l = dynamic_cast<Label*>(c)) return l;
    return nullptr;
}

std::string texturePath(const Node* n) {
    auto* s = dynamic_cast<const Sprite*>(n);
    return s && s->getTexture() ? s->getTexture()->getPath() : "";
}

}  // namespace

class PlayGameSceneTest : public PromoTest {
protected:
    PlayGameScene* show(Array* games, BaseScene* next = nullptr) {
        return run(PlayGameScene::create(next ? next : NextScene::create(), games));
    }
};

TEST_F(PlayGameSceneTest, CardShowsThisGameOverTheBrandsArtwork) {
    startJavaWith();
    GameManager* gm = GameManager::sharedGameManager();
    gm->houseAdBannerShown = true;  // never a house banner here
    struct Case {
        int brand, orientation;
        const char* picture;
    };
    const Case cases[] = {
        {1, 1, "CrossPromoX/cpx_scene_velto_portrait.png"},    {1, 2, "CrossPromoX/cpx_scene_velto_landscape.png"},
        {2, 1, "CrossPromoX/cpx_scene_quillaby_portrait.png"}, {2, 2, "CrossPromoX/cpx_scene_quillaby_landscape.png"},
        {0, 3, "CrossPromoX/cpx_scene_quillaby_portrait.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        gm->publisherBrand = c.brand;
        gm->screenOrientation = c.orientation;
        java.mark();
        PlayGameScene* scene = show(CrossPromoX::sharedCrossPromoX()->getGameItemsFromLocal());
        EXPECT_FALSE(gm->houseIconsAllowed);
        EXPECT_EQ(callsStarting("AdsHandler.GASendScreenMeasure("),
                  std::vector<std::string>{"AdsHandler.GASendScreenMeasure(\"CrossPromoX Scene\")"});
        EXPECT_EQ(texturePath(scene->background), c.picture);
        for (Node* child : scene->getChildren()) EXPECT_NE(child->getZOrder(), 100);
    }

    const float W = kSceneW, H = kSceneH;
    PlayGameScene* scene = show(CrossPromoX::sharedCrossPromoX()->getGameItemsFromLocal());
    ASSERT_NE(scene->card, nullptr);
    EXPECT_EQ(scene->card->getParent(), scene->background);
    EXPECT_EQ(scene->card->getOpacity(), 0);
    EXPECT_EQ(scene->card->getContentSize(), Size(0.6f * W, 0.2f * H));
    EXPECT_EQ(scene->card->getPosition(), Vec2(0.2f * W, 0.535f * H));
    const float w = 0.6f * W, h = 0.2f * H;
    EXPECT_EQ(texturePath(scene->gameIcon), "Icon-144.png");
    EXPECT_EQ(scene->gameIcon->getPosition(), Vec2(0.2f * w, 0.5f * h));
    EXPECT_EQ(scene->title->getString(), config::GAME_TITLE);
    EXPECT_EQ(scene->title->getFontName(), "Images/CrossPromoX/Vani.ttf");
    EXPECT_FLOAT_EQ(scene->title->getFontSize(), 28);
    EXPECT_EQ(scene->title->getDimensions(), Size(0.5f * w, 0.7f * h));
    EXPECT_EQ(scene->title->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(scene->title->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(scene->title->getPosition(), Vec2(0.425f * w, 0.185f * h));
    EXPECT_EQ(scene->playButton->getPosition(), Vec2(0.68f * w, 0.25f * h));
}

TEST_F(PlayGameSceneTest, RowShowsUninstalledGamesWithTheirNamesUnderTheCard) {
    startJavaWith();  // only this game is installed
    Array* games = CrossPromoX::sharedCrossPromoX()->getGameItemsFromLocal();
    PlayGameScene* scene = show(games);
    const float W = kSceneW, H = kSceneH;
    ASSERT_NE(scene->row, nullptr);
    EXPECT_EQ(scene->row->getParent(), scene->background);
    EXPECT_EQ(scene->row->getContentSize(), Size(0.6f * W, 0.18f * H));
    EXPECT_EQ(scene->row->getPosition(), Vec2(0.2f * W, 0.225f * H));
    EXPECT_EQ(scene->scroll->getViewSize(), scene->row->getContentSize());
    EXPECT_EQ(scene->scroll->getDirection(), ScrollDirection::Horizontal);
    EXPECT_FALSE(scene->scroll->isBounceable());

    ASSERT_EQ(scene->items->count(), 9u);
    const float winW = Director::instance()->getWinSize().width;
    const float side = kSlot * 0.18f * H, k = side / kIcon;
    for (size_t n = 0; n < scene->items->count(); ++n) {
        auto* item = scene->items->at<Node>(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(item->getTag(), int(n) + 1);
        EXPECT_FLOAT_EQ(item->getScale(), k);
        EXPECT_FLOAT_EQ(item->getPositionX(), 0.05f * winW + 1.4f * side * n);
        EXPECT_FLOAT_EQ(item->getPositionY(), 0.35f * 0.18f * H);
        Label* caption = captionOf(item);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), std::string(games->at<CrossPromo>(n + 1)->getName()));
        // Laid out at the icon's drawn size, under it.
        EXPECT_FLOAT_EQ(caption->getScale(), 1 / k);
        EXPECT_NEAR(caption->getDimensions().width, side, 1e-3);
        EXPECT_NEAR(caption->getDimensions().height, 2 * side, 1e-3);
        EXPECT_EQ(caption->getPosition(), Vec2(0, -2.05f * kIcon));
        EXPECT_LE(caption->getFontSize(), 15);
        EXPECT_GE(caption->getFontSize(), 7.5f);
    }
}

// Icons of any pixel size are drawn at the slot's size, one beside the
// other; a name too long for the slot shrinks instead of breaking a word;
// the row drags to its end with the last icon whole in view.
TEST_F(PlayGameSceneTest, IconsOfAnySizeFitTheirSlotsAndTheLastShowsWholeAtTheEnd) {
    startJavaWith();
    const float H = kSceneH, side = kSlot * 0.18f * H;
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{512, 512}, Case{24, 24}, Case{300, 120}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TextureCache::instance()->removeAllTextures();  // the same file names, new pixels
        Array* games = serverList(7, -1, c.w, c.h);
        PlayGameScene* scene = show(games);
        ASSERT_EQ(scene->items->count(), 7u);
        float previousRight = -1e9f;
        for (size_t n = 0; n < scene->items->count(); ++n) {
            const Rect drawn = scene->items->at<Node>(n)->boundingBox();
            EXPECT_NEAR(std::max(drawn.size.width, drawn.size.height), side, 1e-3);
            EXPECT_GT(drawn.minX(), previousRight);
            previousRight = drawn.maxX();
        }
        // To the end of the row.
        const Rect view = scene->scroll->viewRectInWorld();
        const float y = view.origin.y + view.size.height / 2;
        std::vector<Vec2> path;
        for (float x = view.maxX() - 5; x > view.minX() - 2000; x -= 20) path.push_back(Vec2(x, y));
        Platform::drag(path);
        seconds(1);
        const Node* last = scene->items->at<Node>(6);
        const Rect lastDrawn = last->getParent()->nodeToWorldTransform().applyToRect(last->boundingBox());
        EXPECT_GE(lastDrawn.minX(), view.minX());
        EXPECT_LE(lastDrawn.maxX(), view.maxX() + 1e-3f);
    }

    // The built-in list's longest word, in the box a slot gives it.
    Array* local = CrossPromoX::sharedCrossPromoX()->getGameItemsFromLocal();
    PlayGameScene* scene = show(local);
    bool sawDino = false;
    for (size_t n = 0; n < scene->items->count(); ++n) {
        Label* caption = captionOf(scene->items->at<Node>(n));
        ASSERT_NE(caption, nullptr);
        SCOPED_TRACE(caption->getString());
        const TextMetrics m = measureText(caption->getString(), caption->getFontName(), caption->getFontSize(),
                                          caption->getDimensions().width);
        EXPECT_FALSE(m.wordSplit);
        EXPECT_LE(m.height, 0.35f * 0.18f * H - 0.05f * side);
        if (caption->getString() == "Dino Kindergarten") {
            sawDino = true;
            EXPECT_TRUE(measureText("Dino Kindergarten", "Arial", 15, side).wordSplit);  // the fault it mends
            EXPECT_LT(caption->getFontSize(), 15);
        }
    }
    EXPECT_TRUE(sawDino);
}

TEST_F(PlayGameSceneTest, EveryGameInstalledLeavesTheCardAlone) {
    startJavaWith(localPackages());
    PlayGameScene* scene = show(CrossPromoX::sharedCrossPromoX()->getGameItemsFromLocal());
    EXPECT_EQ(scene->row, nullptr);
    EXPECT_EQ(scene->items->count(), 0u);
    EXPECT_EQ(scene->background->getChildren().size(), 2u);  // the margins' picture and the card
    ASSERT_NE(scene->card, nullptr);
}

// Three games still scroll like five: a drag to the left moves the row by
// the width of five icons' places less the view.
TEST_F(PlayGameSceneTest, ShortRowStillDragsOverFiveIconsWidth) {
    startJavaWith();
    PlayGameScene* scene = show(serverList(3));
    ASSERT_EQ(scene->items->count(), 3u);
    const float content = 1.4f * kSlot * 0.18f * kSceneH * 5;
    EXPECT_FLOAT_EQ(scene->scroll->getContentSize().width, content);
    const Rect view = scene->scroll->viewRectInWorld();
    const float y = view.origin.y + view.size.height / 2;
    std::vector<Vec2> path;
    for (float x = view.origin.x + view.size.width - 5; x > view.origin.x - 300; x -= 20) path.push_back(Vec2(x, y));
    Platform::drag(path);
    seconds(1);
    EXPECT_FLOAT_EQ(scene->scroll->getContentOffset().x, view.size.width - content);
}

// A tap on an icon opens the store page of the entry it was made from; Play
// leads on to the next scene; the back key changes nothing.
TEST_F(PlayGameSceneTest, IconTapPlayAndBackKey) {
    startJavaWith({"com.example.game0"});
    NextScene* next = NextScene::create();
    PlayGameScene* scene = show(serverList(4), next);
    ASSERT_EQ(scene->items->count(), 3u);
    java.mark();
    tapNode(scene->items->at<Node>(0));
    frames(1);
    EXPECT_EQ(events(), std::vector<std::string>{event("CrossPromoX", "Scene>MarketAppURL", "com.example.game1")});
    EXPECT_EQ(opened(), std::vector<std::string>{openURL("https://store.example.com/com.example.game1")});

    Platform::backKey();
    seconds(1);
    EXPECT_EQ(runningLayer(), scene);

    java.mark();
    tapNode(scene->playButton);
    tapNode(scene->playButton);  // a second tap during the fade
    seconds(1);
    EXPECT_EQ(events(), std::vector<std::string>{event("CrossPromoX", "Scene>PlayNow", "Clicked")});
    EXPECT_EQ(runningLayer(), next);
}
