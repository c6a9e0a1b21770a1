/*
 * Offers four text buttons, each of which opens a picker over one of GameManager's item lists, and
 * shows the chosen item with a caption. openPicker creates the picker and turns the buttons off;
 * the picker reports back through two callbacks, one for a selected item and one for its closing.
 * `picker` is set by the first step and cleared by the closing one, which also turns the buttons
 * on again. A locked item leads to the base scene's daily-bonus hint instead of a new picture.
 */
#include "DesignCheckScene.h"
#include "catalogue/BaseItem.h"
#include "catalogue/GridLayer.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"

using namespace eng;

DesignCheckScene* DesignCheckScene::create() { return createWith<DesignCheckScene>(); }

// If the layer cannot be created, the result is an empty scene and not null.
Scene* DesignCheckScene::scene() {
    Scene* s = Scene::create();
    if (DesignCheckScene* layer = create()) s->addChild(layer);
    return s;
}

bool DesignCheckScene::init() {
    if (!BaseScene::init()) return false;
    setBackground("HairDryingScene/bg.png");
    Size win = Director::instance()->getWinSize();
    // Divided by the content scale factor: a factor of 2 gives 14.
    const float fontSize = 28 / Director::instance()->getContentScaleFactor();

    // The table's order is the buttons' order in the menu, and tests pick buttons by that index.
    struct Entry {
        const char* title;
        void (DesignCheckScene::*open)(Object*);
    };
    const Entry entries[] = {
        {"Hair styles", &DesignCheckScene::openHairStyles},
        {"Hair colours", &DesignCheckScene::openHairColors},
        {"Crowns", &DesignCheckScene::openCrowns},
        {"Necklaces", &DesignCheckScene::openNecklaces},
    };
    // A row along the top edge, clear of the picker's board, so a picker
    // still sliding out cannot take a tap meant for a button.
    buttons = Menu::create();
    buttons->setPosition(0, 0);
    // Centres the buttons in four equal columns: a width of 768 gives x = 96, 288, 480 and 672. A
    // fifth entry would land outside the window.
    float x = win.width / 8;
    for (const Entry& e : entries) {
        Label* label = Label::create(e.title, "Fonts/GROBOLD.ttf", fontSize);
        label->setColor(Color3B::black());
        LabelItem* item = LabelItem::create(label, bind(this, e.open));
        item->setPosition(x, 0.95f * win.height);
        buttons->addItem(item);
        x += win.width / 4;
    }
    addChild(buttons, 10);

    caption = Label::create("Pick an item", "Fonts/GROBOLD.ttf", fontSize);
    caption->setColor(Color3B::black());
    caption->setPosition(win.width / 2, 0.05f * win.height);
    addChild(caption, 10);
    return true;
}

void DesignCheckScene::openHairStyles(Object*) { openPicker(GameManager::sharedGameManager()->hairStyles); }
void DesignCheckScene::openHairColors(Object*) { openPicker(GameManager::sharedGameManager()->hairColors); }
void DesignCheckScene::openCrowns(Object*) { openPicker(GameManager::sharedGameManager()->crowns); }
void DesignCheckScene::openNecklaces(Object*) { openPicker(GameManager::sharedGameManager()->necklaces); }

void DesignCheckScene::openPicker(Array* items) {
    SoundManager::sharedSoundManager()->playButtonClick();
    if (picker) picker->removeFromParentWithAnimation(nullptr);
    picker = GridLayer::create(this, handler(&DesignCheckScene::onItemSelected),
                               handler(&DesignCheckScene::onPickerClosed), items);
    // Leaves before the buttons are turned off, since without a picker no closing callback would
    // turn them on again.
    if (!picker) return;
    buttons->setEnabled(false);
    // Above the buttons and caption at 10 and the chosen item at 5, but below the hint at 300.
    addChild(picker, 50);
}

void DesignCheckScene::onPickerClosed(Object*) {
    picker = nullptr;
    buttons->setEnabled(true);
}

void DesignCheckScene::onItemSelected(Object* object) {
    BaseItem* item = dynamic_cast<BaseItem*>(object);
    if (!item) return;
    // Returns before `chosen` is touched, so the previous pick stays on screen.
    if (item->locked) {
        showPlayDailyBonusMessage();
        return;
    }
    if (chosen) chosen->removeFromParent();
    String* path = item->getInGameImageName();
    chosen = Sprite::create(path ? path->str() : std::string());
    Size win = Director::instance()->getWinSize();
    chosen->setPosition(win.width / 2, 0.4f * win.height);
    // Only hair colours are tinted; other items keep the colours of their picture.
    if (item->category && item->category->str() == "HairColor") chosen->setColor(item->color);
    addChild(chosen, 5);
    // A missing category or number becomes empty text. "HairColor" and "1" give "HairColor 1".
    caption->setString(std::string(item->category ? item->category->getCString() : "") + " " +
                       (item->number ? item->number->getCString() : ""));
}
