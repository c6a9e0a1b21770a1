#include "salon/HairDryingScene.h"
#include <string>
#include "bridges/GoogleAnalyticsX.h"
#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "salon/HairWashingScene.h"

using namespace eng;

Scene* HairDryingScene::scene() {
    Scene* s = Scene::create();
    if (HairDryingScene* layer = create()) s->addChild(layer);
    return s;
}

HairDryingScene* HairDryingScene::create() { return createWith<HairDryingScene>(); }

bool HairDryingScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Hair Dry Screen");
    setTouchEnabled(true);
    setBackground("HairDryingScene/bg.png");
    setNavButtons(false);
    setContent();
    return true;
}

void HairDryingScene::setContent() {
    int n = GameManager::sharedGameManager()->selectedCharacter;
    if (n < 1 || n > 3) n = 1;
    const std::string c = std::to_string(n);
    const float W = background->getContentSize().width;

    princess = Sprite::create("HairDryingScene/character_" + c + "/princess.png");
    const Size p = princess->getContentSize();
    princess->setPosition(0.5f * W, 0.5f * p.height);
    background->addChild(princess, 1);

    eyes = Sprite::create("HairWashingScene/character_" + c + "/open.png");
    eyes->setPosition(0.5f * p.width, 0.674f * p.height);
    princess->addChild(eyes, 4);

    lips = Sprite::create("HairWashingScene/Lips/smile.png");
    lips->setPosition(0.505f * p.width, 0.423f * p.height);
    princess->addChild(lips);

    hair = Sprite::create("HairDryingScene/Dryer/down/1.png");
    hair->setPosition(0.502f * p.width, 0.752f * p.height);
    princess->addChild(hair, 5);
}

void HairDryingScene::nextBtnPressed() {}

void HairDryingScene::prevBtnPressed() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "Hair Dry Back Button Clicks");
    SceneTable::fadeTo(HairWashingScene::scene());
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}
