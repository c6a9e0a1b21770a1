#include "salon/PrincessLook.h"
#include "catalogue/Crown.h"
#include "catalogue/Hair.h"
#include "catalogue/HairColor.h"
#include "catalogue/Necklace.h"
#include "core/GameManager.h"
#include "salon/SalonPrincess.h"

using namespace eng;

namespace {
// Where the pieces go, as fractions of the princess sprite.
constexpr float kHairX = 0.495f, kHairY = 0.65f;
constexpr float kCrownX = 0.5f, kCrownY = 1.0f;
constexpr float kNecklaceX = 0.485f, kNecklaceY = 0.15f;
constexpr int kHairZ = 5, kJewelZ = 10;

std::string text(String* s) { return s ? s->str() : std::string(); }

Sprite* addAt(Sprite* princess, const std::string& picture, float fx, float fy, int z) {
    Sprite* s = Sprite::create(picture);
    const Size p = princess->getContentSize();
    s->setPosition(fx * p.width, fy * p.height);
    princess->addChild(s, z);
    return s;
}
}  // namespace

PrincessLook::Figure PrincessLook::addPrincess(Sprite* background) {
    int n = GameManager::sharedGameManager()->selectedCharacter;
    if (n < 1 || n > 3) n = 1;
    const std::string c = std::to_string(n);
    Figure f;
    f.princess = Sprite::create("HairDryingScene/character_" + c + "/princess.png");
    const Size p = f.princess->getContentSize();
    f.princess->setPosition(0.5f * background->getContentSize().width, 0.5f * p.height);
    background->addChild(f.princess);

    f.eyes = Sprite::create("HairWashingScene/character_" + c + "/open.png");
    f.eyes->setPosition(0.5f * p.width, 0.674f * p.height);
    f.princess->addChild(f.eyes, 4);

    f.lips = Sprite::create("HairWashingScene/Lips/smile.png");
    f.lips->setPosition(0.505f * p.width, 0.423f * p.height);
    f.princess->addChild(f.lips);
    return f;
}

Sprite* PrincessLook::addHair(Sprite* princess, Hair* style, HairColor* color) {
    if (!princess || !style) return nullptr;
    // Until the child picks a colour the hairdo is in her own colour, the one
    // she has worn since washing: a style's own picture has one fixed colour
    // whatever the princess, and a dark-haired princess turning blonde by
    // herself is not what the child did.
    Sprite* hair = addAt(princess, text(style->getWhiteImageName()), kHairX, kHairY, kHairZ);
    hair->setColor(color ? color->color : SalonPrincess::washingHairColor());
    // The shading stays untinted: it is a child, and a sprite's colour does
    // not pass to its children.
    Sprite* shading = Sprite::create(text(style->getAlphaImageName()));
    const Size h = hair->getContentSize();
    shading->setPosition(0.5f * h.width, 0.5f * h.height);
    hair->addChild(shading);
    return hair;
}

Sprite* PrincessLook::addCrown(Sprite* princess, Crown* crown) {
    if (!princess || !crown) return nullptr;
    return addAt(princess, text(crown->getInGameImageName()), kCrownX, kCrownY, kJewelZ);
}

Sprite* PrincessLook::addNecklace(Sprite* princess, Necklace* necklace) {
    if (!princess || !necklace) return nullptr;
    return addAt(princess, text(necklace->getInGameImageName()), kNecklaceX, kNecklaceY, kJewelZ);
}

bool PrincessLook::isBonusPicture(const std::string& name, const std::string& prefix) {
    for (const char* n : {"4.png", "5.png", "6.png"})
        if (name == prefix + n) return true;
    return false;
}

std::string PrincessLook::numberOf(const BaseItem* item) { return item && item->number ? item->number->str() : ""; }
