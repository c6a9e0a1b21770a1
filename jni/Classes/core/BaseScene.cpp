/*
 * Gives scenes their common ground: a background, navigation buttons, the daily-bonus hint, the
 * coach's hand and delayed requests. The background should be set before the buttons, because
 * buttons and window measurements refer to it when it exists. Further pictures are decoded in
 * small groups over later frames. Delayed work goes through requestAfterDelay: leaving the scene
 * cancels what is waiting and refuses more until the scene is entered again. Overlays and the hint
 * count as cover, which the coach asks about through isCovered.
 */
#include "core/BaseScene.h"
#include "core/BackgroundBleed.h"
#include "core/GameAssert.h"
#include "core/GameManager.h"
#include "core/Overlay.h"
#include "core/SoundManager.h"
#include "menus/PlayBonusMessage.h"
#include "promo/CrossPromoX.h"
#include "promo/HouseIconsBannerLayer.h"

#include <algorithm>
#include <cmath>

using namespace eng;

bool BaseScene::init() {
    if (!Layer::init()) return false;
    // setBackground reads this flag, so a scene that wants no banner must clear it after this init
    // and before setting its background.
    GameManager::sharedGameManager()->houseIconsAllowed = true;
    setKeypadEnabled(true);
    // The window size serves until setBackground replaces it with the picture's size.
    backgroundSize = Director::instance()->getWinSize();
    // Over everything the scene draws; it only ever shows while nothing covers it.
    coach = Coach::create("Coach/hand.png");
    if (coach) {
        coach->setDescription([this](Hint& h) { return describeHint(h); });
        coach->setBlocked([this] { return isCovered(); });
        addChild(coach, 1000);
    }
    return true;
}

bool BaseScene::describeHint(Hint&) { return false; }

void BaseScene::coachProgress() {
    if (coach) coach->progress();
}

// Looks at direct children of the scene, its background and its parent; an overlay nested deeper
// is not seen. The hint is skipped in that search because it stays a child while hidden, and
// playBonusMessageShown speaks for it instead.
bool BaseScene::isCovered() const {
    if (playBonusMessageShown) return true;
    auto covers = [this](const Node* holder) {
        if (!holder) return false;
        for (const Node* n : holder->getChildren())
            if (n != playBonusMessage && n->isVisible() && n->getName() == kOverlayNodeName) return true;
        return false;
    };
    return covers(this) || covers(background) || covers(getParent());
}

void BaseScene::setBackground(const std::string& path, const std::vector<std::string>& alsoShown) {
    std::vector<std::string> pictures{path};
    const std::string bleed = BackgroundBleed::pathFor(path);
    if (Files::instance()->isFileExist(bleed)) pictures.push_back(bleed);
    pictures.insert(pictures.end(), alsoShown.begin(), alsoShown.end());
    TextureCache* cache = TextureCache::instance();
    // The background, its bleed and the extra pictures are loaded in one batch, before the sprites
    // below are created from them.
    cache->addImages(pictures);
    for (const std::string& p : pictures)
        if (Texture* t = cache->textureForKey(p)) shownPictures.emplace_back(t);
    Size win = Director::instance()->getWinSize();
    background = Sprite::create(path);
    background->setPosition(win.width / 2, win.height / 2);
    backgroundSize = background->getContentSize();
    addChild(background, 0);
    BackgroundBleed::addTo(background, path);

    GameManager* gm = GameManager::sharedGameManager();
    if (gm->houseIconsAllowed && gm->houseAdBannerShown) {
        HouseIconsBannerLayer* banner = CrossPromoX::sharedCrossPromoX()->CPX_showHouseIconsBannerFromServer();
        if (!banner) {
            log("BaseScene: no house icons banner to show");
            return;
        }
        addChild(banner, 100);
    }
}

namespace {
const char* const kLaterPicturesKey = "later pictures";
// One for the main thread and each of the texture cache's helpers: a frame
// of them costs about the largest one's decode.
constexpr size_t kLaterPicturesPerFrame = 4;
}  // namespace

