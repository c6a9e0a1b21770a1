/*
 * Builds the board of bonus days and takes it away again. The create that takes an owner stores
 * whom to tell, init sets up a transparent layer the size of the window with an empty cell list,
 * and setContent reads the bonus list and lays out the background, the scrolling strip and the
 * separate last day, sending each item through decorateCell. The close button and the back key
 * both end in destroySelf, which shrinks the board, calls the owner back and then removes the
 * board.
 */
#include "menus/DailyBonusBoard.h"
#include "catalogue/BaseItem.h"
#include "core/SoundManager.h"
#include "core/GameManager.h"
#include "core/Overlay.h"
#include "menus/DailyBonus.h"

using namespace eng;

namespace {
const char* const kDayBox = "DailyBonus/StatusBoard/day_box.png";
const char* const kLastBox = "DailyBonus/StatusBoard/box_last.png";
}  // namespace

DailyBonusBoard* DailyBonusBoard::create() { return createWith<DailyBonusBoard>(); }

DailyBonusBoard* DailyBonusBoard::create(Object* owner, Handler onClose) {
    return createOverlay<DailyBonusBoard>([&](DailyBonusBoard* board) {
        board->owner = owner;
        board->onClose = onClose;
    });
}

Scene* DailyBonusBoard::scene() { return overlayScene<DailyBonusBoard>(); }

bool DailyBonusBoard::init() {
    Size win = Director::instance()->getWinSize();
    if (!ColorLayer::init(Color4B(0, 0, 0, 0), win.width, win.height)) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    dayCells = Array::create();
    return true;
}

// The fixed artwork comes first, then one grid picture per bonus item; entries that are not a
// BaseItem or have no picture name are skipped, and a null list gives the fixed five alone.
std::vector<std::string> DailyBonusBoard::pictures() {
    std::vector<std::string> out{"DailyBonus/StatusBoard/background.png", "Images/DailyBonus/StatusBoard/cross.png",
                                 kDayBox, kLastBox, "DailyBonus/StatusBoard/tick.png"};
    Array* items = DailyBonus::dailyLoginBouns()->getBonusItemsList();
    for (size_t i = 0; items && i < items->count(); ++i)
        if (auto* item = dynamic_cast<BaseItem*>(items->objectAtIndex(i)))
            if (String* name = item->getGridImageName()) out.push_back(name->str());
    return out;
}

