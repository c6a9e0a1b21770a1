/*
 * Shows catalogue items as menu cells on a scrolling board and reports the pick to the owner. The
 * factory stores the items and callbacks after init has built the board, so the cells are made
 * later, on the first onEnter. A tap is turned into an item through the cell's index in cells,
 * which must therefore match the order of items. A pick and the close button share one way out: it
 * calls onClose, slides the layer up and detaches it.
 */
#include "catalogue/GridLayer.h"
#include "core/Overlay.h"
#include "core/SoundManager.h"
#include "bridges/GoogleAnalyticsX.h"
#include "catalogue/BaseItem.h"
#include "core/GameAssert.h"
#include "core/GameManager.h"

using namespace eng;

GridLayer* GridLayer::create() { return createWith<GridLayer>(); }

// Must name the same pictures that init and fillList load. The padlock is added once, however many
// items are locked, and a null list still gives the three board pictures.
std::vector<std::string> GridLayer::picturesFor(Array* items) {
    std::vector<std::string> out{"Grid/bg.png", "Grid/cross.png", "Grid/item_base.png"};
    bool locked = false;
    for (size_t i = 0; items && i < items->count(); ++i) {
        auto* item = dynamic_cast<BaseItem*>(items->objectAtIndex(i));
        if (!item) continue;
        if (String* p = item->getGridImageName()) out.push_back(p->str());
        locked = locked || item->locked;
    }
    if (locked) out.push_back("Grid/lock.png");
    return out;
}

GridLayer* GridLayer::create(Object* target, Handler onSelect, Handler onClose, Array* items) {
    GridLayer* layer = create();
    if (!layer) return nullptr;
    layer->setPosition(0, 0);
    layer->target = target;
    layer->onSelect = onSelect;
    layer->onClose = onClose;
    // Replaces the empty list from init. It has to be set before the layer enters a scene, because
    // fillList reads it then and does not run again.
    layer->items = items;
    return layer;
}

bool GridLayer::init() {
    if (!Layer::init()) return false;
    cells = Array::create();
    items = Array::create();

    Size win = Director::instance()->getWinSize();
    board = Sprite::create("Grid/bg.png");
    if (!board) {
        // Reported, not fatal: the picker then stays empty.
        GAME_ASSERT_FAIL();
        return true;
    }
    board->setPosition(win.width / 2, win.height / 2);
    addChild(board);
    // Asked after the board's own menus and scroll view (they register
    // later or ahead of menus), before what lies under the picker.
    setTargetedTouch(TouchDispatcher::kMenuPriority, true);
    setName(kOverlayNodeName);
    setTouchEnabled(true);
    boardSize = board->getContentSize();
    const float bw = boardSize.width, bh = boardSize.height;

    ImageItem* close = ImageItem::create("Grid/cross.png", "Grid/cross.png", [this](Object* sender) {
        SoundManager::sharedSoundManager()->playBoardCloseSound();
        removeFromParentWithAnimation(sender);
    });
    close->setPosition(0.95f * bw, 0.95f * bh);
    Menu* closeMenu = Menu::create({close});
    closeMenu->setPosition(0, 0);
    board->addChild(closeMenu, 1);

    scrollView = ScrollView::create(Size(0.9f * bw, 0.85f * bh));
    scrollView->setPosition(0.1f * bw, 0.1f * bh);
    scrollView->setDirection(ScrollDirection::Vertical);
    scrollView->setBounceable(true);
    board->addChild(scrollView);
    return true;
}

void GridLayer::onEnter() {
    Layer::onEnter();
    // A second entry keeps the existing cells; filling again would add cells whose indexes run
    // past the end of items.
    if (!filled_) {
        filled_ = true;
        fillList();
    }
    // Start just above the window and drop in with a wobble.
    setPosition(getPositionX(), getContentSize().height);
    runAction(EaseElasticOut::create(MoveTo::create(0.5f, Vec2(getPositionX(), 0))));
}

bool GridLayer::onTouchBegan(Touch* t) {
    // The touch is converted to the layer's space because the board's bounding box is given in its
    // parent's space.
    return board && board->boundingBox().containsPoint(convertTouchToNodeSpace(t));
}