void BaseScene::decodeAfterFirstFrame(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    // Calls add up: new paths join the end of the queue and are worked off under the same key.
    laterPictures_.insert(laterPictures_.end(), paths.begin(), paths.end());
    schedule(kLaterPicturesKey, [this](float) { decodeSomeLaterPictures(); });
}

void BaseScene::decodeSomeLaterPictures() {
    // The first call comes in the frame that first draws the scene, before
    // it draws: that frame is left alone.
    if (!firstFrameDrawn_) {
        firstFrameDrawn_ = true;
        return;
    }
    // Ten queued pictures are taken as 4, 4 and 2 over three calls, after the first call that is
    // skipped.
    const size_t n = std::min(laterPictures_.size(), kLaterPicturesPerFrame);
    const std::vector<std::string> now(laterPictures_.begin(), laterPictures_.begin() + long(n));
    laterPictures_.erase(laterPictures_.begin(), laterPictures_.begin() + long(n));
    TextureCache* cache = TextureCache::instance();
    cache->addImages(now);
    Renderer* r = Director::instance()->getRenderer();
    for (const std::string& p : now)
        if (Texture* t = cache->textureForKey(p)) {
            shownPictures.emplace_back(t);
            // Made ready to draw now, so the frame that first shows it
            // (the tap's) does not pay for that either.
            if (r) r->prepareCopy(t, Color4B(255, 255, 255, 255));
        }
    // Later paths schedule the work again. firstFrameDrawn_ stays true, so they start without
    // another skipped call.
    if (laterPictures_.empty()) unschedule(kLaterPicturesKey);
}

void BaseScene::setNavButtons(bool nextVisible) {
    // The width comes from the background if there is one, so the fractions below place the
    // buttons on it; otherwise backgroundSize still holds the window size from init.
    const float w = background ? background->getContentSize().width : backgroundSize.width;
    const float h = backgroundSize.height;

    nextButton = ImageItem::create("Navigation/next.png", "Navigation/next.png", [this](Object*) {
        coachProgress();
        nextBtnPressed();
    });
    nextButton->setPosition(0.75f * w, 0.1f * h);
    backButton = ImageItem::create("Navigation/back.png", "Navigation/back.png", [this](Object*) {
        coachProgress();
        prevBtnPressed();
    });
    backButton->setPosition(0.25f * w, 0.1f * h);
    nextButton->setVisible(nextVisible);

    Menu* menu = Menu::create({nextButton, backButton});
    menu->setPosition(0, 0);
    // The buttons stand on the background; without one they stand on the scene.
    Node* holder = background ? static_cast<Node*>(background) : static_cast<Node*>(this);
    holder->addChild(menu, 15);

    // On a background 768 wide the button sways between 576 and about 561. The targets are
    // absolute, so moving the button elsewhere means stopping this action first.
    nextButton->runAction(RepeatForever::create(Sequence::create(
        {MoveTo::create(0.5f, Vec2(0.73f * w, 0.1f * h)), MoveTo::create(0.5f, Vec2(0.75f * w, 0.1f * h))})));
}

// Converts two opposite window corners to the background's space. An unscaled background 768 wide,
// centred in a window 1000 wide, gives x from -116 to 884. Taking the minimum and the absolute
// difference keeps the sizes positive if the background is mirrored.
Rect BaseScene::windowOnBackground() const {
    const Size win = Director::instance()->getWinSize();
    if (!background) return Rect(0, 0, win.width, win.height);
    const Vec2 lo = background->convertToNodeSpace(Vec2(0, 0));
    const Vec2 hi = background->convertToNodeSpace(Vec2(win.width, win.height));
    return Rect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y));
}

// Gives the x at which a node anchored in its middle lies just outside the window: width 100 at
// scale 2 puts it 100 beyond the edge. The absolute scale covers mirrored nodes, and a null node
// gives the edge itself. The three methods below do the same for the other sides.
float BaseScene::leftOfWindow(const Node* n) const {
    return windowOnBackground().minX() - 0.5f * (n ? n->getContentSize().width * std::fabs(n->getScaleX()) : 0);
}

