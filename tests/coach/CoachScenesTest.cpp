// The coach in every scene that waits for the child, played headless with
// the recording Java part: the hand comes after the idle time, shows the
// scene's own gesture without changing anything the scene counts and without
// a word to analytics, goes at the first useful touch, comes back after the
// next idle time, and never shows over an open picker or board.
#include <gtest/gtest.h>
#include <functional>
#include "JavaTestSupport.h"
#include "catalogue/GridLayer.h"
#include "core/BaseScene.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "menus/DailyBonusBoard.h"
#include "menus/MainMenuScene.h"
#include "salon/CharacterSelectionScene.h"
#include "salon/DecorationScene.h"
#include "salon/EndGameScene.h"
#include "salon/HairCombScene.h"
#include "salon/HairCuttingScene.h"
#include "salon/HairDryingScene.h"
#include "salon/HairStyleScene.h"
#include "salon/HairWashingScene.h"

using namespace eng;

namespace {

// Fixture for the coach tests. The public section and the two using-declarations are needed
// because the lambdas in rows() are not members: they reach the helpers through a CoachScenes
// pointer. Helpers that use ASSERT_ macros must return void, and such a failure leaves only the
// helper, not the calling test.
class CoachScenes : public salon_test::JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        ASSERT_TRUE(startJava());
        GameManager::sharedGameManager()->selectedCharacter = 2;
    }

