/*
 * Lays out a row of icon buttons on a black strip a tenth of the window high, with a star effect
 * beneath them. init sizes the layer and takes the list, then setContent adds the stars and the
 * icons, whose menu is drawn above. Each icon's tag is its index in games, and gameItemCallBack
 * looks the record up by it, so the list must keep its order while the banner is in use.
 */
#include "promo/HouseIconsBannerLayer.h"

#include <algorithm>
#include "ads/VeltoAdServiceX.h"
#include "bridges/GoogleAnalyticsX.h"
#include "core/GameManager.h"
#include "promo/CrossPromo.h"
#include "promo/CrossPromoX.h"

using namespace eng;

namespace {

// Brand 2 and orientation 1 are tested for; all other values fall to the first brand and to
// landscape.
const char* publisherPicture() {
    GameManager* gm = GameManager::sharedGameManager();
    const bool secondBrand = gm->publisherBrand == 2;
    const bool portrait = gm->screenOrientation == 1;
    if (secondBrand)
        return portrait ? "CrossPromoX/cpx_banner_quillaby_portrait.png"
                        : "CrossPromoX/cpx_banner_quillaby_landscape.png";
    return portrait ? "CrossPromoX/cpx_banner_veltoapps_portrait.png"
                    : "CrossPromoX/cpx_banner_veltoapps_landscape.png";
}

}  // namespace

HouseIconsBannerLayer* HouseIconsBannerLayer::create(Array* games) { return createWith<HouseIconsBannerLayer>(games); }

bool HouseIconsBannerLayer::init(Array* list) {
    windowSize = Director::instance()->getWinSize();
    if (!ColorLayer::init(Color4B(0, 0, 0, 255), windowSize.width, 0.1f * windowSize.height)) return false;
    setPosition(0, 0);
    // Both arrays must exist before setContent, because addGameItems walks one and fills the other
    // without a null check.
    games = list ? list : Array::create();
    items = Array::create();
    setContent();
    setTargetedTouch(TouchDispatcher::kMenuPriority, true);
    setTouchEnabled(true);
    return true;
}

bool HouseIconsBannerLayer::onTouchBegan(Touch* touch) {
    // Hiding the banner does not switch its touches off, so an invisible one has to decline them
    // itself or it would block the scene beneath. A hidden parent counts as well.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    const Size s = getContentSize();
    // Taken in world coordinates at each touch, so the area follows the strip while it slides in.
    const Rect strip = nodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
    return strip.containsPoint(touch->getLocation());
}

void HouseIconsBannerLayer::setContent() {
    setContentSize(Size(windowSize.width, 0.1f * windowSize.height));
    setPosition(0, 0);
    addstars();
    addGameItems();
}

void HouseIconsBannerLayer::addstars() {
    const Size s = getContentSize();
    stars = ParticleSystem::create("CrossPromoX/stars.plist");
    if (Texture* star = TextureCache::instance()->addImage("CrossPromoX/star.png")) stars->setTexture(star);
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(0.05f * s.width, 0.5f * s.height);
    addChild(stars);
}

void HouseIconsBannerLayer::addGameItems() {
    const Size s = getContentSize();
    VeltoAdServiceX* ads = VeltoAdServiceX::sharedVeltoAdServiceX();
    float x = 0.1f * s.width;
    for (size_t i = 0; i < games->count(); ++i) {
        auto* game = games->at<CrossPromo>(i);
        if (!game) continue;
        if (ads->NAS_isApplicationInstalled(game->getPackageName())) continue;
        const std::string path = promoText(game->getLocalImagePath());
        ImageItem* item = ImageItem::create(path, path, bind(this, &HouseIconsBannerLayer::gameItemCallBack));
        if (!item) continue;
        // Drawn at the slot's size whatever the picture's pixels: 0.8 of the
        // strip's height (0.1 of it above and below), and narrower than the
        // step to the next icon.
        const Size picture = item->getContentSize();
        if (picture.width <= 0 || picture.height <= 0) continue;
        // On a strip of 1000 by 80, a 128 by 128 picture gets min(64/128, 200/128) = 0.5 and is
        // drawn 64 by 64.
        item->setScale(std::min(0.8f * s.height / picture.height, 0.2f * s.width / picture.width));
        item->setAnchorPoint(Vec2(0, 0));
        item->setPosition(x, 0.1f * s.height);
        // The tag is the list position, so a tap finds its game whatever was skipped.
        item->setTag(static_cast<int>(i));
        items->addObject(item);
        if (items->count() >= kMaxIcons) break;
        // Only a placed icon moves x on, so skipped games leave no gap. The four slots start at
        // 0.1, 0.32, 0.54 and 0.76 of the width; the last icon, at most 0.2 wide, ends by 0.96.
        x += 0.22f * s.width;
    }
    // Reached with an empty list, with every game installed, or when no icon could be made. The
    // picture keeps its own size and starts at the strip's lower left corner.
    if (items->count() == 0) {
        const char* picture = publisherPicture();
        ImageItem* item = ImageItem::create(picture, picture, bind(this, &HouseIconsBannerLayer::publisherURLCallBack));
        if (item) {
            item->setAnchorPoint(Vec2(0, 0));
            item->setPosition(0, 0);
            items->addObject(item);
        }
    }
    menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 2);
}

void HouseIconsBannerLayer::gameItemCallBack(Object* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    // A negative tag would turn into a huge index in the cast below.
    if (!item || item->getTag() < 0) return;
    auto* game = games->at<CrossPromo>(static_cast<size_t>(item->getTag()));
    CrossPromoX::openGamePage(game, "Banner>MarketAppURL");
}

void HouseIconsBannerLayer::publisherURLCallBack(Object*) {
    const char* publisher = GameManager::sharedGameManager()->publisherBrand == 2 ? "Quillaby Games" : "Velto Apps";
    // Sent without checking the link first: it is built here from one of two fixed names, not
    // taken from a list.
    GoogleAnalyticsX::GA_sendEvent("CrossPromoX", "Banner>MarketPubURL", publisher);
    CrossPromoX::CPX_openStoreLink(CrossPromoX::publisherSearchLink(publisher));
}
