/*
 * Builds a card with a random sum or difference, collects up to three typed digits and compares
 * them with the answer when Done is pressed. The card, keypad and question are complete before the
 * panel enters a scene, and entering starts the slide in. Done shows a blinking result for a
 * second and then takes the way out that Cancel takes at once. The owner hears of a right answer
 * straight from Done, and of the closing when the slide out begins, not when it ends. One flag
 * shuts the keys and a second one marks the departure, so each happens once.
 */
#include "gate/VeltoParentalGateX.h"

#include <sys/random.h>
#include <cerrno>
#include <cstdio>
#include <random>
#include "bridges/GoogleAnalyticsX.h"

using namespace eng;

namespace {

constexpr const char* kFont = "fonts/Roboto-Bold.ttf";
constexpr const char* kBackgroundImage = "VeltoParentalControls/pgx_background.png";
constexpr const char* kKeypadImage = "VeltoParentalControls/pgx_keypad_base.png";
constexpr const char* kKeyImage = "VeltoParentalControls/pgx_btn_default.png";
constexpr const char* kKeyPressedImage = "VeltoParentalControls/pgx_btn_pressed.png";
constexpr const char* kEditBoxImage = "VeltoParentalControls/pgx_edit_box.png";
constexpr const char* kIconImage = "Icon@2x.png";

// Turns a design size into a font size for the current content scale: at a factor of 2, 50 becomes
// 25.
float scaled(float size) { return size / Director::instance()->getContentScaleFactor(); }

// A static inside a function is built on first use, so setting a source works however early it
// happens. An empty function means the system's generator.
VeltoParentalGateX::RandomSource& randomSource() {
    static VeltoParentalGateX::RandomSource source;
    return source;
}

}  // namespace

// ---------------------------------------------------------------------------
// Random draws

void VeltoParentalGateX::setRandomSource(RandomSource source) { randomSource() = std::move(source); }

