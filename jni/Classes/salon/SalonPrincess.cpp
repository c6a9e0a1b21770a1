/*
 * Turns the selected character's number into picture paths, hair colours and sprites. No state is
 * kept here: the number is read anew on each call, so a changed selection shows from the next call
 * on. addFace creates the eyes and lips, and setFace later swaps the textures of such a pair.
 */
#include "salon/SalonPrincess.h"
#include <cstdio>
#include "core/GameManager.h"

using namespace eng;

int SalonPrincess::number() {
    const int n = GameManager::sharedGameManager()->selectedCharacter;
    return n < 1 || n > 3 ? 1 : n;
}

std::string SalonPrincess::format(const char* pattern, const std::string& value) {
    char buf[256];
    // The pattern is itself the format string, so it must hold exactly one %s; a result over 255
    // characters is cut short.
    std::snprintf(buf, sizeof buf, pattern, value.c_str());
    return buf;
}

std::string SalonPrincess::pictureFile() {
    return format("HairDryingScene/character_%s/princess.png", std::to_string(number()));
}

std::string SalonPrincess::eyesFile(bool open) {
    return format(open ? "HairWashingScene/character_%s/open.png" : "HairWashingScene/character_%s/close.png",
                  std::to_string(number()));
}

// The colour her hair has in the washing pictures.
Color3B SalonPrincess::washingHairColor() {
    switch (number()) {
    case 2: return Color3B(59, 37, 25);
    case 3: return Color3B(196, 83, 45);
    default: return Color3B(245, 193, 78);
    }
}

// Each princess's washing hair colour divided by the neutral shade the shared
// hair is drawn in, so that the tinted hair matches what she wore in washing.
Color3B SalonPrincess::hairTint() {
    switch (number()) {
    case 2: return Color3B(64, 40, 27);     // dark brown curls
    case 3: return Color3B(213, 90, 49);    // auburn waves
    // The ratio is about 0.92 (59 / 64, 196 / 213); blonde red would need 245 / 0.92 = 266, so it
    // stops at 255.
    default: return Color3B(255, 209, 85);  // blonde
    }
}

void SalonPrincess::addFace(Sprite* princess, Sprite*& eyes, Sprite*& lips) {
    const Size p = princess->getContentSize();
    eyes = Sprite::create(eyesFile(true));
    eyes->setPosition(0.5f * p.width, 0.674f * p.height);
    princess->addChild(eyes, 4);
    lips = Sprite::create("HairWashingScene/Lips/smile.png");
    lips->setPosition(0.505f * p.width, 0.423f * p.height);
    princess->addChild(lips);
}

void SalonPrincess::setFace(Sprite* eyes, Sprite* lips, Face face) {
    // Without both sprites neither changes, so eyes and lips never show different faces.
    if (!eyes || !lips) return;
    switch (face) {
    case Face::Happy:
        lips->setTextureFromFile("HairWashingScene/Lips/smile.png");
        eyes->setTextureFromFile(eyesFile(true));
        break;
    case Face::Rubbing:
        lips->setTextureFromFile("HairWashingScene/Lips/tilt.png");
        eyes->setTextureFromFile(eyesFile(false));
        break;
    case Face::UnderDryer:
        lips->setTextureFromFile("HairWashingScene/Lips/surprised.png");
        eyes->setTextureFromFile(eyesFile(false));
        break;
    }
}

std::string SalonPrincess::hairFile(const std::string& file) {
    const int n = number();
    if (n == 1) return file;
    const std::string own = "character_" + std::to_string(n) + "/" + file;
    // For princess 3, "a.png" becomes "character_3/a.png" if that exists, else stays "a.png".
    return Files::instance()->isFileExist(own) ? own : file;
}

Sprite* SalonPrincess::hair(const std::string& file) {
    Sprite* s = Sprite::create(hairFile(file));
    s->setColor(hairTint());
    return s;
}
