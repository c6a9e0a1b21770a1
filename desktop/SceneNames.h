// Every full-screen scene of the game under a name a tester can type, built
// through its class's own scene(): the rows of the game's scene table
// (core/SceneTable.h), so a new scene is reachable once it has its row.
#pragma once
#include <string>
#include <vector>
#include "eng/Engine.h"

namespace desktop {

class SceneNames {
public:
    struct Entry {
        const char* name;       // "washing"
        const char* className;  // "HairWashingScene"
        eng::Scene* (*build)();
    };
    static const std::vector<Entry>& all();
    // By either name, ignoring case; none if unknown.
    static const Entry* find(const std::string& name);
    // "main-menu, character-selection, ..."
    static std::string list();

    // Catalogue numbers of the look (1 is the first item); 0 leaves the slot empty.
    struct Look {
        int hairStyle = 0, hairColor = 0, crown = 0, necklace = 0;
    };
    // "style=4,colour=2,crown=1,necklace=5", any of the four, in any order;
    // "none" or 0 empties a slot. "" or the reason it is refused.
    static std::string parseLook(const std::string& text, Look& out);

    // Asks the launch to start at `name` with this princess (1 to 3) and,
    // if given, this look. "" or the reason the request is refused. Made
    // before the launch; every launch of the process then starts there.
    static std::string requestStart(const std::string& name, int princess, const std::string& look);
    static bool hasStartRequest();
    // Puts the requested princess and look into the game manager and builds
    // the requested scene; none without a request. The launch calls it in
    // place of building the main menu.
    static eng::Scene* buildRequestedStart();
};

}  // namespace desktop
