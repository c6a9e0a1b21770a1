// The one-time notice about privacy and advertising: a card that drops in
// from the top with a scrolling text, a link to the privacy-policy page and
// an accept button. Accepting is stored at once and never asked again.
#pragma once
#include <string>
#include "eng/Engine.h"

class VeltoPrivacyPolicyX : public eng::Layer {
public:
    static constexpr const char* kAcceptedKey = "VeltoPrivacyPolicy";

    // Adds a panel to parent (z-order 0) unless the notice was accepted before.
    static void showPrivacyPolicy(eng::Node* parent);
    static VeltoPrivacyPolicyX* create();
    static VeltoPrivacyPolicyX* layer() { return create(); }
    bool init() override;
    void onEnter() override;

    void privacyPolicyLinkCallback(eng::Object* sender = nullptr);
    void okayBtnCallback(eng::Object* sender);
    void removeFromParentWithAnimation(eng::Object* sender);

    // The notice as shown, composed from the privacy-policy address and the
    // contact address of the build's settings.
    static std::string noticeText();
    // An address without its scheme ("https://host/path" -> "host/path").
    static std::string withoutScheme(const std::string& url);

    eng::Size winSize;
    eng::Sprite* background = nullptr;
    eng::Sprite* header = nullptr;
    eng::MenuItem* acceptButton = nullptr;
    eng::MenuItem* linkItem = nullptr;
    eng::ScrollView* scrollView = nullptr;
    eng::Label* textLabel = nullptr;

private:
    eng::Menu* menu_ = nullptr;
    bool entered_ = false;
    bool leaving_ = false;
};
