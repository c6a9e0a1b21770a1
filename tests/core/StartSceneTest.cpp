// Starting the game at a named scene: each name builds the scene the game's
// own way, with the chosen princess and look, and bad requests are refused
// before anything starts.
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include "album/AlbumScene.h"
#include "GameTestSupport.h"
#include "catalogue/BaseItem.h"
#include "catalogue/Crown.h"
#include "catalogue/Hair.h"
#include "catalogue/HairColor.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "desktop/SceneNames.h"
#include "menus/LoadingScene.h"
#include "menus/MainMenuScene.h"
#include "promo/CrossPromoX.h"
#include "promo/PlayGameScene.h"
#include "salon/CharacterSelectionScene.h"
#include "salon/DecorationScene.h"
#include "salon/EndGameScene.h"
#include "salon/HairCombScene.h"
#include "salon/HairCuttingScene.h"
#include "salon/HairDryingScene.h"
#include "salon/HairStyleScene.h"
#include "salon/HairWashingScene.h"

using namespace eng;
using desktop::SceneNames;

namespace {

// One named scene and what starting it must give: the same picture as build() and, among the
// recorded Java calls, the given number of screen reports, the last one naming screen.
struct Row {
    const char* name;
    Scene* (*build)();   // the class's own scene()
    const char* screen;  // the screen name it reports
    // Two for promo, where the main menu behind it reports as well.
    int screens = 1;     // screens built with it
};

// The splash and the promoted-games scene are built in front of the main
// menu they lead to, as the game's own code builds them.
Scene* inScene(BaseScene* layer) {
    Scene* s = Scene::create();
    if (layer) s->addChild(layer);
    return s;
}
Scene* loading() { return inScene(LoadingScene::create(MainMenuScene::create())); }
// The menu is built as the argument, before the promo layer exists, so its report comes first and
// the promo's own comes last.
Scene* promo() {
    return inScene(CrossPromoX::sharedCrossPromoX()->CPX_showPlayGameSceneFromServer(MainMenuScene::create()));
}
const Row kRows[] = {
    {"main-menu", &MainMenuScene::scene, "Home Screen"},
    {"character-selection", &CharacterSelectionScene::scene, "Character Selection"},
    {"washing", &HairWashingScene::scene, "Hair Wash Screen"},
    {"drying", &HairDryingScene::scene, "Hair Dry Screen"},
    {"combing", &HairCombScene::scene, "Combing Screen"},
    {"cutting", &HairCuttingScene::scene, "Cutting Screen"},
    {"styling", &HairStyleScene::scene, "Hairstyling Screen"},
    {"decoration", &DecorationScene::scene, "Jewellery Screen"},
    {"end", &EndGameScene::scene, "End Screen"},
    {"loading", &loading, "Home Screen"},  // the splash reports no screen of its own
    {"promo", &promo, "CrossPromoX Scene", 2},
    {"album", &AlbumScene::scene, "Album Screen"},
};

// A file that cannot be opened reads as an empty string, and two of those compare equal, so the
// caller asserts first that each screenshot was written.
std::string fileText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// googletest finds this by argument-dependent lookup, so it must stay in Row's namespace; without
// it a failing case is printed as raw bytes.
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

}  // namespace

class StartAtScene : public salon_test::GameJavaTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        // The base set-up points the asset root at its plain test pictures, so the switch to the
        // real art has to follow it.
        salon_test::GameJavaTest::SetUp();
        // The real art, so that the first frame shows what a player sees.
        Files::instance()->setAssetRoot(SALON_ASSET_ROOT);
    }
    std::string lastScreen() const {
        std::string last;
        for (const std::string& c : java.calls())
            if (c.rfind("AdsHandler.GASendScreenMeasure(", 0) == 0) last = c;
        return last;
    }
};

TEST_P(StartAtScene, BuildsTheGamesOwnSceneWithoutTheWayThere) {
    const Row& row = GetParam();
    // The request is only stored here; nativeInit below launches the game and acts on it, so the
    // order matters.
    ASSERT_EQ(SceneNames::requestStart(row.name, 2, ""), "");
    // Both builds draw the same random numbers (drying scatters its drops).
    Random::fixSeed(20261223);
    // Calls made during the set-up must not count among the screens tallied below.
    java.mark();
    Java_org_salonengine_EngineRenderer_nativeInit(Java::getEnv(), nullptr, 768, 1024);
    frames(1);
    Scene* running = Director::instance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(dynamic_cast<TransitionScene*>(running), nullptr) << "a start shows its scene at once";
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_EQ(lastScreen(), std::string("AdsHandler.GASendScreenMeasure(\"") + row.screen + "\")");
    // Only the one scene was built: the main menu is not passed through.
    size_t screens = 0;
    for (const std::string& c : java.calls()) screens += c.rfind("AdsHandler.GASendScreenMeasure(", 0) == 0;
    EXPECT_EQ(screens, size_t(row.screens));
    std::string started = writableDir + "started.png";
    ASSERT_TRUE(Platform::screenshot(started));

    // The same class built directly gives the same first frame.
    Director::instance()->reset();
    // The first build has already drawn numbers, so the generator goes back to the launch seed;
    // otherwise the drying scene's drops would land elsewhere and the pictures would differ.
    Random::seed(Random::launchSeed());
    Director::instance()->runWithScene(row.build());
    frames(1);
    std::string direct = writableDir + "direct.png";
    ASSERT_TRUE(Platform::screenshot(direct));
    // Compared inside EXPECT_TRUE so that a failure prints the two paths rather than the bytes of
    // both pictures.
    EXPECT_TRUE(fileText(started) == fileText(direct)) << "first frames differ: " << started << " " << direct;
}