void GridLayer::fillList() {
    if (!scrollView) {
        GAME_ASSERT_FAIL();
        return;
    }
    const int n = static_cast<int>(items ? items->count() : 0);
    const int cw = static_cast<int>(0.26f * boardSize.width);
    const int ch = static_cast<int>(0.27f * boardSize.height);
    // Integer division plus one: 10 items give 4 rows, and so do 9, which leaves the last row
    // empty.
    const int rows = n / 3 + 1;
    scrollView->setContentSize(Size(0.85f * boardSize.width, GameManager::getHeightAdjustedPoint(float(ch * rows))));
    const float contentHeight = scrollView->getContentSize().height;
    const int mx = static_cast<int>(GameManager::getWidthAdjustedPoint(20));
    const int y0 = static_cast<int>(contentHeight - GameManager::getHeightAdjustedPoint(200));

    Menu* menu = Menu::create();
    for (int i = 0; i < n; ++i) {
        BaseItem* item = dynamic_cast<BaseItem*>(items->objectAtIndex(i));
        // One sprite as both the normal and the selected look.
        Sprite* base = Sprite::create("Grid/item_base.png");
        SpriteItem* cell = SpriteItem::create(base, base, bind(this, &GridLayer::menuItemCallback));
        const int column = i % 3, row = i / 3;
        // Item 4 stands in column 1, row 1, at (cw + mx, y0 - ch); y falls as the row number
        // grows.
        cell->setPosition(float(column * cw + mx), float(y0 - row * ch));
        cells->addObject(cell);
        menu->addItem(cell);
        // The bare cell stays in cells even when the entry is not a BaseItem, so later cells keep
        // their item's index.
        if (!item) continue;

        const Size cs = cell->getContentSize();
        String* picturePath = item->getGridImageName();
        Sprite* picture = Sprite::create(picturePath ? picturePath->str() : std::string());
        picture->setPosition(cs.width / 2, cs.height / 2);
        const std::string category = item->category ? item->category->str() : std::string();
        if (category == "Necklace" || category == "Crown") picture->setScale(0.5f);
        cell->addChild(picture);

        if (item->locked) {
            Sprite* lock = Sprite::create("Grid/lock.png");
            lock->setPosition(cs.width / 2, lock->getContentSize().height / 2);
            cell->addChild(lock);
        }
    }
    const int halfW = cw / 2, halfH = ch / 2;  // whole points
    menu->setPosition(float(halfW), float(halfH));
    scrollView->addChild(menu, 1);
    // The first row lies at the top of the content, so the lowest offset brings it into view.
    scrollView->setContentOffset(Vec2(0, scrollView->minContainerOffset().y), false);
}

void GridLayer::menuItemCallback(Object* sender) {
    if (closing_) return;
    // Closing comes first, so the owner gets onClose before onSelect. The layer itself stays until
    // its slide ends.
    removeFromParentWithAnimation(nullptr);
    long index = cells ? cells->indexOfObject(sender) : -1;
    // Without a matching index the item is null and onSelect is still called, so the owner must
    // accept null.
    Object* item = (index >= 0 && items) ? items->objectAtIndex(static_cast<size_t>(index)) : nullptr;
    if (target && onSelect) invoke(target, onSelect, item);
}

void GridLayer::removeFromParentWithAnimation(Object* sender) {
    if (closing_) return;
    // Set before onClose runs, so an owner that dismisses the picker from that callback returns at
    // once.
    closing_ = true;
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "HairStyle N Button", "Popup Exit Button N Clicks");
    if (target && onClose) invoke(target, onClose, nullptr);
    Size win = Director::instance()->getWinSize();
    // Detaching depends on this action reaching its end: stopping the layer's actions during the
    // slide would leave it attached with closing_ set.
    runAction(Sequence::create({MoveTo::create(0.5f, Vec2(getPositionX(), win.height)),
                                CallFunc::create([this]() { removeFromParent(true); })}));
}

void GridLayer::removeFromParent(bool cleanup) {
    if (Node* parent = getParent()) parent->removeChild(this, true);
}
