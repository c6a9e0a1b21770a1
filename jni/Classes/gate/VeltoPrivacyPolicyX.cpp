/*
 * Shows a notice card until its acceptance is found in the settings. The card is built whole
 * before it is added to a parent, and entering the scene starts its drop from above. The link
 * hands the page to the grown-ups' guard and leaves the card up, while the accept button stores
 * the flag first and then sends the card away. Once the card is leaving, both buttons are dead.
 */
#include "gate/VeltoPrivacyPolicyX.h"

#include <cmath>
#include "GameConfig.h"
#include "gate/GrownUpGuard.h"

using namespace eng;

namespace {

// A family name, resolved through fontconfig to a metric-compatible font.
constexpr const char* kFont = "Arial";
constexpr const char* kBackgroundImage = "VeltoParentalControls/ppx_background.png";
constexpr const char* kHeaderImage = "VeltoParentalControls/ppx_header.png";
constexpr const char* kAcceptImage = "VeltoParentalControls/ppx_accept.png";
constexpr const char* kIconImage = "Icon@2x.png";

float scaled(float size) { return size / Director::instance()->getContentScaleFactor(); }

}  // namespace

std::string VeltoPrivacyPolicyX::withoutScheme(const std::string& url) {
    // Only the first separator counts, and an address without one comes back unchanged.
    const size_t sep = url.find("://");
    return sep == std::string::npos ? url : url.substr(sep + 3);
}

// The shortened address is for reading only; the link opens the full one from the settings.
std::string VeltoPrivacyPolicyX::noticeText() {
    return std::string(
               "PRIVACY POLICY:\nAs a designer of kids games, we understand how important privacy is in this "
               "modern, digital world. You can read our privacy policy here: ") +
           withoutScheme(config::PRIVACY_POLICY_URL) + ".\n\n" +
           "ADVERTISEMENT:\nThis app contains advertisements which may take you outside of our app.\n\nNEED "
           "HELP?\nContact us with any questions or comments: " +
           config::CONTACT_EMAIL;
}

void VeltoPrivacyPolicyX::showPrivacyPolicy(Node* parent) {
    if (!parent) return;
    // A key that was never stored reads as false, so a first start shows the notice.
    if (SettingsStore::instance()->getBool(kAcceptedKey, false)) return;
    if (VeltoPrivacyPolicyX* panel = create()) parent->addChild(panel, 0);
}

VeltoPrivacyPolicyX* VeltoPrivacyPolicyX::create() { return createWith<VeltoPrivacyPolicyX>(); }

