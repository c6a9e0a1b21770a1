#include "menus/DailyBonusMessage.h"
#include "core/Overlay.h"

using namespace eng;

DailyBonusMessage* DailyBonusMessage::create() { return createWith<DailyBonusMessage>(); }

DailyBonusMessage* DailyBonusMessage::create(Object* owner, const char* text, Handler onClose) {
    return createOverlay<DailyBonusMessage>([&](DailyBonusMessage* popup) {
        popup->owner = owner;
        popup->onClose = onClose;
        popup->message = String::create(text ? text : "");
    });
}

Scene* DailyBonusMessage::scene() { return overlayScene<DailyBonusMessage>(); }

bool DailyBonusMessage::init() {
    Size win = Director::instance()->getWinSize();
    if (!ColorLayer::init(Color4B(0, 0, 0, 0), win.width, win.height)) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void DailyBonusMessage::setContent() {
    if (board) return;
    board = Sprite::create("DailyBonus/Popup/background.png");
    board->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(board);
    const Size m = board->getContentSize();

    okayButton = ImageItem::create("DailyBonus/Popup/okay.png", "DailyBonus/Popup/okay.png",
                                   bind(this, &DailyBonusMessage::destroySelf));
    okayButton->setPosition(0.5f * m.width, 0.394f * m.height);
    menu = Menu::create({okayButton});
    menu->setPosition(0, 0);
    board->addChild(menu);

    // Shown as given: the text is data, never a format.
    label = Label::create(message ? message->str() : std::string(), "Fonts/GROBOLD.ttf",
                          22 / Director::instance()->getContentScaleFactor());
    label->setColor(Color3B(0, 0, 0));
    label->setPosition(0.51f * m.width, 0.54f * m.height);
    board->addChild(label);
}

void DailyBonusMessage::destroySelf(Object*) {
    if (closing) return;
    closing = true;
    if (menu) menu->setEnabled(false);  // one close per pop-up
    runAction(Sequence::create({EaseBounceInOut::create(ScaleTo::create(0.25f, 0)), CallFunc::create([this] {
                                    invoke(owner, onClose, nullptr);
                                    removeFromParent(true);
                                })}));
}
