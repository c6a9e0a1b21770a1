// The library's entry points and the launch: engine settings, the daily-bonus
// registration, the first scene, a second surface, background and foreground.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <typeinfo>
#include "GameConfig.h"
#include "GameTestSupport.h"
#include "catalogue/BaseItem.h"
#include "core/AppDelegate.h"
#include "menus/MainMenuScene.h"
#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "menus/DailyBonus.h"

using namespace eng;

// The runtime normally calls this when it loads the library. The test declares it by hand so that
// it can call it like any other function.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

// One window size with the expected result. The factor counts design units per window point, so
// dividing 768 and 1024 by it gives the size of the box.
struct Frame {
    int w, h;
    float factor;
    eng::Rect box;  // the design box in window points
};
// GoogleTest finds this overload through the argument's type, so a failing case is printed as
// 600x1024 and not as raw bytes.
void PrintTo(const Frame& f, std::ostream* os) { *os << f.w << "x" << f.h; }

class LaunchScale : public salon_test::GameTest, public ::testing::WithParamInterface<Frame> {};

// The whole 768 x 1024 design screen fits the window, centred: the factor is
// the larger of 768 / width and 1024 / height, so tall phones get margins
// above and below, wide windows at the sides.
TEST_P(LaunchScale, TheDesignScreenFitsWholeAndCentred) {
    const Frame& f = GetParam();
    // The launch takes the window size from its last two arguments and is called here with a null
    // environment and class.
    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, f.w, f.h);
    Director* d = Director::instance();
    EXPECT_EQ(d->getFrameSize(), Size(float(f.w), float(f.h)));
    // For 600 x 1024 the candidates are 768 / 600 = 1.28 and 1024 / 1024 = 1, and the larger one
    // wins. The box is then 600 wide and 1024 / 1.28 = 800 high, which leaves 224 points, 112 of
    // them below.
    EXPECT_FLOAT_EQ(d->getContentScaleFactor(), f.factor);
    const Rect box = d->getDesignBox();
    // The tolerance covers the rounded table values: at 800 x 1280 the height is 1024 / 0.96 =
    // 1066.67 and the lower margin half of the remaining 213.33.
    EXPECT_NEAR(box.origin.x, f.box.origin.x, 0.01f);
    EXPECT_NEAR(box.origin.y, f.box.origin.y, 0.01f);
    EXPECT_NEAR(box.size.width, f.box.size.width, 0.01f);
    EXPECT_NEAR(box.size.height, f.box.size.height, 0.01f);
    // A design-screen picture is exactly the box.
    EXPECT_NEAR(768 / d->getContentScaleFactor(), box.size.width, 0.01f);
}

// The rows cover windows of the design's own shape, taller ones and wider ones. For 2340 x 1080
// the height decides: 1024 / 1080 is larger than 768 / 2340, the box is 810 wide, and (2340 - 810)
// / 2 = 765 stays free on each side.
INSTANTIATE_TEST_SUITE_P(
    Frames, LaunchScale,
    ::testing::Values(
        Frame{768, 1024, 1.0f, {0, 0, 768, 1024}}, Frame{1536, 2048, 0.5f, {0, 0, 1536, 2048}},
        Frame{600, 1024, 1.28f, {0, 112, 600, 800}}, Frame{576, 1024, 4.0f / 3, {0, 128, 576, 768}},
        Frame{432, 768, 768.0f / 432, {0, 96, 432, 576}}, Frame{540, 1170, 768.0f / 540, {0, 225, 540, 720}},
        Frame{360, 780, 768.0f / 360, {0, 150, 360, 480}}, Frame{720, 1600, 768.0f / 720, {0, 320, 720, 960}},
        Frame{1080, 2520, 768.0f / 1080, {0, 540, 1080, 1440}}, Frame{800, 1280, 0.96f, {0, 106.67f, 800, 1066.67f}},
        Frame{1024, 768, 4.0f / 3, {224, 0, 576, 768}}, Frame{2048, 1536, 2.0f / 3, {448, 0, 1152, 1536}},
        Frame{2340, 1080, 1024.0f / 1080, {765, 0, 810, 1080}}, Frame{768, 2048, 1.0f, {0, 512, 768, 1024}}),
    [](const ::testing::TestParamInfo<Frame>& p) {
        // GoogleTest needs a unique name made of letters, digits and underscores for each case, so
        // two rows must not share a window size.
        return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
    });

class StartupTest : public salon_test::GameTest {};

