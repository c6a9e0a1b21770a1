#include "menus/PlayBonusMessage.h"
#include "core/Overlay.h"

using namespace eng;

PlayBonusMessage* PlayBonusMessage::create() { return createWith<PlayBonusMessage>(); }

PlayBonusMessage* PlayBonusMessage::create(Object* owner) {
    return createOverlay<PlayBonusMessage>([&](PlayBonusMessage* hint) { hint->owner = owner; });
}

Scene* PlayBonusMessage::scene() { return overlayScene<PlayBonusMessage>(); }

bool PlayBonusMessage::init() {
    Size win = Director::instance()->getWinSize();
    if (!ColorLayer::init(Color4B(0, 0, 0, 0), win.width, win.height)) return false;
    setTouchEnabled(true);
    return true;
}

void PlayBonusMessage::setContent() {
    if (board) return;
    board = Sprite::create("DailyBonus/background.png");
    board->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(board);
}