float BaseScene::rightOfWindow(const Node* n) const {
    return windowOnBackground().maxX() + 0.5f * (n ? n->getContentSize().width * std::fabs(n->getScaleX()) : 0);
}

float BaseScene::aboveWindow(const Node* n) const {
    return windowOnBackground().maxY() + 0.5f * (n ? n->getContentSize().height * std::fabs(n->getScaleY()) : 0);
}

float BaseScene::belowWindow(const Node* n) const {
    return windowOnBackground().minY() - 0.5f * (n ? n->getContentSize().height * std::fabs(n->getScaleY()) : 0);
}

void BaseScene::moveInBound(Node* sprite, Vec2 point) {
    const float h = backgroundSize.height;
    // Height is held between 20 and 80 per cent of the background: about 205 to 819 on one 1024
    // high.
    if (point.y >= 0.8f * h) point.y = 0.8f * h;
    else if (point.y <= 0.2f * h) point.y = 0.2f * h;
    // Sideways the tool goes where the finger goes, but never past the
    // window's edge: a tool half out of sight is one a child cannot take back.
    const Rect win = windowOnBackground();
    const float half = sprite ? 0.5f * sprite->getContentSize().width * std::fabs(sprite->getScaleX()) : 0;
    const float lo = win.minX() + half, hi = win.maxX() - half;
    // A tool wider than the window makes lo exceed hi; it is then centred.
    if (lo <= hi) point.x = std::min(std::max(point.x, lo), hi);
    else point.x = win.midX();
    if (sprite) sprite->setPosition(point);
}

void BaseScene::addPlayDailyBonusPopup() {
    playBonusMessageShown = false;
    playBonusMessage = PlayBonusMessage::create(this);
    if (!playBonusMessage) return;
    const float h = playBonusMessage->board ? playBonusMessage->board->getContentSize().height : 0;
    playBonusMessage->setAnchorPoint(Vec2(0.5f, 0.5f));
    playBonusMessage->setAnchorHonoured(true);
    // With a board 200 high the hint waits at y -200, is shown at 100 and later hides at -100.
    // Without a board h is 0.
    playBonusMessage->setPosition(Director::instance()->getWinSize().width / 2, -h);
    addChild(playBonusMessage, 300);
}

void BaseScene::showPlayDailyBonusMessage() { showPlayDailyBonusMessage(nullptr); }

void BaseScene::showPlayDailyBonusMessage(BaseItem* item) {
    // The hint is built on first use. If that fails the pointer stays null, and the next request
    // tries again.
    if (!playBonusMessage) addPlayDailyBonusPopup();
    if (!playBonusMessage) return;
    // A second locked item tapped while the hint is up shows that item.
    playBonusMessage->showItem(item);
    // The running hold is not restarted, so a second item is shown just for the time that remains.
    if (playBonusMessageShown) return;
    playBonusMessageShown = true;
    const float h = playBonusMessage->board ? playBonusMessage->board->getContentSize().height : 0;
    // Ends a hiding slide still under way, which would work against the new one.
    playBonusMessage->stopAllActions();
    playBonusMessage->runAction(Sequence::create({
        EaseBackOut::create(MoveTo::create(0.4f, Vec2(playBonusMessage->getPositionX(), h / 2))),
        ScaleTo::create(2.0f, 1.0f),  // holds the hint on screen
        CallFunc::create([this]() { hidePlayDailyBonusMessage(); }),
    }));
}

void BaseScene::hidePlayDailyBonusMessage() {
    if (!playBonusMessage) return;
    // Cleared as the slide down begins, so a request during it brings the hint up again and the
    // coach no longer counts the hint as cover.
    playBonusMessageShown = false;
    const float h = playBonusMessage->board ? playBonusMessage->board->getContentSize().height : 0;
    // A show still sliding in or holding must not pull the hint back up.
    playBonusMessage->stopAllActions();
    playBonusMessage->runAction(
        EaseBackIn::create(MoveTo::create(0.4f, Vec2(playBonusMessage->getPositionX(), -h / 2))));
}