TEST_F(StartupTest, LibraryLoadHandsOverTheVmAndAsksForJni14) {
    // The VM pointer outlives a single test, so the old value is kept and put back at the end.
    // Otherwise later tests would find the fake one.
    JavaVM* previous = Java::getVM();
    // Address 1 points at no object. The test therefore also relies on the load storing the
    // pointer without calling through it.
    auto* fake = reinterpret_cast<JavaVM*>(0x1);
    // A JNI version holds the major number in the upper 16 bits and the minor number in the lower
    // 16, so this value reads as 1.4.
    EXPECT_EQ(JNI_OnLoad(fake, nullptr), 0x00010004);
    EXPECT_EQ(Java::getVM(), fake);
    Java::setVM(previous);
}

TEST_F(StartupTest, LaunchConfiguresTheEngineAndStartsTheFirstSceneDirectly) {
    // These three settings are deliberately the reverse of what the launch must leave behind, so
    // the checks below cannot pass on values that were there before.
    Director::instance()->setAnimationInterval(0.5);
    Director::instance()->setDisplayStats(true);
    Director::instance()->setDepthTest(true);
    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, 768, 1024);
    Director* d = Director::instance();
    std::string resources = Files::instance()->getResourceDirectory();
    // The directory may be reported with or without its closing slash. The empty check comes first
    // because back() on an empty string is undefined.
    if (!resources.empty() && resources.back() == '/') resources.pop_back();
    EXPECT_EQ(resources, "Images");
    EXPECT_FALSE(d->isDisplayStats());
    EXPECT_FALSE(d->isDepthTest());
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
    // No transition in front of the first scene.
    Scene* running = d->getRunningScene();
    // A fatal check, since the lines below dereference the scene.
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(dynamic_cast<TransitionScene*>(running), nullptr);
    // The running scene is a plain container whose single child is the menu itself.
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(running->getChildren()[0]), nullptr);
}

TEST_F(StartupTest, LaunchRegistersTheTwelveBonusItemsInDayOrder) {
    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, 768, 1024);
    Array* list = DailyBonus::dailyLoginBouns()->getBonusItemsList();
    ASSERT_EQ(list->count(), 12u);
    // Kinds and lists stand in the same order, so i % 4 picks the matching pair from both arrays.
    const char* kinds[4] = {"Hair", "HairColor", "Crown", "Necklace"};
    GameManager* gm = GameManager::sharedGameManager();
    Array* lists[4] = {gm->hairStyles, gm->hairColors, gm->crowns, gm->necklaces};
    for (size_t i = 0; i < 12; ++i) {
        BaseItem* item = list->at<BaseItem>(i);
        ASSERT_NE(item, nullptr);
        // The days go round the four kinds and move one item further after each round. Day index 6
        // gives 6 % 4 = 2, a crown, with number 4 + 6 / 4 = 5, found at index 3 + 1 = 4. Numbers
        // count from one and list indexes from zero, hence the 4 here and the 3 below.
        EXPECT_EQ(item->category->str(), kinds[i % 4]) << i;
        EXPECT_EQ(item->number->str(), std::to_string(4 + i / 4)) << i;
        // The very records of the catalogue, so unlocking shows in the pickers.
        EXPECT_EQ(item, lists[i % 4]->objectAtIndex(3 + i / 4)) << i;
    }
}

TEST_F(StartupTest, ASecondSurfaceReloadsGraphicsWithoutASecondLaunch) {
    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, 768, 1024);
    Application* app = Application::instance();
    ASSERT_NE(app, nullptr);
    Scene* first = Director::instance()->getRunningScene();
    frames(2);
    int notified = 0;
    // The observer and the counter live on the stack, so the registration has to be removed before
    // the test returns.
    Object observer;
    NotificationCenter::instance()->addObserver(&observer, "event_come_to_foreground", [&](Object*) { ++notified; });
    unsigned generation = Texture::currentGeneration();

    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, 768, 2048);
    EXPECT_EQ(Application::instance(), app);
    EXPECT_EQ(Director::instance()->getRunningScene(), first);
    // Still 12: a repeated registration would have added the same items a second time.
    EXPECT_EQ(DailyBonus::dailyLoginBouns()->getBonusItemsList()->count(), 12u);
    EXPECT_FLOAT_EQ(Director::instance()->getContentScaleFactor(), 1.0f);  // launch settings stay
    EXPECT_EQ(notified, 1);
    // Only a change of generation matters, not by how much. It shows that textures made for the
    // first surface count as outdated.
    EXPECT_NE(Texture::currentGeneration(), generation);
    NotificationCenter::instance()->removeAllObservers(&observer);
    frames(1);
}

