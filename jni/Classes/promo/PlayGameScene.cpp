#include "promo/PlayGameScene.h"

#include <algorithm>
#include "GameConfig.h"
#include "ads/VeltoAdServiceX.h"
#include "bridges/GoogleAnalyticsX.h"
#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "promo/CrossPromo.h"
#include "promo/CrossPromoX.h"

using namespace eng;

namespace {

// However few games there are, the row scrolls like one of five.
constexpr size_t kMinRowIcons = 5;
constexpr float kIconStep = 1.4f;   // icon widths from one icon to the next
constexpr float kIconSlot = 0.45f;  // an icon's side, of the row's height

const char* backgroundPicture() {
    GameManager* gm = GameManager::sharedGameManager();
    const bool landscape = gm->screenOrientation == 2;
    if (gm->publisherBrand == 1)
        return landscape ? "CrossPromoX/cpx_scene_velto_landscape.png" : "CrossPromoX/cpx_scene_velto_portrait.png";
    return landscape ? "CrossPromoX/cpx_scene_quillaby_landscape.png" : "CrossPromoX/cpx_scene_quillaby_portrait.png";
}

float contentScale() {
    const float s = Director::instance()->getContentScaleFactor();
    return s > 0 ? s : 1.0f;
}

}  // namespace

PlayGameScene* PlayGameScene::create(BaseScene* next, Array* games) { return createWith<PlayGameScene>(next, games); }

bool PlayGameScene::init(BaseScene* next, Array* list) {
    if (!BaseScene::init()) return false;
    GameManager::sharedGameManager()->houseIconsAllowed = false;
    nextScene = next;
    games = list ? list : Array::create();
    items = Array::create();
    GoogleAnalyticsX::GA_sendScreenMeasurement("CrossPromoX Scene");
    setContents();
    return true;
}

void PlayGameScene::setContents() {
    setBackground(backgroundPicture());
    backgroundSize = background->getContentSize();
    setPlayGame();
    setIconScroll();
}

void PlayGameScene::setPlayGame() {
    const float W = backgroundSize.width, H = backgroundSize.height;
    card = ColorLayer::create(Color4B(0, 0, 0, 0), 0.6f * W, 0.2f * H);
    card->setPosition(0.2f * W, 0.535f * H);
    background->addChild(card);
    const float w = card->getContentSize().width, h = card->getContentSize().height;

    gameIcon = Sprite::create("Icon-144.png");
    gameIcon->setPosition(0.2f * w, 0.5f * h);
    card->addChild(gameIcon);

    title = Label::create(config::GAME_TITLE, "Images/CrossPromoX/Vani.ttf", 28 / contentScale(),
                          Size(0.5f * w, 0.7f * h), TextAlign::Center, VerticalAlign::Top);
    title->setColor(Color3B(0, 0, 0));
    title->setAnchorPoint(Vec2(0, 0));
    title->setPosition(0.425f * w, 0.185f * h);
    card->addChild(title);

    playButton = ImageItem::create("CrossPromoX/cpx_scene_play_button.png", "CrossPromoX/cpx_scene_play_button.png",
                                   bind(this, &PlayGameScene::moveToNextScene));
    playButton->setPosition(0.68f * w, 0.25f * h);
    Menu* menu = Menu::create({playButton});
    menu->setPosition(0, 0);
    card->addChild(menu);
}

void PlayGameScene::setIconScroll() {
    const float W = backgroundSize.width, H = backgroundSize.height;
    ColorLayer* layer = ColorLayer::create(Color4B(0, 0, 0, 0), 0.6f * W, 0.18f * H);
    layer->setPosition(0.2f * W, 0.225f * H);
    const Size view = layer->getContentSize();
    ScrollView* view_ = ScrollView::create(view);
    view_->setPosition(0, 0);
    view_->setDirection(ScrollDirection::Horizontal);
    view_->setBounceable(false);
    layer->addChild(view_);

    VeltoAdServiceX* ads = VeltoAdServiceX::sharedVeltoAdServiceX();
    const float fontSize = 15 / contentScale();
    // Every icon is drawn at the slot's size, whatever its picture's pixels:
    // a downloaded 512-px icon takes the place an 80-px one does.
    const float side = kIconSlot * view.height;
    // The caption's lines must fit between the icon and the row's bottom.
    const float captionRoom = 0.35f * view.height - 0.05f * side;
    const float start = 0.05f * Director::instance()->getWinSize().width;
    float x = start;
    for (size_t i = 0; i < games->count(); ++i) {
        auto* game = games->at<CrossPromo>(i);
        if (!game) continue;
        if (ads->NAS_isApplicationInstalled(game->getPackageName())) continue;
        const std::string path = promoText(game->getLocalImagePath());
        ImageItem* item = ImageItem::create(path, path, bind(this, &PlayGameScene::gameItemCallBack));
        if (!item) continue;
        const Size picture = item->getContentSize();
        if (picture.width <= 0 || picture.height <= 0) continue;
        const float k = side / std::max(picture.width, picture.height);
        item->setScale(k);
        item->setAnchorPoint(Vec2(0, 0));
        item->setPosition(x, 0.35f * view.height);
        item->setTag(static_cast<int>(i));  // the list position, whatever was skipped
        const Size iconSize(k * picture.width, k * picture.height);
        // Laid out at the drawn size (the caption undoes the icon's scale),
        // wrapped at words and made smaller when a word or the lines do not fit.
        Label* caption =
            Label::create(promoText(game->getName()), "Arial", fontSize, Size(iconSize.width, 2 * iconSize.height),
                          TextAlign::Center, VerticalAlign::Top);
        if (!caption->shrinkToFit(0.5f * fontSize, captionRoom))
            log("PlayGameScene: the name \"%s\" does not fit under its icon", caption->getString().c_str());
        caption->setColor(Color3B(0, 0, 0));
        caption->setAnchorPoint(Vec2(0, 0));
        caption->setScale(1 / k);
        caption->setPosition(0, -2.05f * picture.height);
        item->addChild(caption);
        items->addObject(item);
        x += kIconStep * iconSize.width;
    }
    if (items->count() == 0) return;  // every game is installed: the card alone

    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    view_->addChild(menu, 2);
    // At least five icons' worth; and the last icon whole at the end of the
    // scroll, with the room before the first icon after it too.
    const Node* last = items->at<Node>(items->count() - 1);
    const float lastEnd = last->getPositionX() + last->getScaleX() * last->getContentSize().width + start;
    const float width =
        std::max(kIconStep * side * static_cast<float>(std::max(items->count(), kMinRowIcons)), lastEnd);
    view_->setContentSize(Size(width, side * 0.2f * H));
    background->addChild(layer);
    row = layer;
    scroll = view_;
}

void PlayGameScene::gameItemCallBack(Object* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item || item->getTag() < 0) return;
    CrossPromoX::openGamePage(games->at<CrossPromo>(static_cast<size_t>(item->getTag())), "Scene>MarketAppURL");
}

void PlayGameScene::moveToNextScene(Object*) {
    // A second tap during the fade must not show the next scene twice.
    if (!nextScene || movedOn) return;
    movedOn = true;
    GoogleAnalyticsX::GA_sendEvent("CrossPromoX", "Scene>PlayNow", "Clicked");
    Scene* scene = Scene::create();
    scene->addChild(nextScene);
    SceneTable::fadeTo(scene);
}
