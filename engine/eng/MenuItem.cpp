// Menu items: image, sprite and label buttons that call their callback with
// themselves as sender.
#include "eng/Label.h"
#include "eng/Menu.h"
#include "eng/Sprite.h"

namespace eng {

// Gives menu items their pressed, disabled and activated behaviour: selected(), unselected() and
// setEnabled() record the state, and activate() runs the stored callback with the item as its
// argument. Sprite and label items adopt nodes as children and mirror that state in the children's
// visibility or colour, or in the item's own scale. Setup goes through initWithCallback(), which
// centres the anchor so that a scaled item grows about its middle. The factories delete an item
// whose init fails and return null.
bool MenuItem::initWithCallback(Callback cb) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(cb);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // the callback may remove the item (or its whole scene)
    Ref<MenuItem> keep(this);
    // The callback may call setCallback() on this item and so replace callback_ while it is still
    // running; the local copy stays intact until the call returns.
    Callback cb = callback_;
    cb(this);
}

// -- SpriteItem ---------------------------------------------------------------

SpriteItem* SpriteItem::create(Node* normal, Node* selected, Callback cb) {
    return create(normal, selected, nullptr, std::move(cb));
}

SpriteItem* SpriteItem::create(Node* normal, Node* selected, Node* disabled, Callback cb) {
    auto* item = new SpriteItem();
    if (item->init(normal, selected, disabled, std::move(cb))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool SpriteItem::init(Node* normal, Node* selected, Node* disabled, Callback cb) {
    // Only the normal image is required. A null selected or disabled image leaves that role empty,
    // and updateShown() falls back to the normal one.
    if (!normal || !initWithCallback(std::move(cb))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

namespace {
// The images fill the item's box from its lower-left corner.
void adopt(Node* item, Node* image) {
    // One node given for two roles arrives here twice; the second time it is already a child and
    // needs nothing more.
    if (!image || image->getParent() == item) return;
    // Detaching without cleanup keeps the image's actions and scheduled calls for its new parent.
    // Callers store the image in a Ref member first, so it survives the old parent's release.
    if (image->getParent()) image->removeFromParent(false);
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    item->addChild(image);
}
}  // namespace

void SpriteItem::setNormalImage(Node* n) {
    if (n == normal_.get()) return;
    // Keeps the previous image valid after normal_ lets go of it and while removeChild() drops the
    // parent's reference.
    Ref<Node> old = normal_;
    normal_ = n;
    adopt(this, n);
    // An image leaves the item only when no role uses it. If A is both normal and selected,
    // changing normal to B keeps A as a child for the selected state.
    if (old && old != selected_img_ && old != disabled_) removeChild(old, true);
    setContentSize(n ? n->getContentSize() : Size());
    updateShown();
}

void SpriteItem::setSelectedImage(Node* n) {
    if (n == selected_img_.get()) return;
    Ref<Node> old = selected_img_;
    selected_img_ = n;
    adopt(this, n);
    if (old && old != normal_ && old != disabled_) removeChild(old, true);
    updateShown();
}

void SpriteItem::setDisabledImage(Node* n) {
    if (n == disabled_.get()) return;
    Ref<Node> old = disabled_;
    disabled_ = n;
    adopt(this, n);
    if (old && old != normal_ && old != selected_img_) removeChild(old, true);
    updateShown();
}

void SpriteItem::updateShown() {
    Node* shown = normal_;
    // Being disabled outranks being selected: a disabled item without a disabled image shows the
    // normal one, even if selected_ is still true.
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && selected_img_) shown = selected_img_;
    // The test compares nodes, not roles, so a node shared by two roles gets the same answer both
    // times and is not hidden by the later pass.
    for (Node* n : {normal_.get(), selected_img_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

void SpriteItem::selected() {
    MenuItem::selected();
    updateShown();
}

void SpriteItem::unselected() {
    MenuItem::unselected();
    updateShown();
}

void SpriteItem::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateShown();
}

void SpriteItem::setColor(const Color3B& c) {
    MenuItem::setColor(c);
    // Hidden images are tinted too, so a later change of state shows the same colour.
    for (Node* n : {normal_.get(), selected_img_.get(), disabled_.get()})
        if (n) n->setColor(c);
}

void SpriteItem::setOpacity(uint8_t o) {
    MenuItem::setOpacity(o);
    for (Node* n : {normal_.get(), selected_img_.get(), disabled_.get()})
        if (n) n->setOpacity(o);
}

// -- ImageItem ----------------------------------------------------------------

ImageItem* ImageItem::create(const std::string& normal, const std::string& selected, Callback cb) {
    return create(normal, selected, std::string(), std::move(cb));
}

ImageItem* ImageItem::create(const std::string& normal, const std::string& selected, const std::string& disabled,
                             Callback cb) {
    auto* item = new ImageItem();
    Node* n = Sprite::create(normal);
    // An empty name means no image for that role. A null normal sprite, by contrast, makes init()
    // fail.
    Node* s = selected.empty() ? nullptr : Sprite::create(selected);
    Node* d = disabled.empty() ? nullptr : Sprite::create(disabled);
    if (item->init(n, s, d, std::move(cb))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

// -- LabelItem ----------------------------------------------------------------

namespace {
constexpr float kPressedZoom = 1.2f;
const Color3B kDisabledGrey(126, 126, 126);
}  // namespace

LabelItem* LabelItem::create(Label* label, Callback cb) {
    auto* item = new LabelItem();
    if (item->init(label, std::move(cb))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool LabelItem::init(Label* label, Callback cb) {
    if (!label || !initWithCallback(std::move(cb))) return false;
    label_ = label;
    adopt(this, label);
    setContentSize(label->getContentSize());
    return true;
}

Label* LabelItem::getLabel() const { return label_; }

void LabelItem::selected() {
    if (!enabled_) return;
    // The scale is saved only on the first press. From a scale of 1, a repeated selected() would
    // otherwise save 1.2 as the base and grow the item to 1.44.
    if (!selected_) baseScale_ = getScale();
    MenuItem::selected();
    setScale(baseScale_ * kPressedZoom);
}

void LabelItem::unselected() {
    // There is no test of enabled_ here, so an item disabled while pressed still returns to its
    // base scale. An item that was not selected keeps whatever scale it has.
    if (selected_) setScale(baseScale_);
    MenuItem::unselected();
}

void LabelItem::setEnabled(bool on) {
    // A repeated call must stop here: a second setEnabled(false) would save the grey as
    // enabledColor_, and enabling the item would then leave it grey.
    if (enabled_ == on) return;
    MenuItem::setEnabled(on);
    if (!label_) return;
    if (!on) {
        enabledColor_ = label_->getColor();
        label_->setColor(kDisabledGrey);
    } else {
        label_->setColor(enabledColor_);
    }
}

}  // namespace eng