// The base versions just report a failure: a scene with navigation buttons must override both this
// and prevBtnPressed.
void BaseScene::nextBtnPressed() { GAME_ASSERT_FAIL(); }

void BaseScene::prevBtnPressed() { GAME_ASSERT_FAIL(); }

void BaseScene::keyBackClicked() {
    // The back key does what the back button does; a scene without that button ends the game
    // instead.
    if (backButton) {
        prevBtnPressed();
        return;
    }
    SoundManager::sharedSoundManager()->pauseBackgroundMusic();
    Director::instance()->end();
}

void BaseScene::keyMenuClicked() {}

namespace {
// The prefix keeps request names apart from other scheduler keys, such as the one for later
// pictures.
std::string requestKey(const std::string& name) { return "scene request " + name; }
}  // namespace

void BaseScene::requestAfterDelay(const std::string& name, float delay, std::function<void()> fn) {
    if (leaving_ || !fn) return;
    // The name is listed once even if it is requested again before it has run.
    if (!isRequestPending(name)) pendingRequests_.push_back(name);
    scheduleOnce(
        requestKey(name),
        [this, name, fn = std::move(fn)](float) {
            // The name goes before fn runs, so fn may request the same name again and does not
            // find itself pending.
            pendingRequests_.erase(std::remove(pendingRequests_.begin(), pendingRequests_.end(), name),
                                   pendingRequests_.end());
            // A replacement asked for in this very frame has not started its
            // transition yet, but the player has already left.
            if (leaving_ || Director::instance()->isReplacing()) {
                log("BaseScene: request \"%s\" dropped, the scene is being left", name.c_str());
                return;
            }
            fn();
        },
        delay);
}

// Uses the same requestKey as the scheduling, or the timers would not be found. A second call
// finds an empty list and does nothing.
void BaseScene::cancelSceneRequests() {
    for (const std::string& name : pendingRequests_) {
        unschedule(requestKey(name));
        log("BaseScene: request \"%s\" cancelled, the scene is left", name.c_str());
    }
    pendingRequests_.clear();
}

bool BaseScene::isRequestPending(const std::string& name) const {
    return std::find(pendingRequests_.begin(), pendingRequests_.end(), name) != pendingRequests_.end();
}

void BaseScene::onEnter() {
    // Cleared before Layer::onEnter, so that requests made while entering are accepted.
    leaving_ = false;
    Layer::onEnter();
}

void BaseScene::onExitTransitionDidStart() {
    // Set before the cancelling and the base call, so a request made during the exit is refused
    // rather than left waiting.
    leaving_ = true;
    cancelSceneRequests();
    Layer::onExitTransitionDidStart();
}

void BaseScene::onExit() {
    // Covers an exit that did not pass through onExitTransitionDidStart; otherwise the list is
    // already empty here.
    leaving_ = true;
    cancelSceneRequests();
    Layer::onExit();
}

// Moves both buttons to a fraction inset from the sides, so setNavButtons must have run. With
// inset 0.1 and width 1000 they stand at 100 and 900, and the next button sways to 880.
void BaseScene::spreadNavButtons(float inset) {
    if (!nextButton || !backButton) return;
    const float w = background ? background->getContentSize().width : backgroundSize.width;
    const float h = backgroundSize.height;
    backButton->setPosition(inset * w, 0.1f * h);
    // The old sway has absolute targets and would pull the button back to its former place.
    nextButton->stopAllActions();
    nextButton->setPosition((1 - inset) * w, 0.1f * h);
    nextButton->runAction(
        RepeatForever::create(Sequence::create({MoveTo::create(0.5f, Vec2((0.98f - inset) * w, 0.1f * h)),
                                                MoveTo::create(0.5f, Vec2((1 - inset) * w, 0.1f * h))})));
}