uint32_t VeltoParentalGateX::systemRandom() {
    // The kernel's generator: the answer must not follow from the game's
    // seeded generator or from the time the panel opened.
    uint32_t value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked for, so the loop goes on from where the last
    // call stopped. A call interrupted by a signal is simply repeated; any other failure ends the
    // loop with the value incomplete.
    while (got < sizeof value) {
        ssize_t n = getrandom(bytes + got, sizeof value - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    if (got == sizeof value) return value;
    static bool reported = false;
    if (!reported) {
        reported = true;
        log("parental gate: getrandom failed (errno %d); using the library's random device", errno);
    }
    // Bytes gathered before a failure are thrown away and a whole new value is drawn. The device
    // is opened only when this path is first reached.
    static std::random_device device;
    return static_cast<uint32_t>(device());
}

// ---------------------------------------------------------------------------
// Building

VeltoParentalGateX* VeltoParentalGateX::create() { return createWith<VeltoParentalGateX>(); }

// The question is already drawn when the callbacks are stored, which is early enough because only
// key presses and closing use them. The target must live until the closed callback has been made.
VeltoParentalGateX* VeltoParentalGateX::create(Object* target, Handler verified, Handler closed) {
    VeltoParentalGateX* gate = create();
    if (!gate) return nullptr;
    gate->target = target;
    gate->verifiedCallback = verified;
    gate->closedCallback = closed;
    return gate;
}

bool VeltoParentalGateX::init() {
    if (!Layer::init()) return false;
    winSize = Director::instance()->getWinSize();
    // Must exist before buildKeypad, which fills it; likewise the background must come before the
    // keypad and the question, which take their positions from its size and become its children.
    keypadItems = Array::create();

    background = Sprite::create(kBackgroundImage);
    background->setPosition(0.5f * winSize.width, 0.5f * winSize.height);
    addChild(background);
    const Size card = background->getContentSize();

    Sprite* icon = Sprite::create(kIconImage);
    icon->setPosition(0.6f * icon->getContentSize().width, 0.9f * card.height);
    icon->setScale(0.65f);
    background->addChild(icon);

    buildKeypad();
    setCase();
    return true;
}

// The caption is a child of the key and so moves with it. Position and, for digits, the tag are
// left to the caller.
MenuItem* VeltoParentalGateX::makeKey(const std::string& text, float fontSize, Callback cb) {
    ImageItem* key = ImageItem::create(kKeyImage, kKeyPressedImage, std::move(cb));
    const Size s = key->getContentSize();
    Label* label = Label::create(text, kFont, scaled(fontSize));
    label->setPosition(0.5f * s.width, 0.5f * s.height);
    key->addChild(label, 1);
    return key;
}

void VeltoParentalGateX::buildKeypad() {
    const Size card = background->getContentSize();
    keypadBase = Sprite::create(kKeypadImage);
    const Size base = keypadBase->getContentSize();
    keypadBase->setPosition(0.5f * card.width, 0.5f * base.height);
    background->addChild(keypadBase);

    // This sprite is never added to anything; it only supplies the key size that the whole grid is
    // measured in.
    const Size key = Sprite::create(kKeyImage)->getContentSize();
    const float w = key.width, h = key.height;

    digitMenu_ = Menu::create();
    digitMenu_->setPosition(0, 0);
    for (int n = 0; n <= 9; ++n) {
        MenuItem* item = makeKey(std::to_string(n), 35, bind(this, &VeltoParentalGateX::numericBtnCallback));
        // The tag is the only thing that tells numericBtnCallback which digit was pressed.
        item->setTag(n);
        if (n == 0) {
            item->setPosition(0.5f * base.width, 0.8f * h);
        } else {
            // 1 2 3 on top, 7 8 9 just above 0, as on a phone.
            const int c = (n - 1) % 3, r = 3 - (n - 1) / 3;
            // For 5, c = 1 and r = 3 - 4 / 3 = 2, which gives x = 2.125 w and y = 3.35 h. Row 1 (7
            // 8 9) lies at 2.05 h, clear of the 0 at 0.8 h.
            item->setPosition(0.9f * w + 1.225f * w * c, 0.75f * h + 1.3f * h * r);
        }
        keypadItems->addObject(item);
        digitMenu_->addItem(item);
    }
    digitMenu_->setTargetedTouch(kTouchPriority, true);
    keypadBase->addChild(digitMenu_, 1);

    cancelItem = makeKey("Cancel", 18, bind(this, &VeltoParentalGateX::removeFromParentWithAnimation));
    cancelItem->setPosition(0.9f * w, 0.8f * h);
    doneItem = makeKey("Done", 25, bind(this, &VeltoParentalGateX::doneBtnCallback));
    doneItem->setPosition(base.width - 0.91f * w, 0.8f * h);
    actionMenu_ = Menu::create({cancelItem, doneItem});
    actionMenu_->setPosition(0, 0);
    actionMenu_->setTargetedTouch(kTouchPriority, true);
    keypadBase->addChild(actionMenu_, 1);
}

// The operands are 1 to 99 and 1 to 50, so a sum is at most 149 and fits the three digits the
// keypad accepts. Draws of 1, 9 and 29 select subtraction with a = 10 and b = 30, which are
// swapped to ask "30 - 10 =" with the answer 20.
void VeltoParentalGateX::setCase() {
    answer = 0;
    RandomSource& source = randomSource();
    auto draw = [&source] { return source ? source() : systemRandom(); };
    // Drawn in this order so that a test's three values mean the same thing
    // every time: operation, first number, second number.
    const uint32_t first = draw();
    const uint32_t second = draw();
    const uint32_t third = draw();
    operation = static_cast<int>(first & 1u);
    int a = static_cast<int>(second % 99u) + 1;
    int b = static_cast<int>(third % 50u) + 1;

    char text[32];
    if (operation == 0) {
        std::snprintf(text, sizeof text, "%d + %d =", a, b);
        answer = a + b;
    } else {
        // The keypad has no minus sign, so the larger number goes first and the result is never
        // below 0.
        if (a < b) std::swap(a, b);
        std::snprintf(text, sizeof text, "%d - %d =", a, b);
        answer = a - b;
    }

    const Size card = background->getContentSize();
    questionLabel = Label::create(text, kFont, scaled(50));
    questionLabel->setColor(Color3B(255, 0, 0));
    questionLabel->setPosition(0.3f * card.width, 0.62f * card.height);
    background->addChild(questionLabel);

    Sprite* box = Sprite::create(kEditBoxImage);
    box->setPosition(0.7f * card.width, 0.62f * card.height);
    background->addChild(box);
    const Size boxSize = box->getContentSize();
    // This "0" stands for an empty entry, and numericBtnCallback replaces it with the first digit
    // other than 0. Left as it is, it also answers a difference of 0.
    answerLabel = Label::create("0", kFont, scaled(35));
    answerLabel->setColor(Color3B(0, 0, 0));
    answerLabel->setPosition(0.5f * boxSize.width, 0.5f * boxSize.height);
    box->addChild(answerLabel);
}

void VeltoParentalGateX::onEnter() {
    Layer::onEnter();
    // A panel that enters a scene again stays where it is instead of dropping in a second time.
    if (entered_) return;
    entered_ = true;
    // Drops in from just above the window and comes to rest 5 % below the top.
    setPosition(0, winSize.height);
    // In a window 1000 high the layer starts at y = 1000, moves by -950 and rests at y = 50.
    runAction(EaseElasticOut::create(MoveBy::create(1.5f, Vec2(0, -0.95f * winSize.height)), 0.5f));
}

// ---------------------------------------------------------------------------
// Keys

void VeltoParentalGateX::numericBtnCallback(Object* item) {
    if (closing_ || !answerLabel) return;
    auto* key = dynamic_cast<Node*>(item);
    if (!key || key->getTag() < 0 || key->getTag() > 9) return;
    if (digitCount >= 3) return;
    const int digit = key->getTag();
    if (answerLabel->getString() == "0") {
        // A leading zero means nothing and costs no digit.
        if (digit == 0) return;
        answerLabel->setString(std::to_string(digit));
    } else {
        answerLabel->setString(answerLabel->getString() + std::to_string(digit));
    }
    // Counts accepted digits only: the keys 0, 0, 7, 0 give "70" and a count of 2.
    ++digitCount;
}

void VeltoParentalGateX::doneBtnCallback(Object*) {
    if (closing_ || !answerLabel) return;
    // One answer per panel: a second Done during the blink would show a
    // second result and close the panel twice.
    stopTakingKeys();
    // Comparing text is enough because the entry never carries a leading zero, just like the
    // output of to_string.
    const bool right = answerLabel->getString() == std::to_string(answer);
    resultLabel = Label::create(right ? "Verification Successful!" : "Verification Failed!", kFont, scaled(35));
    resultLabel->setColor(right ? Color3B(0, 255, 0) : Color3B(255, 0, 0));
    const Size card = background->getContentSize();
    resultLabel->setPosition(0.5f * card.width, 0.74f * card.height);
    background->addChild(resultLabel);
    GoogleAnalyticsX::GA_sendEvent("UI Navigation", "Adult Verification Popup",
                                   right ? "Verification Success" : "Verification Failed");
    // The result stays readable for one second before the slide out starts.
    resultLabel->runAction(Sequence::create(
        {Blink::create(1.0f, 3), CallFunc::create([this] { removeFromParentWithAnimation(nullptr); })}));
    // Runs while the result still blinks, about a second before the closed callback. It comes last
    // because the owner's action may leave the scene.
    if (right && target && verifiedCallback) invoke(target, verifiedCallback, nullptr);
}

// The flag stops the key handlers and, through isClosing, the guard's back key; disabling the
// menus stops the touches. Calling it twice, as after Done, changes nothing.
void VeltoParentalGateX::stopTakingKeys() {
    closing_ = true;
    if (digitMenu_) digitMenu_->setEnabled(false);
    if (actionMenu_) actionMenu_->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Closing

void VeltoParentalGateX::removeFromParentWithAnimation(Object* sender) {
    // A second close would call the owner's closed callback again.
    if (leaving_) return;
    // Kept apart from closing_, which Done sets a second earlier: testing that flag here would
    // keep an answered panel from ever leaving.
    leaving_ = true;
    stopTakingKeys();
    const Size card = background ? background->getContentSize() : winSize;
    runAction(Sequence::create({EaseElasticOut::create(MoveBy::create(1.5f, Vec2(0, 1.5f * card.height)), 1.5f),
                                CallFunc::create([this] { removeFromParent(true); })}));
    // The panel is still attached and sliding at this point, so an owner that is also its parent
    // has to outlast the 1.5 s slide, as GrownUpGuard does by waiting 1.6 s.
    if (target && closedCallback) invoke(target, closedCallback, nullptr);
}

// The argument is ignored and clean-up is always requested. The panel may be destroyed by this
// call, so nothing may follow it.
void VeltoParentalGateX::removeFromParent(bool) {
    if (Node* parent = getParent()) parent->removeChild(this, true);
}
