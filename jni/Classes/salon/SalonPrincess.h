// The chosen princess as the salon scenes after washing show her: her
// sprite with eyes and lips, the faces she pulls, and the tint that gives
// the shared hair pictures (drawn in a light neutral shade) her own hair
// colour, so a blonde princess stays blonde from washing on.
#pragma once
#include <string>
#include "eng/Engine.h"

class SalonPrincess {
public:
    enum class Face { Happy, Rubbing, UnderDryer };

    // The selected character, 1 to 3 (anything else counts as 1).
    static int number();
    // The salon picture of the selected character.
    static std::string pictureFile();
    // The washing scene's eye pictures of this character.
    static std::string eyesFile(bool open);
    static eng::Color3B hairTint();
    // Her hair colour in washing: the tint of a white hairdo that shows it.
    static eng::Color3B washingHairColor();

    // Eyes open at (0.5 w, 0.674 h), z-order 4, and smiling lips at
    // (0.505 w, 0.423 h), added to the princess.
    static void addFace(eng::Sprite* princess, eng::Sprite*& eyes, eng::Sprite*& lips);
    static void setFace(eng::Sprite* eyes, eng::Sprite* lips, Face face);
    // `pattern` with its one %s replaced by `value`.
    static std::string format(const char* pattern, const std::string& value);
    // The picture of a hair piece in her own cut: the shared picture `file`
    // is princess 1's straight hair; the curly and the wavy princess have
    // theirs under "character_N/" + file (the shared one when that is
    // missing).
    static std::string hairFile(const std::string& file);
    // A hair sprite from `file` (in her own cut), tinted with her hair colour.
    static eng::Sprite* hair(const std::string& file);
};