TEST_F(StartupTest, MusicPausesBeforeTheDirectorAndResumesWhereItWas) {
    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, 768, 1024);
    Audio* audio = Audio::instance();
    SoundManager::sharedSoundManager()->playBackgroundMusic();
    seconds(1.0f);
    // The position must be above zero, or a restart from the beginning could not be told from a
    // proper resume.
    const double at = audio->musicPosition();
    EXPECT_GT(at, 0.0);

    Platform::enterBackground();
    EXPECT_TRUE(Director::instance()->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    seconds(2.0f);
    // Two more seconds of test time pass in the background and the position must not move at all,
    // hence the exact comparison.
    EXPECT_DOUBLE_EQ(audio->musicPosition(), at);

    Platform::enterForeground();
    EXPECT_FALSE(Director::instance()->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "Sounds/background_loop.wav");
    seconds(0.5f);
    // Half a second after the return the music is half a second further on. Starting over would
    // give 0.5, and counting the time in the background would give at + 2.5.
    EXPECT_NEAR(audio->musicPosition(), at + 0.5, 1e-3);
}

class StartupJavaTest : public salon_test::GameJavaTest {};

TEST_F(StartupJavaTest, AnalyticsStartsBeforeTheAdsAreRequestedInPlacementOrder) {
    // The mark directly before the launch lets the first recorded call below be the launch's own
    // first call.
    java.mark();
    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, 768, 1024);
    std::vector<std::string> calls = java.calls();
    // front() and back() are undefined on an empty list, so an empty one ends the test here.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), std::string("AdsHandler.GAStartServices(\"") + config::GA_TRACKING_ID + "\")");
    // Gives the call's position, or the size of the list when the call was never made.
    auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    EXPECT_LT(at("ChartboostBridge.cacheInterstitial(\"cb_rev_loop\")"),
              at("ChartboostBridge.cacheInterstitial(\"cb_end_loop\")"));
    // Proves that the second placement was found. As the first one lies before it, that one was
    // found too.
    EXPECT_LT(at("ChartboostBridge.cacheInterstitial(\"cb_end_loop\")"), long(calls.size()));
    EXPECT_EQ(calls.back(), "ChartboostBridge.cacheMoreApps()");
}

// The ways between scenes: 0.5 s each, fading through white or sliding in.
class SceneTableTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        salon_test::GameTest::SetUp();
        // A change needs a running scene to leave, so each test starts on an empty one, and the
        // frame lets it take over.
        Director::instance()->runWithScene(Scene::create());
        frames(1);
    }
    // Runs half the change; answers the transition in charge and where the
    // new scene stands by then.
    std::pair<TransitionScene*, float> halfway(void (*change)(Scene*), Scene* next) {
        change(next);
        // The change takes effect with the next frame. Only then is the transition the running
        // scene; the cast gives null if there is none.
        frames(1);
        auto* t = dynamic_cast<TransitionScene*>(Director::instance()->getRunningScene());
        // At about half of the 0.5 s a sliding scene is still off its place, and the sign of x
        // tells which side it comes from.
        seconds(0.25f);
        return {t, next->getPositionX()};
    }
};

TEST_F(SceneTableTest, EachWayUsesItsTransitionAndEndsOnTheNewScene) {
    struct Case {
        void (*change)(Scene*);
        bool fade;
        int side;
    };  // side: -1 from the left, 1 from the right
    const Case cases[] = {
        {&SceneTable::fadeTo, true, 0},
        {&SceneTable::slideFromLeft, false, -1},
        {&SceneTable::slideFromRight, false, 1},
    };
    for (const Case& c : cases) {
        // The reference keeps the old scene alive after the director lets go of it, so that
        // isRunning() can still be asked at the end.
        Ref<Scene> old(Director::instance()->getRunningScene());
        Scene* next = Scene::create();
        auto [t, x] = halfway(c.change, next);
        ASSERT_NE(t, nullptr);
        // The transition is examined before the second half runs, because the pointer is not held
        // and may not outlast the change.
        EXPECT_FLOAT_EQ(t->getDuration(), 0.5f);
        EXPECT_EQ(dynamic_cast<FadeTransition*>(t) != nullptr, c.fade);
        EXPECT_EQ(dynamic_cast<MoveInTransition*>(t) != nullptr, !c.fade);
        if (c.side < 0) {
            EXPECT_LT(x, 0.0f);
        }
        if (c.side > 0) {
            EXPECT_GT(x, 0.0f);
        }
        // The rest of the duration plus one frame, so that the handover to the new scene has
        // happened when it is checked.
        seconds(0.25f + 1.0f / 60);
        EXPECT_EQ(Director::instance()->getRunningScene(), next);
        EXPECT_FALSE(old->isRunning());
    }
}

