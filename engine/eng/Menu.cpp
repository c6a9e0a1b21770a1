// Menus: a swallowing targeted receiver that turns a touch into the
// activation of the item it began and ended on.
#include "eng/Menu.h"

#include "eng/Containers.h"
#include "eng/ScrollView.h"

namespace eng {

Menu* Menu::create() { return createWith<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* m = create();
    if (!m) return nullptr;
    for (MenuItem* i : items)
        if (i) m->addItem(i);
    return m;
}

Menu* Menu::createWithArray(Array* items) {
    Menu* m = create();
    if (!m || !items) return m;
    for (const auto& o : *items)
        if (auto* i = dynamic_cast<MenuItem*>(o.get())) m->addItem(i);
    return m;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setPosition(0, 0);
    targeted_ = true;
    priority_ = TouchDispatcher::kMenuPriority;
    swallows_ = true;
    touchEnabled_ = true;
    return true;
}

void Menu::addItem(MenuItem* item, int zOrder) {
    if (item) addChild(item, zOrder);
}

namespace {
std::vector<MenuItem*> itemsOf(const Node* menu) {
    std::vector<MenuItem*> out;
    for (Node* n : menu->sortedChildren())
        if (auto* i = dynamic_cast<MenuItem*>(n)) out.push_back(i);
    return out;
}

float scaledWidth(const Node* n) { return n->getContentSize().width * n->getScaleX(); }
float scaledHeight(const Node* n) { return n->getContentSize().height * n->getScaleY(); }

// Whether a touch at `world` can reach anything in `menu` at all: every
// ancestor shown and enabled, and the point inside every clipping scroll
// view on the way up (what is clipped out cannot be tapped).
bool reachable(const Menu* menu, Vec2 world) {
    for (const Node* n = menu; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (auto* m = dynamic_cast<const Menu*>(n); m && !m->isEnabled()) return false;
        if (auto* i = dynamic_cast<const MenuItem*>(n); i && !i->isEnabled()) return false;
        if (auto* sv = dynamic_cast<const ScrollView*>(n);
            sv && sv->isClippingToBounds() && !sv->viewRectInWorld().containsPoint(world))
            return false;
    }
    return true;
}
}  // namespace

// Alignment is about the centre of the menu's content (the window's centre
// for a menu at (0, 0)), in the order of the items.
void Menu::alignItemsVertically(float padding) {
    auto items = itemsOf(this);
    if (items.empty()) return;
    float total = padding * float(items.size() - 1);
    for (auto* i : items) total += scaledHeight(i);
    float cx = contentSize_.width / 2, y = contentSize_.height / 2 + total / 2;
    for (auto* i : items) {
        float h = scaledHeight(i);
        i->setPosition(cx, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    auto items = itemsOf(this);
    if (items.empty()) return;
    float total = padding * float(items.size() - 1);
    for (auto* i : items) total += scaledWidth(i);
    float x = contentSize_.width / 2 - total / 2, cy = contentSize_.height / 2;
    for (auto* i : items) {
        float w = scaledWidth(i);
        i->setPosition(x + w / 2, cy);
        x += w + padding;
    }
}

MenuItem* Menu::itemForTouch(Touch* t) const {
    Vec2 world = t->getLocation();
    if (!reachable(this, world)) return nullptr;
    Vec2 local = convertToNodeSpace(world);
    auto items = itemsOf(this);
    // topmost first: the last drawn is the one the player sees
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        MenuItem* i = *it;
        if (i->isVisible() && i->isEnabled() && i->boundingBox().containsPoint(local)) return i;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* t) {
    if (!enabled_ || tracking_ || !isRunning()) return false;
    MenuItem* item = itemForTouch(t);
    if (!item) return false;
    selectedItem_ = item;
    selectedHold_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* t) {
    if (!tracking_ || !selectedItem_) return;
    bool over = enabled_ && itemForTouch(t) == selectedItem_;
    if (over && !selectedItem_->isSelected()) selectedItem_->selected();
    else if (!over && selectedItem_->isSelected()) selectedItem_->unselected();
}

void Menu::onTouchEnded(Touch* t) {
    if (!tracking_) return;
    Ref<MenuItem> item = selectedHold_;
    tracking_ = false;
    selectedItem_ = nullptr;
    selectedHold_.reset();
    if (!item) return;
    bool over = enabled_ && itemForTouch(t) == item.get();
    item->unselected();
    if (over) {
        Ref<Menu> keep(this);  // the callback may tear the menu down
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (selectedItem_ && selectedItem_->isSelected()) selectedItem_->unselected();
    tracking_ = false;
    selectedItem_ = nullptr;
    selectedHold_.reset();
}

void Menu::onExit() {
    onTouchCancelled(nullptr);
    Layer::onExit();
}

}  // namespace eng
