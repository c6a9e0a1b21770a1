// The state the scenes share: the catalogue, the chosen princess and her
// look, the house-banner flags, design-screen conversions, the first-session
// answer, and the one configuration-server request of the process, whose
// answers it receives as the server's delegate.
#pragma once
#include "eng/Engine.h"
#include "server/VeltoServiceDelegate.h"

class Player;
class VeltoGRPServer;

class GameManager : public eng::Object, public VeltoServiceDelegate {
public:
    static GameManager* sharedGameManager();
    // The manager if it was made, without making it: for paths that must
    // not start its set-up (a destructor, a question the ad service asks
    // while the manager's set-up configures it).
    static GameManager* existing() { return m_mySingleton; }

    virtual bool init();
    void onCrossPromoResponse(eng::Array* games, bool superCrossPromo) override;
    void onAdMediationResponse(eng::Dictionary* placements) override;

    void getData();
    // The design screen every scene is laid out on; launch fits it whole
    // into the window, centred (the design box).
    static constexpr float kDesignWidth = 768, kDesignHeight = 1024;
    // Lengths measured on the design screen, in window points of the design box.
    static float getHeightAdjustedPoint(float y);
    static float getWidthAdjustedPoint(float x);
    // False exactly once per installation: the very first time it is asked.
    bool checkAfterFisrtSession();
    // Starts the configuration-server fetch, once per process.
    void initiateVeltoGRPSDK();

    int publisherBrand = 1;        // 1 the maker's brand, 2 the second brand
    int screenOrientation = 1;     // 1 portrait, 2 landscape
    int houseBannerPlacement = 1;  // 1 top edge, otherwise bottom edge
    bool firstCharacterSelection = true;
    bool signInDisabled = true;
    bool showPlayGamePromo = false;
    bool houseAdBannerShown = false;
    bool houseIconsAllowed = false;
    bool serverRequestPending = true;

    eng::Ref<eng::Array> hairStyles;  // Hair
    eng::Ref<eng::Array> hairColors;  // HairColor
    eng::Ref<eng::Array> necklaces;   // Necklace
    eng::Ref<eng::Array> crowns;      // Crown

    eng::Menu* mainMenu = nullptr;  // the main menu's buttons, not owned
    int selectedCharacter = 1;      // 1, 2 or 3
    eng::Ref<Player> player;
    bool isAfterFirstSession = false;
    VeltoGRPServer* server = nullptr;  // not owned

    static GameManager* m_mySingleton;

private:
    GameManager() = default;
};
