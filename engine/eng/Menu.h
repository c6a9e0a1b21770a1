// Menus of items. A menu is a targeted touch receiver at kMenuPriority that
// swallows the touches it claims: a touch that begins on an enabled, visible
// item (whose ancestors are all visible) selects it; moving off unselects;
// ending on it activates it (the item's callback with the item as sender).
// A disabled menu or item takes no touch.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>
#include "eng/Callback.h"
#include "eng/Layer.h"

namespace eng {

class Array;
class Label;
class Sprite;

class MenuItem : public Node {
public:
    bool initWithCallback(Callback cb);
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void activate();  // runs the callback if enabled
    Rect rect() const { return boundingBox(); }

protected:
    Callback callback_;
    bool enabled_ = true, selected_ = false;
};

// Shows one of three nodes (normal, selected, disabled) as its child; its
// content size is the normal node's. The same node may be given for normal
// and selected.
class SpriteItem : public MenuItem {
public:
    static SpriteItem* create(Node* normal, Node* selected, Callback cb);
    static SpriteItem* create(Node* normal, Node* selected, Node* disabled, Callback cb);
    bool init(Node* normal, Node* selected, Node* disabled, Callback cb);
    void setNormalImage(Node* n);
    void setSelectedImage(Node* n);
    void setDisabledImage(Node* n);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_img_; }
    Node* getDisabledImage() const { return disabled_; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    void setColor(const Color3B& c) override;
    void setOpacity(uint8_t o) override;

protected:
    void updateShown();
    Ref<Node> normal_, selected_img_, disabled_;
};

// SpriteItem from image files.
class ImageItem : public SpriteItem {
public:
    static ImageItem* create(const std::string& normal, const std::string& selected, Callback cb);
    static ImageItem* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                             Callback cb);
};

// A label that scales up a little while pressed.
class LabelItem : public MenuItem {
public:
    static LabelItem* create(Label* label, Callback cb);
    bool init(Label* label, Callback cb);
    Label* getLabel() const;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

protected:
    Ref<Label> label_;
    float baseScale_ = 1;
    Color3B enabledColor_;  // the label's own colour, restored when re-enabled
};

// Placed at (0, 0) with the window as its content size; items are positioned
// in the menu's own space.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);  // nullptrs skipped
    static Menu* createWithArray(Array* items);
    bool init() override;
    void addItem(MenuItem* item, int zOrder = 0);
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    bool onTouchBegan(Touch* t) override;
    void onTouchMoved(Touch* t) override;
    void onTouchEnded(Touch* t) override;
    void onTouchCancelled(Touch* t) override;
    void onExit() override;

protected:
    MenuItem* itemForTouch(Touch* t) const;
    bool enabled_ = true;
    MenuItem* selectedItem_ = nullptr;
    Ref<MenuItem> selectedHold_;  // keeps the tracked item alive if it is removed meanwhile
    bool tracking_ = false;
};

}  // namespace eng
