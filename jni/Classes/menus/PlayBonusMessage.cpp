/*
 * Builds the hint in stages: init makes a fully transparent layer the size of the window,
 * setContent hangs the board on it and showItem fills the board. The board must be there first,
 * since showItem returns at once without one. The picture, padlock and day label are children of
 * the board, and showItem clears the old ones before adding new ones, so one message can serve
 * item after item.
 */
#include "menus/PlayBonusMessage.h"
#include <algorithm>
#include <string>
#include "core/Overlay.h"
#include "menus/DailyBonus.h"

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
    // A repeated call keeps the first board and whatever it shows.
    if (board) return;
    board = Sprite::create("DailyBonus/background.png");
    board->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(board);
}

namespace {
// Where the board's picture keeps room for the item and the day (fractions
// of the board, y up).
constexpr float kItemX = 92 / 600.0f, kItemY = 1 - 92 / 180.0f, kItemRoom = 120 / 180.0f;
// Rows are counted from the top of a 600 by 180 picture, hence the 1 - ...: row 122 becomes
// 58/180, about 0.32 of the height from the bottom.
constexpr float kDayX = 360 / 600.0f, kDayY = 1 - 122 / 180.0f;
}  // namespace

void PlayBonusMessage::showItem(BaseItem* shown) {
    if (!board) return;
    item = shown;
    for (Node* n : {static_cast<Node*>(itemPicture), static_cast<Node*>(padlock), static_cast<Node*>(dayLabel)})
        if (n) n->removeFromParent(true);
    // These are plain pointers to nodes just removed; left set, the next call would touch them
    // again.
    itemPicture = nullptr;
    padlock = nullptr;
    dayLabel = nullptr;
    if (!shown) return;
    const Size b = board->getContentSize();
    String* name = shown->getGridImageName();
    itemPicture = name ? Sprite::create(name->str()) : nullptr;
    if (itemPicture) {
        const Size p = itemPicture->getContentSize();
        const float room = kItemRoom * b.height;
        // The smaller ratio keeps the whole picture inside a square: with room 120, a 240 by 160
        // picture gets min(0.5, 0.75) and is drawn 120 by 80. The floor of 1 avoids dividing by
        // zero.
        itemPicture->setScale(std::min(room / std::max(p.width, 1.0f), room / std::max(p.height, 1.0f)));
        itemPicture->setPosition(kItemX * b.width, kItemY * b.height);
        board->addChild(itemPicture, 1);
        // The padlock on the window's lower right, as the picker marks a
        // locked item.
        padlock = Sprite::create("Grid/lock.png");
        if (padlock) {
            // Measured from the window's centre, not the picture's corner, so the padlock sits in
            // the same place for wide and tall items.
            padlock->setPosition(kItemX * b.width + 0.3f * room, kItemY * b.height - 0.3f * room);
            board->addChild(padlock, 2);
        }
    } else {
        log("PlayBonusMessage: no picture for the locked item");
    }
    const int day = DailyBonus::dailyLoginBouns()->dayOf(shown);
    // An item without a positive day gets its picture but no label.
    if (day > 0) {
        dayLabel = Label::create("Day " + std::to_string(day), "Fonts/GROBOLD.ttf",
                                 30 / Director::instance()->getContentScaleFactor());
        dayLabel->setColor(Color3B(107, 47, 92));
        dayLabel->setPosition(kDayX * b.width, kDayY * b.height);
        board->addChild(dayLabel, 1);
    }
}
