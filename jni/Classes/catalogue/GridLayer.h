// The pop-up board from which the player picks a catalogue item. It drops in
// from the top, lists the items three to a row with padlocks on locked ones,
// and slides away on a pick or on its close button. The owner decides what
// a pick means (a locked item is handed over like any other).
#pragma once
#include <string>
#include <vector>
#include "eng/Engine.h"

class GridLayer : public eng::Layer {
public:
    // onSelect receives the chosen item; onClose receives null whenever the
    // picker closes. The layer is placed at (0, 0); the owner adds it.
    static GridLayer* create(eng::Object* target, eng::Handler onSelect, eng::Handler onClose, eng::Array* items);
    static GridLayer* create();
    static GridLayer* layer() { return create(); }
    // Every picture a picker of `items` shows: a scene that offers the
    // picker has them decoded when it is built, so the tap that opens it
    // does not wait for them.
    static std::vector<std::string> picturesFor(eng::Array* items);
    bool init() override;

    void onEnter() override;
    // The board takes the touches that land on it, so that nothing drawn
    // under it (a scene's next or back button) reacts to a tap on its edge.
    bool onTouchBegan(eng::Touch* t) override;
    // Detach: the parent removes the layer, with clean-up.
    void removeFromParent(bool cleanup = true) override;

    void menuItemCallback(eng::Object* sender);
    // The close button's callback; owners also dismiss the picker with it.
    void removeFromParentWithAnimation(eng::Object* sender);
    // Closed (by a pick, its close button or its owner) and on its way out.
    bool isClosing() const { return closing_; }

    eng::Sprite* board = nullptr;  // child of the layer
    eng::Size boardSize;
    eng::ScrollView* scrollView = nullptr;  // child of the board
    eng::Ref<eng::Array> cells;             // menu items, in item order
    eng::Ref<eng::Array> items;             // BaseItem, in the owner's order
    eng::Object* target = nullptr;          // not owned
    eng::Handler onSelect = nullptr;
    eng::Handler onClose = nullptr;

protected:
    void fillList();
    bool filled_ = false;
    // Set by the first close: a picker on its way out takes no second pick
    // or close (no second event, no second callback).
    bool closing_ = false;
};