void DailyBonusBoard::setContent() {
    // The board pointer doubles as the mark that the content is built: a second pass would add
    // every child again and append the same days to dayCells twice.
    if (board) return;
    // Whatever of them is not decoded yet, side by side.
    TextureCache::instance()->addImages(pictures());
    board = Sprite::create("DailyBonus/StatusBoard/background.png");
    board->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(board);
    const float bw = board->getContentSize().width, bh = board->getContentSize().height;

    closeButton =
        ImageItem::create("Images/DailyBonus/StatusBoard/cross.png", "Images/DailyBonus/StatusBoard/cross.png",
                          bind(this, &DailyBonusBoard::destroySelf));
    closeButton->setPosition(0.84f * bw, 0.76f * bh);
    closeMenu = Menu::create({closeButton});
    closeMenu->setPosition(0, 0);
    board->addChild(closeMenu, 100);

    bonusItems = DailyBonus::dailyLoginBouns()->getBonusItemsList();
    const int n = bonusItems ? static_cast<int>(bonusItems->count()) : 0;
    log("Count : %i", n);

    Ref<Sprite> probe(Sprite::create(kDayBox));
    // The box width is needed before any cell exists, to size the strip and find the first
    // position, so it is measured on a sprite that is never added to the board.
    const float dw = probe->getContentSize().width;

    // Centre of the rightmost cell, since the loop lays cells from right to left. With n = 12, day
    // 11 sits at 0.35 * bw + 12 * dw, and ten steps of 1.35 * dw leave day 1 at about 0.35 * bw -
    // 1.5 * dw.
    int x = static_cast<int>(0.35f * bw + dw * n);
    const int y = static_cast<int>(0.45f * bh);

    dayStrip = ScrollView::create(Size(0.69f * bw, bh));
    dayStrip->setPosition(GameManager::getWidthAdjustedPoint(160), GameManager::getHeightAdjustedPoint(-10));
    dayStrip->setDirection(ScrollDirection::Horizontal);
    dayStrip->setBounceable(true);
    // Ends 0.35 * bw to the right of the last strip day's centre, so the width must change
    // together with the starting x above.
    dayStrip->setContentSize(Size(0.7f * bw + dw * n, 0.85f * bh));
    board->addChild(dayStrip, 205);

    // Starts at n - 2 because index n - 1 is the day that stands apart. n is signed on purpose:
    // with 0 or 1 items the start is negative and the loop does not run, where an unsigned count
    // would wrap round.
    for (int i = n - 2; i >= 0; --i) {
        ImageItem* cell = ImageItem::create(kDayBox, kDayBox, bind(this, &DailyBonusBoard::menuItemButtonClick));
        cell->setPosition(static_cast<float>(x), static_cast<float>(y));
        x = static_cast<int>(x - 1.35f * cell->getContentSize().width);
        dayCells->addObject(cell);
        decorateCell(cell, bonusItems->objectAtIndex(i), i + 1);
    }
    dayMenu = Menu::createWithArray(dayCells);
    dayMenu->setPosition(0, 0);
    dayStrip->addChild(dayMenu, 1);

    // Horizontal offset 0 shows the left end of the strip, where day 1 is.
    dayStrip->setContentOffset(Vec2(0, dayStrip->minContainerOffset().y), false);

    const Vec2 p = dayMenu->getPosition();
    // The cells start off to the left and slide back to their resting place p over two seconds; p
    // is read before the shift so the move ends exactly there.
    dayMenu->setPosition(p.x - GameManager::getWidthAdjustedPoint(1500), p.y);
    dayMenu->runAction(MoveTo::create(2.0f, p));

    if (n >= 1) {
        lastCell = ImageItem::create(kLastBox, kLastBox, bind(this, &DailyBonusBoard::lastMenuItemButtonClick));
        lastCell->setPosition(0.5f * bw, 0.42f * bh);
        decorateCell(lastCell, bonusItems->objectAtIndex(n - 1), n);
        Menu* lastMenu = Menu::create({lastCell});
        lastMenu->setPosition(0, 0);
        board->addChild(lastMenu, 1);
    }
}

void DailyBonusBoard::decorateCell(MenuItem* cell, Object* object, int day) {
    const Size c = cell->getContentSize();
    BaseItem* item = dynamic_cast<BaseItem*>(object);
    Sprite* picture = nullptr;
    if (item) {
        String* name = item->getGridImageName();
        picture = Sprite::create(name ? name->str() : std::string());
        picture->setPosition(0.5f * c.width, 0.32f * c.height);
        picture->setScale(0.45f);
        cell->addChild(picture);
    }

    Label* label = Label::create(String::createWithFormat("Day%i", day)->str(), "Fonts/GROBOLD.ttf",
                                 17.5f / Director::instance()->getContentScaleFactor());
    label->setColor(Color3B(0, 0, 0));
    label->setScale(1.2f);
    label->setPosition(0.5f * c.width, 0.8f * c.height);
    cell->addChild(label, 1);

    if (item && picture && !item->locked) {
        Sprite* tick = Sprite::create("DailyBonus/StatusBoard/tick.png");
        const Size pic = picture->getContentSize();
        // The tick is a child of the picture, so its place is in the picture's unscaled size and
        // it shrinks with the picture's 0.45.
        tick->setPosition(pic.width / 2, pic.height / 2);
        picture->addChild(tick, 1);
    }
}

void DailyBonusBoard::menuItemButtonClick(Object*) {}

void DailyBonusBoard::lastMenuItemButtonClick(Object*) {}

void DailyBonusBoard::destroySelf(Object*) {
    // Disabling the menu stops the button but not the back key, which calls this directly; the
    // flag stops both.
    if (closing) return;
    closing = true;
    if (closeMenu) closeMenu->setEnabled(false);  // one close per board
    SoundManager::sharedSoundManager()->playBoardCloseSound();
    runAction(Sequence::create({EaseBounceInOut::create(ScaleTo::create(0.25f, 0)), CallFunc::create([this] {
                                    // The owner is told first, because removal may free the board
                                    // and with it the owner and onClose members read here.
                                    invoke(owner, onClose, nullptr);
                                    removeFromParent(true);
                                })}));
}
