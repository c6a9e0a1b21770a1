#include "menus/PlayBonusMessage.h"

using namespace eng;

PlayBonusMessage* PlayBonusMessage::create() { return createWith<PlayBonusMessage>(); }

PlayBonusMessage* PlayBonusMessage::create(Object* owner) {
    PlayBonusMessage* hint = new PlayBonusMessage();
    if (!hint->init()) {
        delete hint;
        return nullptr;
    }
    hint->owner = owner;
    hint->setPosition(0, 0);
    hint->setContent();
    hint->autorelease();
    return hint;
}

Scene* PlayBonusMessage::scene() {
    Scene* s = Scene::create();
    if (PlayBonusMessage* layer = create()) {
        layer->setContent();
        s->addChild(layer);
    }
    return s;
}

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
