// Every touch answers: each sound of the salon's touches is played once by
// the action it belongs to, as the audio engine's record of effects played
// shows (headless, the real art and sounds).
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include "TestSupport.h"
#include "catalogue/GridLayer.h"
#include "core/BaseScene.h"
#include "core/GameManager.h"
#include "menus/DailyBonusBoard.h"
#include "menus/MainMenuScene.h"
#include "salon/DecorationScene.h"
#include "salon/HairCombScene.h"
#include "salon/HairCuttingScene.h"
#include "salon/HairDryingScene.h"
#include "salon/HairStyleScene.h"
#include "salon/HairWashingScene.h"
#include "salon/SalonPrincessFace.h"

using namespace eng;

namespace {

// Plays the salon's touches on real scenes and counts the sound each one should cause. A table
// gives each row a scene, a settling time, an optional preparation, an action and a sound path.
// One parameterised test runs a row in that order and clears the effect history just before the
// action, so sounds from the preparation are not counted. The helpers here turn nodes into world
// positions, send touches and run frames, since a touch takes effect as the game advances. A last
// test follows the music volume around a tap.
class Answers : public salon_test::EngineTest {
public:
    using salon_test::EngineTest::frames;
    using salon_test::EngineTest::seconds;

    // Gives null when no scene runs, when the scene is empty, or when its first child is of
    // another class. The table's actions use the result unchecked, so a row must name the class
    // its scene really puts first.
    template <class S>
    S* running() const {
        Scene* s = Director::instance()->getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<S*>(s->getChildren().front()) : nullptr;
    }
    // Works from the content size in the node's own space, so the result holds whatever the node's
    // anchor point or scale.
    static Vec2 centreOf(const Node* n) {
        const Size s = n->getContentSize();
        return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    void tapAt(Vec2 p) {
        Platform::tap(p);
        frames(1);
    }
    void tapNode(const Node* n) { tapAt(centreOf(n)); }
    // One touch moved `moves` times over `at` (a frame each).
    void rub(Vec2 from, Vec2 at, int moves) {
        // The finger goes down at `from` but moves around `at`. That lets a rub pick up a tool,
        // such as the towel, and carry it to the hair.
        Platform::touchDown(from);
        frames(1);
        for (int i = 0; i < moves; ++i) {
            // The x offset switches between 0 and 6 points, so the finger changes place from one
            // move to the next and does not rest on one spot.
            Platform::touchMove(at + Vec2(float(i % 2) * 6, 0));
            frames(1);
        }
        Platform::touchUp(at);
        frames(1);
    }
    GridLayer* picker(BaseScene* s) const {
        for (Node* n : s->getChildren())
            if (auto* g = dynamic_cast<GridLayer*>(n)) return g;
        return nullptr;
    }
    void pickCell(BaseScene* s, const Node* button, size_t index) {
        tapNode(button);
        seconds(0.8f);
        GridLayer* g = picker(s);
        // ASSERT_NE leaves this helper only, not the test that called it; the row then goes on and
        // its sound count fails as well.
        ASSERT_NE(g, nullptr);
        tapNode(g->cells->at<Node>(index));
        seconds(0.3f);
    }
    size_t played(const std::string& path) const {
        // The history holds paths in full, so a row's sound must be spelled exactly as the game
        // plays it.
        auto h = Audio::instance()->effectHistory();
        return size_t(std::count(h.begin(), h.end(), path));
    }
};

struct Row {
    const char* name;
    // A function, not a scene: the table is built while tests are being registered, and the scene
    // must be made inside the running test.
    Scene* (*make)();
    float settle;
    std::function<void(Answers*)> before;  // brings the scene to where the action can be done
    std::function<void(Answers*)> action;
    const char* sound;
};

HairWashingScene* washing(Answers* t) { return t->running<HairWashingScene>(); }
HairDryingScene* drying(Answers* t) { return t->running<HairDryingScene>(); }

// The wait lets the pour finish. Without it the hair takes no foam, and a rub gives the splash of
// the row above the foam one.
void pourShampoo(Answers* t) {
    t->tapNode(washing(t)->shampooBottle);
    t->seconds(3.6f);
}

const std::vector<Row>& rows() {
    // A static inside the function is built on first use, so the registration below can ask for
    // the size during start-up whatever the order of other globals. It also keeps the references
    // handed out valid.
    static const std::vector<Row> r = {
        {"pour", HairWashingScene::scene, 4.9f, nullptr,
         [](Answers* t) {
             t->tapNode(washing(t)->shampooBottle);
             t->seconds(0.6f);
         },
         "Sounds/pour.wav"},
        {"splash where no foam can go yet", HairWashingScene::scene, 4.9f, nullptr,
         [](Answers* t) {
             // A point above her middle by a fifth of her height. No shampoo has been poured in
             // this row, so the rub is answered by a splash.
             const Vec2 hair = Answers::centreOf(washing(t)->princess) +
                               Vec2(0, 0.2f * washing(t)->princess->getContentSize().height);
             t->rub(hair, hair, 5);
         },
         "Sounds/splash.wav"},
        {"foam", HairWashingScene::scene, 4.9f, pourShampoo,
         [](Answers* t) {
             const Vec2 hair = Answers::centreOf(washing(t)->hairArea);
             // Five moves but one expected sound: the foam sound must not start again with each
             // move.
             t->rub(hair, hair, 5);
         },
         "Sounds/foam.wav"},
        {"shampoo layer done", HairWashingScene::scene, 4.9f, pourShampoo,
         [](Answers* t) {
             const Vec2 hair = Answers::centreOf(washing(t)->hairArea);
             // At one move a frame this rub is long enough to finish the layer. The step's sound
             // comes later, after the rinse, hence the further wait.
             t->rub(hair, hair, 246);
             t->seconds(5.5f);  // the rinse, to the stars
         },
         "Sounds/step_done.wav"},
        {"towel", HairDryingScene::scene, 1.2f, nullptr,
         [](Answers* t) { t->rub(Answers::centreOf(drying(t)->towel), Answers::centreOf(drying(t)->hairArea), 5); },
         "Sounds/towel.wav"},
        {"towel done", HairDryingScene::scene, 1.2f, nullptr,
         [](Answers* t) {
             // The same drag as in the row before, carried on until the drying is complete.
             t->rub(Answers::centreOf(drying(t)->towel), Answers::centreOf(drying(t)->hairArea), 118);
             t->seconds(0.2f);
         },
         "Sounds/step_done.wav"},
        {"giggle when her face is tapped", HairDryingScene::scene, 1.2f, nullptr,
         [](Answers* t) {
             const Rect f = drying(t)->face->faceBox();
             // The face box is in the princess's own coordinates, so it is converted through her
             // and not through the face.
             t->tapAt(drying(t)->princess->convertToWorldSpace(Vec2(f.midX(), f.midY())));
             t->frames(2);
         },
         "Sounds/giggle.wav"},
        {"brush", HairCombScene::scene, 0.2f,
         [](Answers* t) {
             // The comb has to be called up before it can be dragged. Doing it in the preparation
             // keeps the button's sounds out of the count.
             t->tapNode(t->running<HairCombScene>()->combButton);
             t->seconds(0.6f);
         },
         [](Answers* t) {
             auto* c = t->running<HairCombScene>();
             t->rub(Answers::centreOf(c->comb), Answers::centreOf(c->tousledHair), 5);
         },
         "Sounds/brush.wav"},
        {"snip", HairCuttingScene::scene, 1.6f, nullptr, [](Answers* t) { t->tapAt(Vec2(10, 10)); },
         "Sounds/scissor.wav"},
        {"sparkle at a cut", HairCuttingScene::scene, 1.6f, nullptr,
         [](Answers* t) {
             t->tapNode(t->running<HairCuttingScene>()->topArea);
             t->seconds(0.4f);
         },
         "Sounds/sparkle_short.wav"},
        {"style pick", HairStyleScene::scene, 0.2f, nullptr,
         [](Answers* t) {
             auto* s = t->running<HairStyleScene>();
             // Index 1 is style 2, which is not locked, so the pick is accepted; index 3 in the
             // locked row is refused with another sound.
             t->pickCell(s, s->styleButton, 1);
         },
         "Sounds/pick_style.wav"},
        {"colour pick", HairStyleScene::scene, 0.2f, nullptr,
         [](Answers* t) {
             auto* s = t->running<HairStyleScene>();
             t->pickCell(s, s->colorButton, 1);
         },
         "Sounds/pick_color.wav"},
        {"locked item", HairStyleScene::scene, 0.2f, nullptr,
         [](Answers* t) {
             auto* s = t->running<HairStyleScene>();
             t->pickCell(s, s->styleButton, 3);  // style 4, a locked daily-bonus style
         },
         "Sounds/locked.wav"},
        {"crown pick", DecorationScene::scene, 0.2f, nullptr,
         [](Answers* t) {
             auto* s = t->running<DecorationScene>();
             t->pickCell(s, s->crownButton, 1);
         },
         "Sounds/pick_crown.wav"},
        {"necklace pick", DecorationScene::scene, 0.2f, nullptr,
         [](Answers* t) {
             auto* s = t->running<DecorationScene>();
             t->pickCell(s, s->necklaceButton, 1);
         },
         "Sounds/pick_necklace.wav"},
        {"picker closed", HairStyleScene::scene, 0.2f, nullptr,
         [](Answers* t) {
             auto* s = t->running<HairStyleScene>();
             t->tapNode(s->styleButton);
             t->seconds(0.8f);
             // The cross is the first child of the menu that sits directly on the board; the
             // cells' menu is further down and is not met here.
             for (Node* n : t->picker(s)->board->getChildren())
                 if (auto* m = dynamic_cast<Menu*>(n)) t->tapNode(m->getChildren().front());
             t->seconds(0.3f);
         },
         "Sounds/board_close.wav"},
        {"bonus board closed", MainMenuScene::scene, 0.2f, nullptr,
         [](Answers* t) {
             auto* m = t->running<MainMenuScene>();
             t->tapNode(m->dailyBonusButton);
             t->seconds(1);
             DailyBonusBoard* board = nullptr;
             for (Node* n : m->getChildren())
                 if (auto* b = dynamic_cast<DailyBonusBoard*>(n)) board = b;
             // Leaves the lambda if the board did not open, before its button is used.
             ASSERT_NE(board, nullptr);
             t->tapNode(board->closeButton);
             t->seconds(0.3f);
         },
         "Sounds/board_close.wav"},
    };
    return r;
}

// The parameter is an index into rows(), so a row added to the table becomes a test with no other
// change.
class AnswerTo : public Answers, public ::testing::WithParamInterface<size_t> {};

TEST_P(AnswerTo, ItsSoundIsPlayedOnceByItsAction) {
    const Row& row = rows()[GetParam()];
    // Set before the scene is made, so that the scene is built with a princess already chosen.
    GameManager::sharedGameManager()->selectedCharacter = 1;
    Director::instance()->runWithScene(row.make());
    frames(2);
    seconds(row.settle);
    if (row.before) row.before(this);
    // This has to come after the preparation: the foam rows pour shampoo first, and that sound
    // would otherwise stay in the record.
    Audio::instance()->clearHistory();
    row.action(this);
    frames(2);  // her face decides on a tap the frame after it
    EXPECT_EQ(played(row.sound), 1u) << row.name;
    // Made a std::string so that the texts are compared and not two pointers. The giggle row is
    // left out because there the giggle is the right answer.
    if (row.sound != std::string("Sounds/giggle.wav")) {
        EXPECT_EQ(played("Sounds/giggle.wav"), 0u) << "a touch the scene answered is no tap on her face";
    }
}

// Test names may not contain spaces, so each word is joined with a capital: "shampoo layer done"
// becomes "ShampooLayerDone". Two rows with equal names would clash.
INSTANTIATE_TEST_SUITE_P(Touches, AnswerTo, ::testing::Range<size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n;
                             bool up = true;
                             for (char c : std::string(rows()[i.param].name)) {
                                 if (c == ' ') {
                                     up = true;
                                     continue;
                                 }
                                 // The cast matters because toupper is undefined for negative
                                 // values, which a plain char can hold.
                                 n += up ? char(std::toupper(static_cast<unsigned char>(c))) : c;
                                 up = false;
                             }
                             return n;
                         });

// The music ducks under the answers and comes back when they are over.
TEST_F(Answers, TheMusicDucksUnderAnAnswer) {
    Director::instance()->runWithScene(MainMenuScene::scene());
    frames(2);
    seconds(1);
    // Asserted first, since the volume checks would say little with no music playing.
    ASSERT_TRUE(Audio::instance()->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(Audio::instance()->musicVolume(), 1.0f);
    tapNode(running<MainMenuScene>()->dailyBonusButton);
    // The tap has run one frame by now, so the music must drop at once and not fade in late.
    EXPECT_FLOAT_EQ(Audio::instance()->musicVolume(), Audio::kDuckedVolume);
    seconds(2);
    // Two seconds are enough for the tap's sound to end and the full volume to return.
    EXPECT_FLOAT_EQ(Audio::instance()->musicVolume(), 1.0f);
}

}  // namespace
