/*
 * Shows the princess with the first hair style on the styling background and leads back to the
 * cutting scene; all of it is built once in init, and there is nothing to touch but the back
 * button.
 */
#include "salon/HairStyleStandInScene.h"
#include "bridges/GoogleAnalyticsX.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "salon/HairCuttingScene.h"
#include "salon/SalonPrincess.h"

using namespace eng;

Scene* HairStyleStandInScene::scene() {
    Scene* s = Scene::create();
    // If the layer cannot be made, the caller still gets a scene, but an empty one.
    if (HairStyleStandInScene* layer = create()) s->addChild(layer);
    return s;
}

HairStyleStandInScene* HairStyleStandInScene::create() { return createWith<HairStyleStandInScene>(); }

bool HairStyleStandInScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Hairstyling Screen");
    setBackground("HairDryingScene/bg.png");
    setNavButtons(false);

    const float W = background->getContentSize().width;
    princess = Sprite::create(SalonPrincess::pictureFile());
    const Size p = princess->getContentSize();
    // Half her height above the bottom puts the picture's lower edge on the background's lower
    // edge.
    princess->setPosition(0.5f * W, 0.5f * p.height);
    background->addChild(princess);
    SalonPrincess::addFace(princess, eyes, lips);
    hair = Sprite::create("GridItems/Hair/1/image.png");
    // The hair is her child, so its place is given in parts of her picture's size, not the
    // background's.
    hair->setPosition(0.495f * p.width, 0.65f * p.height);
    princess->addChild(hair, 5);
    return true;
}

// No way on yet: the next button stays hidden.
void HairStyleStandInScene::nextBtnPressed() {}

void HairStyleStandInScene::prevBtnPressed() {
    GoogleAnalyticsX::GA_sendEvent("Gameplay", "Button Clicked", "HairStyle Back Clicked");
    // The target is named directly here instead of being looked up with SceneTable::goBack.
    SceneTable::fadeTo(HairCuttingScene::scene());
    SoundManager::sharedSoundManager()->playSceneTransitionSound();
}
