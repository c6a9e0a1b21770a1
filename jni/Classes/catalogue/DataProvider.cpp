/*
 * Builds the four catalogue lists with one template that numbers the items from 1, decides their
 * lock and picks their tint. Calling a getter again creates a new list with new items, so a lock
 * cleared in one list does not show in another; code that shares lock state must share the list.
 */
#include "catalogue/DataProvider.h"
#include <string>
#include "catalogue/Crown.h"
#include "catalogue/Hair.h"
#include "catalogue/HairColor.h"
#include "catalogue/Necklace.h"

namespace {

// Numbers 4, 5 and 6 are the daily-bonus items of every kind.
bool startsLocked(int number) { return number >= 4 && number <= 6; }

template <class T>
eng::Array* build(const char* category, int count, const eng::Color3B* tints = nullptr) {
    eng::Array* list = eng::Array::createWithCapacity(count);
    eng::String* name = eng::String::create(category);
    for (int n = 1; n <= count; ++n) {
        // A tint table needs at least count entries, since item n reads entry n - 1; without a
        // table the tint is black.
        eng::Color3B tint = tints ? tints[n - 1] : eng::Color3B::black();
        list->addObject(T::create(name, eng::String::create(std::to_string(n)), startsLocked(n), tint));
    }
    return list;
}

}  // namespace

eng::Array* DataProvider::getHairStylesData() { return build<Hair>("Hair", 9); }

eng::Array* DataProvider::getHairColorsData() {
    static const eng::Color3B tints[9] = {
        {0, 228, 255},  {255, 168, 0}, {192, 255, 0}, {226, 0, 48},   {171, 28, 0},
        {255, 42, 147}, {240, 0, 255}, {255, 0, 0},   {211, 161, 10},
    };
    return build<HairColor>("HairColor", 9, tints);
}

eng::Array* DataProvider::getCrownsData() { return build<Crown>("Crown", 10); }

eng::Array* DataProvider::getNecklacesData() { return build<Necklace>("Necklace", 9); }
