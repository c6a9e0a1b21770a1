/*
 * Turns a typed scene name, a princess number and a look text into a checked start request, and
 * later builds that scene. requestStart() validates all three, stores them in one process-wide
 * record and registers buildRequestedStart() with the scene table. That function then sets the
 * princess and look in the game manager before it calls the scene's factory, so the scene is built
 * with them in place. Scene names come from the scene table's rows, and look numbers are checked
 * against the catalogue counts.
 */
#include "desktop/SceneNames.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include "catalogue/Crown.h"
#include "catalogue/DataProvider.h"
#include "catalogue/Hair.h"
#include "catalogue/HairColor.h"
#include "catalogue/Necklace.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/SceneTable.h"

using namespace eng;

namespace desktop {

namespace {

struct StartRequest {
    const SceneNames::Entry* entry = nullptr;
    int princess = 1;
    SceneNames::Look look;
};
// The record lives as long as the process, so repeated launches read the same one. A null entry
// means that nothing was requested.
StartRequest& request() {
    static StartRequest r;
    return r;
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Catalogue sizes come from the catalogue itself, so that a look is checked
// against what the game really offers.
size_t catalogueSize(Array* (*data)()) {
    Array* a = data();
    return a ? a->count() : 0;
}

template <class T>
T* item(Array* items, int number) {
    // Converts a 1-based number to a 0-based index, so 1 reads at(0). Zero, a negative number, a
    // number past the end or a null array gives nullptr, which empties the slot.
    return number > 0 && items && size_t(number) <= items->count() ? items->at<T>(size_t(number - 1)) : nullptr;
}

}  // namespace

const std::vector<SceneNames::Entry>& SceneNames::all() {
    // Built on the first call and not changed afterwards, so the Entry pointers that find() hands
    // out stay valid.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        for (const SceneTable::Row& r : SceneTable::rows()) e.push_back({r.name, r.className, r.factory});
        return e;
    }();
    return entries;
}

const SceneNames::Entry* SceneNames::find(const std::string& name) {
    std::string n = lower(name);
    // Only the typed name and the class name are lowered. A row's short name must therefore be
    // lower case in the table to be found by it.
    for (const Entry& e : all())
        if (n == e.name || n == lower(e.className)) return &e;
    return nullptr;
}

std::string SceneNames::list() {
    std::string out;
    for (const Entry& e : all()) out += (out.empty() ? "" : ", ") + std::string(e.name);
    return out;
}

std::string SceneNames::parseLook(const std::string& text, Look& out) {
    Look look;
    struct Slot {
        const char* names[2];
        int Look::*field;
        Array* (*data)();
    };
    const Slot slots[] = {
        {{"style", "hair"}, &Look::hairStyle, &DataProvider::getHairStylesData},
        {{"colour", "color"}, &Look::hairColor, &DataProvider::getHairColorsData},
        {{"crown", "crown"}, &Look::crown, &DataProvider::getCrownsData},
        {{"necklace", "necklace"}, &Look::necklace, &DataProvider::getNecklacesData},
    };
    size_t pos = 0;
    // The <= lets an empty last part through to be refused: "style=4," leaves pos at 8, equal to
    // the size, and the part "" has no '='. After the last part pos is size + 1, which ends the
    // loop.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? text.size() + 1 : comma + 1;
        size_t eq = part.find('=');
        if (eq == std::string::npos)
            return "look: \"" + part + "\" is not KIND=NUMBER (style, colour, crown, necklace)";
        std::string key = lower(part.substr(0, eq)), value = lower(part.substr(eq + 1));
        const Slot* slot = nullptr;
        for (const Slot& s : slots)
            if (key == s.names[0] || key == s.names[1]) slot = &s;
        if (!slot) return "look: unknown kind \"" + key + "\" (style, colour, crown, necklace)";
        long number = 0;
        if (value != "none") {
            char* end = nullptr;
            number = std::strtol(value.c_str(), &end, 10);
            long size = long(catalogueSize(slot->data));
            // The end check refuses trailing text such as "4x". A number too big for a long is
            // clamped by strtol and then fails the size check. 0 passes and means the same as
            // "none".
            if (value.empty() || *end != '\0' || number < 0 || number > size) {
                std::string why = "look: " + key;
                why += " must be 1 to " + std::to_string(size);
                why += " or none, not \"" + value + "\"";
                return why;
            }
        }
        // A kind given twice keeps its last value: "style=2,hair=3" ends with 3.
        look.*(slot->field) = int(number);
    }
    // Written only once every part has passed, so a refused text leaves the caller's look
    // unchanged.
    out = look;
    return "";
}

std::string SceneNames::requestStart(const std::string& name, int princess, const std::string& look) {
    const Entry* e = find(name);
    if (!e) return "unknown scene \"" + name + "\" (scenes: " + list() + ")";
    if (princess < 1 || princess > 3) return "the princess must be 1, 2 or 3";
    StartRequest r;
    r.entry = e;
    r.princess = princess;
    if (!look.empty()) {
        std::string err = parseLook(look, r.look);
        if (!err.empty()) return err;
    }
    // Nothing is stored before this point, so a refused request leaves an earlier one in force.
    request() = r;
    SceneTable::startWith(&SceneNames::buildRequestedStart);
    return "";
}

bool SceneNames::hasStartRequest() { return request().entry != nullptr; }

Scene* SceneNames::buildRequestedStart() {
    const StartRequest& r = request();
    if (!r.entry) return nullptr;
    GameManager* gm = GameManager::sharedGameManager();
    gm->selectedCharacter = r.princess;
    // Without a player the look is skipped, but the princess is still set and the scene is still
    // built.
    if (Player* p = gm->player.get()) {
        p->hairStyle = item<Hair>(gm->hairStyles.get(), r.look.hairStyle);
        p->hairColor = item<HairColor>(gm->hairColors.get(), r.look.hairColor);
        p->crown = item<Crown>(gm->crowns.get(), r.look.crown);
        p->necklace = item<Necklace>(gm->necklaces.get(), r.look.necklace);
    }
    log("start: %s (princess %d, look style %d colour %d crown %d necklace %d)", r.entry->name, r.princess,
        r.look.hairStyle, r.look.hairColor, r.look.crown, r.look.necklace);
    return r.entry->build();
}

}  // namespace desktop
