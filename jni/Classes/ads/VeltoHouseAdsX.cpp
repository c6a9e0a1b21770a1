/*
 * Shows the house banner and the house interstitial, and takes taps on them to the store through
 * the grown-up gate. One shared node holds counted references to both, so they do not depend on
 * the scene that displays them. Showing the banner only builds it and makes this node the
 * director's notification node; the per-frame visit then attaches it to the running scene. The
 * interstitial goes straight into the running scene as a dimming layer with a menu above it, and
 * comes down on the cross or after the store link has been opened.
 */
#include "ads/VeltoHouseAdsX.h"

#include <cctype>
#include <string>
#include "ads/VeltoHouseAdsBGX.h"
#include "gate/GrownUpGuard.h"

namespace {

constexpr const char* kBannerImage = "VeltoHouseAds/Velto_House_Banner_Portrait.png";
constexpr const char* kInterstitialImage = "VeltoHouseAds/Velto_House_Interstitial_Portrait.png";
constexpr const char* kCloseImage = "VeltoHouseAds/Velto_House_interstitial_close.png";
constexpr const char* kStoreBadgeImage = "VeltoHouseAds/Googleplay.png";
constexpr const char* kPublisherName = "Velto Apps";

// A node removed from inside its own touch handler must outlive the handler.
void keepUntilFrameEnd(eng::Object* o) {
    // The extra reference is given back when the autorelease pool is next emptied, so the count
    // ends as it began while the object survives the current call.
    o->retain();
    o->autorelease();
}

}  // namespace

VeltoHouseAdsX* VeltoHouseAdsX::s_sharedVeltoHouseAdsX = nullptr;

VeltoHouseAdsX* VeltoHouseAdsX::sharedVeltoHouseAdsX() {
    if (!s_sharedVeltoHouseAdsX) {
        // Nothing here releases the shared node, so the `this` bound into the button callbacks and
        // the gate's lambda stays valid.
        s_sharedVeltoHouseAdsX = new VeltoHouseAdsX();
        s_sharedVeltoHouseAdsX->init();
    }
    return s_sharedVeltoHouseAdsX;
}

std::string VeltoHouseAdsX::storeSearchLink() {
    return "market://search?q=" + eng::urlQueryEscaped(std::string("pub:") + kPublisherName);
}

// ---------------------------------------------------------------------------
// Banner

void VeltoHouseAdsX::NHA_showHouseBannerAd() {
    const eng::Size win = eng::Director::instance()->getWinSize();
    eng::ImageItem* item =
        eng::ImageItem::create(kBannerImage, kBannerImage, eng::bind(this, &VeltoHouseAdsX::NHA_BannerClicked));
    // A second call keeps the banner already there and lets the new item go. The position is the
    // item's centre: on a screen 1024 high, a banner 100 high sits at 974 and touches the top
    // edge.
    if (item && !bannerMenu_) {
        item->setPosition(win.width / 2, win.height - item->getContentSize().height / 2);
        eng::Menu* menu = eng::Menu::create({item});
        if (menu) {
            menu->setPosition(0, 0);
            bannerMenu_ = menu;
        }
    }
    // The banner has no parent yet; being the notification node is what gets visit called and the
    // banner attached.
    eng::Director::instance()->setNotificationNode(this);
}

void VeltoHouseAdsX::NHA_hideHouseBannerAd() {
    if (!bannerMenu_) return;
    eng::Director::instance()->setNotificationNode(nullptr);
    // Must come before the reset below, which may drop the last reference while the banner's own
    // tap is still being handled.
    keepUntilFrameEnd(bannerMenu_.get());
    if (bannerMenu_->getParent()) bannerMenu_->removeFromParent(true);
    bannerMenu_.reset();
}

void VeltoHouseAdsX::visit(eng::Renderer& r, const eng::AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (bannerMenu_) {
        eng::Scene* running = eng::Director::instance()->getRunningScene();
        // Three cases: no parent, so attach to the running scene; a parent that still runs, so
        // leave it; a parent that has stopped, so detach without cleanup, because the same menu is
        // used again.
        eng::Node* parent = bannerMenu_->getParent();
        // A replaced scene that is still alive no longer runs: move on with the player.
        if (parent && !parent->isRunning() && running && parent != running) {
            bannerMenu_->removeFromParent(false);
            parent = nullptr;
        }
        if (!parent && running) running->addChild(bannerMenu_.get(), 0);
    }
    eng::Node::visit(r, parentToWorld, parentOpacity);
}

// ---------------------------------------------------------------------------
// Interstitial