bool VeltoPrivacyPolicyX::init() {
    if (!Layer::init()) return false;
    winSize = Director::instance()->getWinSize();

    background = Sprite::create(kBackgroundImage);
    background->setPosition(0.5f * winSize.width, 0.5f * winSize.height);
    addChild(background);
    const Size card = background->getContentSize();
    const float W = card.width, H = card.height;

    header = Sprite::create(kHeaderImage);
    const Size headerSize = header->getContentSize();
    header->setPosition(0.5f * W, H - 0.5f * headerSize.height);
    background->addChild(header);

    Sprite* icon = Sprite::create(kIconImage);
    icon->setPosition(0.9f * icon->getContentSize().width, 0.5f * headerSize.height);
    header->addChild(icon);

    Label* link = Label::create("Privacy Policy", kFont, scaled(20));
    link->setColor(Color3B(0, 0, 255));
    linkItem = LabelItem::create(link, bind(this, &VeltoPrivacyPolicyX::privacyPolicyLinkCallback));
    const Size linkSize = link->getContentSize();
    linkItem->setPosition(0.6f * linkSize.width, 0.8f * linkSize.height);

    // Both states use the same image, so the button does not change its look while pressed.
    acceptButton = ImageItem::create(kAcceptImage, kAcceptImage, bind(this, &VeltoPrivacyPolicyX::okayBtnCallback));
    const Size acceptSize = acceptButton->getContentSize();
    acceptButton->setPosition(0.5f * W, 0.5f * acceptSize.height + 10);

    menu_ = Menu::create({acceptButton, linkItem});
    menu_->setPosition(0, 0);
    background->addChild(menu_, 1);

    scrollView = ScrollView::create(Size(0.94f * W, 0.4f * H));
    scrollView->setDirection(ScrollDirection::Vertical);
    scrollView->setBounceable(true);
    scrollView->setPosition(0.1f * acceptSize.width, 1.9f * acceptSize.height);
    // The content is taller than the view, which is what makes it scroll: with H = 600, 540 of
    // content lie behind a window of 240, leaving 300 to scroll.
    scrollView->setContentSize(Size(0.94f * W, 0.9f * H));
    background->addChild(scrollView);

    // The fixed box wraps lines at 0.9 W and starts the text at its top edge. The font size is
    // rounded down to a whole number, so 13.3 becomes 13.
    textLabel = Label::create(noticeText(), kFont, std::floor(scaled(20)), Size(0.9f * W, H), TextAlign::Left,
                              VerticalAlign::Top);
    textLabel->setColor(Color3B(0, 0, 0));
    const Size textSize = textLabel->getContentSize();
    ColorLayer* page = ColorLayer::create(Color4B(255, 255, 255, 0), textSize.width, textSize.height);
    // Centred at 0.4 H, a box of height H reaches from -0.1 H to 0.9 H, so its top edge meets the
    // top of the scroll content. Changing the content height or the box height means changing this
    // factor too.
    textLabel->setPosition(0.5f * textSize.width, 0.4f * H);
    page->addChild(textLabel);
    scrollView->addChild(page);
    // The lowest offset shows the top of the content: the text opens on its first line.
    scrollView->setContentOffset(Vec2(0, scrollView->minContainerOffset().y), false);
    return true;
}

void VeltoPrivacyPolicyX::onEnter() {
    Layer::onEnter();
    // The drop runs on the first entry only; a later one leaves the card in place.
    if (entered_) return;
    entered_ = true;
    setPosition(0, winSize.height);
    // Moves down by the layer's own height from one window height up, so a layer as tall as the
    // window comes to rest at y = 0.
    runAction(EaseElasticOut::create(MoveBy::create(3.0f, Vec2(0, -getContentSize().height)), 0.5f));
}

void VeltoPrivacyPolicyX::privacyPolicyLinkCallback(Object*) {
    if (leaving_) return;
    // Leaves the notice where it is: reading the page is not accepting it.
    GrownUpGuard::openURL(config::PRIVACY_POLICY_URL);
}

void VeltoPrivacyPolicyX::okayBtnCallback(Object*) {
    if (leaving_) return;
    SettingsStore* store = SettingsStore::instance();
    // Stored and flushed before the slide begins, so that quitting during the animation does not
    // bring the notice back. A failed flush is only logged, and the card leaves all the same.
    store->setBool(kAcceptedKey, true);
    if (!store->flush()) log("privacy notice: the acceptance could not be written to storage yet");
    removeFromParentWithAnimation(nullptr);
}

void VeltoPrivacyPolicyX::removeFromParentWithAnimation(Object*) {
    if (leaving_) return;
    // Set before the slide starts: a second tap on accept, or a tap on the link, does nothing
    // during the 1.5 s in which the card is still visible.
    leaving_ = true;
    if (menu_) menu_->setEnabled(false);
    // The way out is measured by the card, not the window: a card 600 high travels 900 upwards.
    const float H = background ? background->getContentSize().height : winSize.height;
    // Out of view above the screen, then detached: an unseen panel would
    // otherwise stay in the scene with its menu and scroll view registered.
    runAction(Sequence::create(
        {EaseElasticOut::create(MoveBy::create(1.5f, Vec2(0, 1.5f * H)), 1.5f), RemoveSelf::create(true)}));
}