public:
    using salon_test::JavaTest::frames;
    using salon_test::JavaTest::seconds;

    // The layer is looked up as the first child of the running scene. The result is null when no
    // scene runs, when it has no children, or when that child is not a BaseScene, so callers check
    // it before use.
    BaseScene* running() const {
        Scene* s = Director::instance()->getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<BaseScene*>(s->getChildren().front()) : nullptr;
    }
    // Takes the middle in the node's own space and converts it to world space, so the positions
    // and scales of its parents are included. A node of 100 x 40 gives the local point (50, 20)
    // before the conversion.
    static Vec2 centreOf(const Node* n) {
        const Size s = n->getContentSize();
        return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    void tapNode(const Node* n) {
        Platform::tap(centreOf(n));
        frames(1);
    }
    // Runs a frame after each touch event, so that the scene can react to every step on its own.
    // The finger lifts at the last point of `through`, which therefore must hold at least one
    // point.
    void drag(Vec2 from, std::initializer_list<Vec2> through) {
        Platform::touchDown(from);
        frames(1);
        for (Vec2 p : through) {
            Platform::touchMove(p);
            frames(1);
        }
        Platform::touchUp(*(through.end() - 1));
        frames(1);
    }
    std::vector<std::string> analytics() const {
        std::vector<std::string> out;
        // rfind with start position 0 can match only at the very beginning, which makes this a
        // "starts with" test.
        for (auto& c : java.calls())
            if (c.rfind("AdsHandler.GA", 0) == 0) out.push_back(c);
        return out;
    }
    // Frames until the scene's hand shows (at most `limit` seconds); the
    // seconds waited, or -1.
    float untilShown(float limit) {
        // Counts in frames of 1/60 s, so a limit of 30 means 1800 checks. The check comes before
        // the frame: a hand that is already up gives 0, which is why callers compare with 0 and do
        // not test for true. The scene is looked up again every time because it may change while
        // frames run.
        for (int f = 0; f < int(limit * 60); ++f) {
            BaseScene* s = running();
            if (s && s->coach && s->coach->isShowing()) return f / 60.0f;
            frames(1);
        }
        return -1;
    }
    // The open overlay of the scene (a picker or the bonus board).
    template <class T>
    T* overlay(BaseScene* s) const {
        // Searches direct children only and returns the first of the type, or null if there is
        // none.
        for (Node* n : s->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    void closePicker(BaseScene* s) {
        GridLayer* grid = overlay<GridLayer>(s);
        ASSERT_NE(grid, nullptr);
        // The close button is reached through the menus that are direct children of the board: the
        // first item of each is tapped. The wait afterwards gives the picker time to go.
        for (Node* n : grid->board->getChildren())
            if (auto* m = dynamic_cast<Menu*>(n)) tapNode(m->getChildren().front());
        seconds(0.8f);
    }
    void pickFirst(BaseScene* s) {
        GridLayer* grid = overlay<GridLayer>(s);
        ASSERT_NE(grid, nullptr);
        // Index 1 is the second cell. The test later compares the player's item with the one from
        // before, so this pick has to be an item the player does not already have.
        tapNode(grid->cells->at<Node>(1));
        seconds(0.8f);
    }
};

// One scene of the parameterised test. The callbacks take the fixture and the scene as arguments,
// since the table is built without either.
struct Row {
    const char* name;
    Scene* (*make)();
    bool leaves;   // the useful touch leads out of the scene
    float settle;  // seconds until the scene waits for the child
    // What a gesture of the hand would change if it counted.
    std::function<std::string(BaseScene*)> state;
    // The touch the scene is waiting for. It must hide the hand at once and, unless the scene is
    // left by it, change what state() returns.
    std::function<void(CoachScenes*, BaseScene*)> useful;
    // Opens a cover over the scene and closes it again (none: the scene has none).
    std::function<void(CoachScenes*, BaseScene*)> cover, uncover;
};

// State for scenes that a useful touch leaves. A row that stays in its scene cannot use it, as the
// check for a changed state would compare two empty strings and fail.
std::string nothing(BaseScene*) { return ""; }

// Built at the first call, so the table is ready when the suite asks for its size before any test
// has run. For that reason it holds functions that make scenes, not the scenes themselves.
const std::vector<Row>& rows() {
    static const std::vector<Row> r = {
        {"main menu", MainMenuScene::scene, true, 0.2f, nothing,
         [](CoachScenes* t, BaseScene* s) { t->tapNode(static_cast<MainMenuScene*>(s)->playButton); },
         [](CoachScenes* t, BaseScene* s) {
             t->tapNode(static_cast<MainMenuScene*>(s)->dailyBonusButton);
             t->seconds(1);
         },
         [](CoachScenes* t, BaseScene* s) {
             DailyBonusBoard* b = t->overlay<DailyBonusBoard>(s);
             ASSERT_NE(b, nullptr);
             t->tapNode(b->closeButton);
             t->seconds(0.5f);
         }},
        {"character selection", CharacterSelectionScene::scene, true, 1.0f, nothing,
         [](CoachScenes* t, BaseScene* s) { t->tapNode(static_cast<CharacterSelectionScene*>(s)->princesses[1]); },
         nullptr, nullptr},
        {"washing", HairWashingScene::scene, false, 4.8f,
         [](BaseScene* s) {
             auto* w = static_cast<HairWashingScene*>(s);
             // Joins the flag and the bubble count: 0 and no bubbles give "00". The bubbles may
             // not exist yet, which counts as 0.
             return std::to_string(w->shampooBottleTapped) + std::to_string(w->bubbles ? w->bubbles->count() : 0);
         },
         [](CoachScenes* t, BaseScene* s) { t->tapNode(static_cast<HairWashingScene*>(s)->shampooBottle); }, nullptr,
         nullptr},
        {"drying", HairDryingScene::scene, false, 1.2f,
         [](BaseScene* s) {
             auto* d = static_cast<HairDryingScene*>(s);
             // Covers both traces a real rub could leave: the first drop's opacity and the towel's
             // x.
             return std::to_string(d->waterDrops->at<Node>(0)->getOpacity()) + std::to_string(d->towel->getPositionX());
         },
         [](CoachScenes* t, BaseScene* s) {
             auto* d = static_cast<HairDryingScene*>(s);
             Vec2 hair = CoachScenes::centreOf(d->hairArea);
             // Carries the towel onto the hair, then 30 to the right and back, so that it moves
             // over the hair and does not merely arrive there.
             t->drag(CoachScenes::centreOf(d->towel), {hair, hair + Vec2(30, 0), hair});
         },
         nullptr, nullptr},
        {"combing", HairCombScene::scene, false, 0.2f,
         [](BaseScene* s) {
             auto* c = static_cast<HairCombScene*>(s);
             return std::to_string(c->combButton->isEnabled()) + std::to_string(c->smoothHair->getOpacity());
         },
         [](CoachScenes* t, BaseScene* s) { t->tapNode(static_cast<HairCombScene*>(s)->combButton); }, nullptr,
         nullptr},
        {"cutting", HairCuttingScene::scene, false, 1.6f,
         [](BaseScene* s) {
             auto* c = static_cast<HairCuttingScene*>(s);
             return c->leftLength + c->topLength + c->rightLength;
         },
         [](CoachScenes* t, BaseScene* s) { t->tapNode(static_cast<HairCuttingScene*>(s)->topArea); }, nullptr,
         nullptr},
        {"styling", HairStyleScene::scene, false, 0.2f,
         [](BaseScene*) {
             // The address of the style serves as its identity: another style gives another text,
             // and no style gives "0".
             return std::to_string(reinterpret_cast<uintptr_t>(GameManager::sharedGameManager()->player->hairStyle));
         },
         [](CoachScenes* t, BaseScene* s) {
             t->tapNode(static_cast<HairStyleScene*>(s)->styleButton);
             // The picker needs time to come in before a cell can be tapped.
             t->seconds(0.8f);
             t->pickFirst(s);
         },
         [](CoachScenes* t, BaseScene* s) {
             // Opens the colour picker, which is closed again without a choice, so covering the
             // scene leaves the style alone.
             t->tapNode(static_cast<HairStyleScene*>(s)->colorButton);
             t->seconds(0.8f);
         },
         [](CoachScenes* t, BaseScene* s) { t->closePicker(s); }},
        {"decoration", DecorationScene::scene, false, 0.2f,
         [](BaseScene*) {
             return std::to_string(reinterpret_cast<uintptr_t>(GameManager::sharedGameManager()->player->crown));
         },
         [](CoachScenes* t, BaseScene* s) {
             t->tapNode(static_cast<DecorationScene*>(s)->crownButton);
             t->seconds(0.8f);
             t->pickFirst(s);
         },
         [](CoachScenes* t, BaseScene* s) {
             t->tapNode(static_cast<DecorationScene*>(s)->necklaceButton);
             t->seconds(0.8f);
         },
         [](CoachScenes* t, BaseScene* s) { t->closePicker(s); }},
        {"end scene", EndGameScene::scene, true, 2.5f, nothing,
         [](CoachScenes* t, BaseScene* s) { t->tapNode(static_cast<EndGameScene*>(s)->nextCharacterButton); }, nullptr,
         nullptr},
    };
    return r;
}

// The parameter is an index into rows(), which also lets the name generator below look up the row.
class CoachInScene : public CoachScenes, public ::testing::WithParamInterface<size_t> {};

TEST_P(CoachInScene, ShowsItsGestureAndTakesItBackAtTheFirstUsefulTouch) {
    {
        const Row& row = rows()[GetParam()];
        Director* d = Director::instance();
        // runWithScene starts a director that has no scene yet; one that is already running gets
        // its scene replaced.
        if (d->getRunningScene()) d->replaceScene(row.make());
        else d->runWithScene(row.make());
        frames(2);
        BaseScene* scene = running();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->coach, nullptr);
        // The state is read only after the scene has settled, so changes made by its own opening
        // are not blamed on the hand.
        seconds(row.settle);
        java.mark();
        const std::string before = row.state(scene);

        // Shown after the idle time, not before.
        const float first = untilShown(Coach::kIdleDelay + 1.0f);
        ASSERT_GE(first, 0) << "no hand";
        // The lower bound is taken from the coach's own clock, because `first` counts only from
        // the end of the settling time. The 0.01 s allows for rounding in the summed frame times.
        EXPECT_GE(scene->coach->idleTime(), Coach::kIdleDelay - 0.01f);
        frames(30);
        EXPECT_TRUE(scene->coach->isShowing()) << "the hand went before its gesture was done";
        Hint hint;
        ASSERT_TRUE(scene->describeHint(hint));
        ASSERT_NE(hint.target, nullptr);

        // The whole showing: nothing counted, nothing reported.
        while (scene->coach->isShowing()) frames(1);
        EXPECT_EQ(row.state(scene), before) << "the hand's gesture counted as progress";
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(analytics().empty()) << analytics().front();

        // Gone at the first useful touch (or with the scene it led out of).
        ASSERT_GE(untilShown(30), 0);
        // The hand is known to be up here; without that, finding it gone after the touch would
        // prove nothing.
        row.useful(this, scene);
        EXPECT_FALSE(scene->coach->isShowing()) << "still there after a useful touch";
        // The scene has been left, so nothing more can be asked of it. The extra second lets the
        // change of scene run within this test.
        if (row.leaves) {
            seconds(1);
            return;
        }
        EXPECT_NE(row.state(scene), before) << "the useful touch did nothing";

        // Back after the next idle time (washing pours first, 3.5 s).
        ASSERT_GE(untilShown(Coach::kIdleDelay + 5.0f), 0) << "not back after the next idle time";
        EXPECT_GE(scene->coach->idleTime(), Coach::kIdleDelay - 0.01f);

        // A row without a cover holds nullptr here, and an empty std::function tests as false.
        if (!row.cover) return;
        row.cover(this, scene);
        ASSERT_TRUE(scene->isCovered());
        EXPECT_FALSE(scene->coach->isShowing()) << "over a cover";
        for (int i = 0; i < 4; ++i) {
            Platform::tap(Vec2(5, 5));  // touches to no effect meanwhile
            frames(1);
        }
        // A timeout gives -1, so below 0 is the wanted result: no hand for three times the longest
        // pause.
        EXPECT_LT(untilShown(3 * Coach::kLongestPause), 0) << "shown over a cover";
        row.uncover(this, scene);
        EXPECT_FALSE(scene->isCovered());
        EXPECT_GE(untilShown(Coach::kIdleDelay + 1.0f), 0) << "not back once the cover has gone";
    }
}

// The range excludes its end: nine rows give the indexes 0 to 8, and a new row gets its test
// without a change here.
INSTANTIATE_TEST_SUITE_P(Scenes, CoachInScene, ::testing::Range<size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             // Test names may not contain spaces, so "main menu" becomes
                             // "mainmenu". Names must stay distinct after that.
                             std::string n;
                             for (char c : std::string(rows()[i.param].name))
                                 if (c != ' ') n += c;
                             return n;
                         });

// The flash is the whole picture going white: the hand does not stay over it,
// and comes back to the next button once the photo is taken.
TEST_F(CoachScenes, TheHandGoesUnderTheCameraFlash) {
    Director::instance()->runWithScene(EndGameScene::scene());
    frames(2);
    auto* end = dynamic_cast<EndGameScene*>(running());
    ASSERT_NE(end, nullptr);
    seconds(2.5f);
    ASSERT_GE(untilShown(Coach::kIdleDelay + 1.0f), 0);
    tapNode(end->photoButton);
    // 50 frames are about 0.83 s. The first check comes right after the single frame that the tap
    // itself runs.
    for (int f = 0; f < 50; ++f) {
        EXPECT_FALSE(end->coach->isShowing()) << "over the flash, frame " << f;
        frames(1);
    }
    // The limit is built on the longest pause and not on the idle delay used before the photo.
    EXPECT_GE(untilShown(Coach::kLongestPause + 2), 0) << "not back after the flash";
}

}  // namespace
