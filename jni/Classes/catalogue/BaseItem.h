// One catalogue item: its category, its number within the category, whether
// it is still locked, and (for hair colours) its tint. Picture names are
// built from the number by each kind.
#pragma once
#include "eng/Engine.h"

class BaseItem : public eng::Object {
public:
    static BaseItem* create();
    static BaseItem* create(eng::String* category, eng::String* number, bool locked, eng::Color3B color);

    virtual bool init();
    // Both answer a new autoreleased text; empty for a plain BaseItem.
    virtual eng::String* getInGameImageName();
    virtual eng::String* getGridImageName();

    // Stores the fields and holds the two texts.
    void setFields(eng::String* category, eng::String* number, bool locked, eng::Color3B color);

    eng::Ref<eng::String> category;  // "Hair", "HairColor", "Crown" or "Necklace"
    eng::Ref<eng::String> number;    // "1" .. "9" ("10" for crowns)
    bool locked = false;
    eng::Color3B color = eng::Color3B::black();

protected:
    // The number as C text, "" when unset.
    const char* numberText() const;

    // Shared body of the kinds' create(category, number, locked, color).
    template <class T>
    static T* createItem(eng::String* category, eng::String* number, bool locked, eng::Color3B color) {
        T* item = new T();
        if (!item->init()) {
            delete item;
            return nullptr;
        }
        item->setFields(category, number, locked, color);
        item->autorelease();
        return item;
    }
};