INSTANTIATE_TEST_SUITE_P(Scenes, StartAtScene, ::testing::ValuesIn(kRows), [](const ::testing::TestParamInfo<Row>& p) {
    std::string n = p.param.name;
    // googletest allows letters, digits and underscores in a case name, so main-menu becomes
    // main_menu.
    for (char& c : n)
        if (c == '-') c = '_';
    return n;
});

class StartSceneTest : public salon_test::GameTest {};

TEST_F(StartSceneTest, EveryNamedSceneIsCheckedHere) {
    // A scene that joins the table needs its row above.
    ASSERT_EQ(SceneNames::all().size(), std::size(kRows));
    // Equal sizes and a row for each entry together mean that, with distinct names, no row is left
    // without a scene.
    for (const SceneNames::Entry& e : SceneNames::all()) {
        bool found = false;
        for (const Row& r : kRows) found = found || std::string(r.name) == e.name;
        EXPECT_TRUE(found) << e.name;
        // The addresses are compared, so find has to return the entry in the table itself.
        EXPECT_EQ(SceneNames::find(e.className), &e) << "the class name works too";
    }
    // Upper and lower case are the same in a name.
    EXPECT_EQ(SceneNames::find("WASHING"), SceneNames::find("washing"));
}

TEST_F(StartSceneTest, ThePrincessAndTheLookGoIntoTheGameManager) {
    // Look numbers count from 1, so style=4 is index 3 in the catalogue array, and none leaves the
    // piece unset.
    ASSERT_EQ(SceneNames::requestStart("drying", 3, "style=4,colour=2,crown=10,necklace=none"), "");
    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, 768, 1024);
    frames(1);
    GameManager* gm = GameManager::sharedGameManager();
    EXPECT_EQ(gm->selectedCharacter, 3);
    Player* p = gm->player.get();
    ASSERT_NE(p->hairStyle, nullptr);
    ASSERT_NE(p->hairColor, nullptr);
    ASSERT_NE(p->crown, nullptr);
    EXPECT_EQ(p->hairStyle, gm->hairStyles->at<Hair>(3)) << "the catalogue's own item, not a copy";
    EXPECT_EQ(p->hairColor->number->str(), "2");
    EXPECT_EQ(p->crown->number->str(), "10");
    EXPECT_EQ(p->necklace, nullptr);
    ASSERT_NE(dynamic_cast<HairDryingScene*>(Director::instance()->getRunningScene()->getChildren()[0]), nullptr);
}

TEST_F(StartSceneTest, BadRequestsAreRefusedWithTheReasonAndChangeNothing) {
    struct Case {
        const char* scene;
        int princess;
        const char* look;
        // Matched as a part of the message, so the list of scenes may go on after the text given
        // here.
        const char* reason;
    };
    // The bad looks cover a number past either end, trailing characters, no number, an unknown
    // kind, no equals sign and an empty item between two commas.
    const Case cases[] = {
        {"hair-salon", 1, "", "unknown scene \"hair-salon\" (scenes: main-menu, character-selection,"},
        {"", 1, "", "unknown scene \"\""},
        {"washing", 0, "", "the princess must be 1, 2 or 3"},
        {"washing", 4, "", "the princess must be 1, 2 or 3"},
        {"washing", 1, "crown=11", "crown must be 1 to 10 or none, not \"11\""},
        {"washing", 1, "style=-1", "style must be 1 to 9"},
        {"washing", 1, "colour=2x", "colour must be 1 to 9"},
        {"washing", 1, "colour=", "colour must be 1 to 9"},
        {"washing", 1, "hat=1", "unknown kind \"hat\""},
        {"washing", 1, "style", "\"style\" is not KIND=NUMBER"},
        {"washing", 1, "style=1,,crown=2", "\"\" is not KIND=NUMBER"},
    };
    for (const Case& c : cases) {
        std::string why = SceneNames::requestStart(c.scene, c.princess, c.look);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.scene << " " << c.look << ": " << why;
    }
    // After all the refusals no request is pending, so the launch below goes to the main menu.
    EXPECT_FALSE(SceneNames::hasStartRequest());
    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, 768, 1024);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(Director::instance()->getRunningScene()->getChildren()[0]), nullptr);
}