void VeltoHouseAdsX::NHA_showHouseInterstitialAd() {
    if (dimBackground_ || interstitialMenu_) return;
    eng::Scene* running = eng::Director::instance()->getRunningScene();
    if (!running) return;
    const eng::Size win = eng::Director::instance()->getWinSize();

    // The picture comes first: a dimming layer without a picture over it
    // would swallow every touch with nothing to tap.
    eng::ImageItem* image = nullptr;
    if (eng::TextureCache::instance()->addImage(kInterstitialImage))
        image = eng::ImageItem::create(kInterstitialImage, kInterstitialImage,
                                       eng::bind(this, &VeltoHouseAdsX::NHA_InterstitialClicked));
    if (!image) {
        eng::log("Velto House Ads | interstitial picture %s cannot be loaded; nothing shown", kInterstitialImage);
        return;
    }
    image->setPosition(win.width / 2, win.height / 2);
    image->setScaleX(1.0f);
    image->setScaleY(0.8f);
    // This is the unscaled size, which is what children are placed in. They shrink with the image:
    // a child at height 320 shows 0.8 x 320 = 256 above the image's bottom edge.
    const eng::Size size = image->getContentSize();

    eng::ImageItem* close =
        eng::ImageItem::create(kCloseImage, kCloseImage, eng::bind(this, &VeltoHouseAdsX::NHA_CrossClicked));
    if (close) {
        const eng::Size closeSize = close->getContentSize();
        // The centre lies 0.6 of the cross's size in from the corner, so a cross 100 wide keeps a
        // gap of 10 to the edge.
        close->setPosition(size.width - 0.6f * closeSize.width, size.height - 0.6f * closeSize.height);
        eng::Menu* closeMenu = eng::Menu::create({close});
        if (closeMenu) {
            closeMenu->setPosition(0, 0);
            // Touch priority belongs to a menu, not to an item, so the cross needs a menu of its
            // own to be asked before the image.
            closeMenu->setTargetedTouch(kClosePriority, true);
            image->addChild(closeMenu);
        }
    }

    eng::Sprite* badge = eng::Sprite::create(kStoreBadgeImage);
    if (badge) {
        badge->setPosition(1.85f * badge->getContentSize().width, 0.32f * size.height);
        image->addChild(badge);
    }

    eng::Menu* menu = eng::Menu::create({image});
    // Leaving here, before the dimming layer is added, keeps a failed menu from blocking the
    // screen.
    if (!menu) return;
    if (VeltoHouseAdsBGX* background = VeltoHouseAdsBGX::create()) {
        dimBackground_ = background;
        background->setContentSize(win);
        background->setColor(eng::Color3B(0, 0, 0));
        background->setOpacity(140);
        running->addChild(background, 0);
    }
    menu->setTargetedTouch(kInterstitialPriority, true);
    interstitialMenu_ = menu;
    // Starts one screen height up and drops to its place in a second, overshooting slightly before
    // it settles.
    menu->setPosition(0, win.height);
    running->addChild(menu, 1);
    menu->runAction(eng::EaseBackOut::create(eng::MoveTo::create(1.0f, eng::Vec2(0, 0))));
}

void VeltoHouseAdsX::NHA_hideHouseInterstitialAd() {
    if (dimBackground_) {
        keepUntilFrameEnd(dimBackground_.get());
        eng::TouchDispatcher::instance()->removeReceiver(
            static_cast<eng::TargetedTouchReceiver*>(dimBackground_.get()));
        dimBackground_->removeFromParent(true);
        dimBackground_.reset();
    }
    // Each half is checked on its own, so hiding works with only one of them present and does
    // nothing when neither is.
    if (interstitialMenu_) {
        keepUntilFrameEnd(interstitialMenu_.get());
        interstitialMenu_->removeFromParent(true);
        interstitialMenu_.reset();
    }
}

// ---------------------------------------------------------------------------
// Taps

void VeltoHouseAdsX::NHA_BannerClicked(eng::Object*) { NHA_GotoStore(); }

void VeltoHouseAdsX::NHA_InterstitialClicked(eng::Object*) {
    // Behind the gate the interstitial stays up until the store opens: a
    // cancelled gate leaves it as it was.
    GrownUpGuard::run([this] {
        // The gate has been answered by the time this runs, so the link goes directly to Java.
        eng::Java::openURL(storeSearchLink());
        NHA_hideHouseInterstitialAd();
    });
}

void VeltoHouseAdsX::NHA_CrossClicked(eng::Object*) { NHA_hideHouseInterstitialAd(); }

void VeltoHouseAdsX::NHA_GotoStore() { GrownUpGuard::openURL(storeSearchLink()); }
