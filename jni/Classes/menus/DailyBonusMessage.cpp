#include "menus/DailyBonusMessage.h"
#include <algorithm>
#include "core/Overlay.h"

using namespace eng;

DailyBonusMessage* DailyBonusMessage::create() { return createWith<DailyBonusMessage>(); }

DailyBonusMessage* DailyBonusMessage::create(Object* owner, const char* text, Handler onClose) {
    return create(owner, text, onClose, nullptr);
}

DailyBonusMessage* DailyBonusMessage::create(Object* owner, const char* text, Handler onClose, BaseItem* item) {
    return createOverlay<DailyBonusMessage>([&](DailyBonusMessage* popup) {
        popup->owner = owner;
        popup->onClose = onClose;
        popup->message = String::create(text ? text : "");
        popup->item = item;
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
    // A long line stays inside the card's rim.
    const float room = 0.84f * m.width, wide = label->getContentSize().width;
    if (wide > room) label->setScale(room / wide);
    board->addChild(label);
    addItemPicture();
}

// A child who cannot read yet sees what she got: the item's own picture,
// big, in the card's lower half under the okay button, bobbing gently.
void DailyBonusMessage::addItemPicture() {
    if (!item || !board) return;
    String* name = item->getGridImageName();
    itemPicture = name ? Sprite::create(name->str()) : nullptr;
    if (!itemPicture) {
        log("DailyBonusMessage: no picture for the item unlocked");
        return;
    }
    const Size m = board->getContentSize();
    const Size p = itemPicture->getContentSize();
    // The lower band runs from the card's rim (about 0.07 of its height) to
    // under the okay button (about 0.33).
    const float fit = std::min(0.24f * m.height / std::max(p.height, 1.0f), 0.5f * m.width / std::max(p.width, 1.0f));
    itemPicture->setScale(fit);
    itemPicture->setPosition(0.5f * m.width, 0.2f * m.height);
    board->addChild(itemPicture, 1);
    itemPicture->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.6f, 1.08f * fit), ScaleTo::create(0.6f, fit)})));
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