// The play order and every way back, as a player takes them: each way of the
// table builds its scene anew and changes to it with its own transition; a
// scene without a way stays where it is.
TEST_F(SceneTableTest, EveryWayLeadsToItsSceneWithItsTransition) {
    using Way = SceneTable::Way;
    struct Case {
        SceneId from;
        bool next;
        const char* toClass;
        Way way;
    };
    // The first nine rows follow the play order forwards and the other eight lead back. The
    // starting scene is passed as an id and need not be the one running: "Washing back" is asked
    // for while the character selection is still showing.
    const Case cases[] = {
        {SceneId::MainMenu, true, "CharacterSelectionScene", Way::Fade},
        {SceneId::CharacterSelection, true, "HairWashingScene", Way::SlideFromRight},
        {SceneId::Washing, true, "HairDryingScene", Way::Fade},
        {SceneId::Drying, true, "HairCombScene", Way::Fade},
        {SceneId::Combing, true, "HairCuttingScene", Way::Fade},
        {SceneId::Cutting, true, "HairStyleScene", Way::Fade},
        {SceneId::Styling, true, "DecorationScene", Way::Fade},
        {SceneId::Decoration, true, "EndGameScene", Way::Fade},
        {SceneId::End, true, "CharacterSelectionScene", Way::Fade},
        {SceneId::Washing, false, "CharacterSelectionScene", Way::Fade},
        {SceneId::Drying, false, "HairWashingScene", Way::Fade},
        {SceneId::Combing, false, "HairDryingScene", Way::Fade},
        {SceneId::Cutting, false, "HairCombScene", Way::Fade},
        {SceneId::Styling, false, "HairCuttingScene", Way::Fade},
        {SceneId::Decoration, false, "HairStyleScene", Way::Fade},
        {SceneId::End, false, "MainMenuScene", Way::SlideFromLeft},
        {SceneId::Album, false, "MainMenuScene", Way::Fade},
    };
    for (const Case& c : cases) {
        // Names the way in each failure message, since all rows share the same checks.
        SCOPED_TRACE(std::string(SceneTable::row(c.from).name) + (c.next ? " next" : " back"));
        ASSERT_TRUE(c.next ? SceneTable::goNext(c.from) : SceneTable::goBack(c.from));
        frames(1);
        auto* t = dynamic_cast<TransitionScene*>(Director::instance()->getRunningScene());
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(t->getDuration(), SceneTable::kDuration);
        EXPECT_EQ(dynamic_cast<FadeTransition*>(t) != nullptr, c.way == Way::Fade);
        // Fetched while the transition is still there, to be compared with the running scene once
        // it has finished.
        Scene* incoming = t->getIncoming();
        seconds(0.25f);
        if (c.way == Way::SlideFromLeft) {
            EXPECT_LT(incoming->getPositionX(), 0.0f);
        }
        if (c.way == Way::SlideFromRight) {
            EXPECT_GT(incoming->getPositionX(), 0.0f);
        }
        seconds(0.25f + 1.0f / 60);
        ASSERT_EQ(Director::instance()->getRunningScene(), incoming);
        ASSERT_EQ(incoming->getChildrenCount(), 1u);
        // A class outside any namespace is named by its length and its name.
        const Node& layer = *incoming->getChildren().front();
        // typeid on a reference gives the class of the actual object, for instance
        // 13MainMenuScene. Comparing names spares the test the headers of the other scenes.
        const std::string built = typeid(layer).name();
        EXPECT_EQ(built, std::to_string(std::strlen(c.toClass)) + c.toClass);
    }
    // The scenes without a next or back way, and those with neither.
    for (SceneId id : {SceneId::MainMenu, SceneId::CharacterSelection, SceneId::Loading, SceneId::Promo})
        EXPECT_FALSE(SceneTable::goBack(id)) << SceneTable::row(id).name;
    for (SceneId id : {SceneId::Loading, SceneId::Promo, SceneId::Album})
        EXPECT_FALSE(SceneTable::goNext(id)) << SceneTable::row(id).name;
    // A refused way must also leave nothing pending: one frame later no transition has begun.
    frames(1);
    EXPECT_EQ(dynamic_cast<TransitionScene*>(Director::instance()->getRunningScene()), nullptr);
}
