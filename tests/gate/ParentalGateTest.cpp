// The parental gate answered with real taps on its keys: the question from
// the three draws, the digit rules, Done and Cancel with their events and
// callbacks in time, and a panel that takes no key once it is on its way.
#include <gtest/gtest.h>
#include "GateTestSupport.h"

using namespace eng;
using namespace gate_test;

namespace {

using ParentalGate = GateTest;

// Plays a small addition or subtraction panel from question to answer and checks what its owner is
// told. The numbers are drawn when the panel is created, so a test that needs a known sum calls
// draws() or question() first. Keys then go in through type() and tapNode(), and seconds() carries
// the panel through its one-second result and its slide out. Recorder keeps the owner's callbacks
// in order, and gateEvents() gives the reported events.
TEST_F(ParentalGate, TheQuestionFollowsTheThreeDraws) {
    struct Case {
        uint32_t op, a, b;
        const char* text;
        int answer;
    };
    // The rows fit a first number of a % 99 + 1 and a second of b % 50 + 1. 0xFFFFFFFF leaves 3
    // and 45, giving 4 and 46; its low bit is 1, so it subtracts with the larger first: 46 - 4.
    // 0x80000000 leaves 2 and 48, giving 3 and 49, and its low bit is 0, so it adds.
    const Case cases[] = {
        {0, 8, 49, "9 + 50 =", 59},
        {1, 0, 49, "50 - 1 =", 49},  // the larger number first
        {3, 98, 0, "99 - 1 =", 98},  // only the lowest bit chooses
        {1, 6, 6, "7 - 7 =", 0},
        {0, 0, 0, "1 + 1 =", 2},
        // Whole 32-bit draws: no sign trouble in the remainders.
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, "46 - 4 =", 42},
        {0x80000000u, 0x80000000u, 0x80000000u, "3 + 49 =", 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        draws(c.op, c.a, c.b);
        VeltoParentalGateX* gate = VeltoParentalGateX::create();
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->questionLabel->getString(), c.text);
        EXPECT_EQ(gate->answer, c.answer);
        EXPECT_EQ(gate->operation, static_cast<int>(c.op & 1));
        EXPECT_EQ(gate->answerLabel->getString(), "0");
    }
}

TEST_F(ParentalGate, DigitsFollowTheLeadingZeroAndThreeDigitRules) {
    struct Case {
        std::vector<int> keys;
        const char* shown;
        int counted;
    };
    // A zero typed while the display reads 0 is not counted, and a fourth digit is dropped. Keys 0
    // 1 0 0 0: the first 0 changes nothing, 1 and two zeros make 100, and the last 0 finds three
    // digits there.
    const Case cases[] = {
        {{0}, "0", 0}, {{0, 0, 5}, "5", 1}, {{5, 0}, "50", 2}, {{1, 2, 3, 4, 5}, "123", 3}, {{0, 1, 0, 0, 0}, "100", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Recorder owner;
        VeltoParentalGateX* gate = openGate(&owner);
        ASSERT_NE(gate, nullptr);
        type(gate, c.keys);
        EXPECT_EQ(gate->answerLabel->getString(), c.shown);
        EXPECT_EQ(gate->digitCount, c.counted);
        EXPECT_TRUE(owner.calls.empty());
        // The Recorder goes out of scope with this pass, so the panel that reports to it leaves
        // the scene first.
        gate->removeFromParent();
    }
}

TEST_F(ParentalGate, ARightAnswerIsVerifiedAtOnceAndClosesASecondLater) {
    question(0, 9, 50);
    Recorder owner;
    VeltoParentalGateX* gate = openGate(&owner);
    ASSERT_NE(gate, nullptr);
    java.mark();
    type(gate, {5, 9});
    tapNode(gate->doneItem);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"verified"});
    EXPECT_EQ(gateEvents(), std::vector<std::string>{gateEvent("Verification Success")});
    ASSERT_NE(gate->resultLabel, nullptr);
    EXPECT_EQ(gate->resultLabel->getString(), "Verification Successful!");
    EXPECT_EQ(gate->resultLabel->getColor(), Color3B(0, 255, 0));

    // The steps straddle the one-second mark: nothing more at 0.9 s, "closed" by 1.05 s. The owner
    // hears of the close when the slide out starts, while the panel is still the scene's child.
    seconds(0.9f);
    EXPECT_EQ(owner.calls.size(), 1u);
    seconds(0.15f);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"verified", "closed"}));
    EXPECT_EQ(gate->getParent(), scene);  // sliding out
    seconds(1.6f);
    EXPECT_TRUE(childrenOf<VeltoParentalGateX>(scene).empty());
    EXPECT_EQ(owner.calls.size(), 2u);
}

TEST_F(ParentalGate, EqualNumbersAreAnsweredByDoneAlone) {
    question(1, 7, 7);
    Recorder owner;
    VeltoParentalGateX* gate = openGate(&owner);
    ASSERT_NE(gate, nullptr);
    // 7 - 7 is 0, and pressing 0 leaves the display at "0" with no digit counted. Done has to
    // judge the number, not the digit count.
    type(gate, {0});
    tapNode(gate->doneItem);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"verified"});
    EXPECT_EQ(gateEvents(), std::vector<std::string>{gateEvent("Verification Success")});
}

TEST_F(ParentalGate, AWrongAnswerFailsAndClosesWithoutVerifying) {
    question(1, 50, 1);
    Recorder owner;
    VeltoParentalGateX* gate = openGate(&owner);
    ASSERT_NE(gate, nullptr);
    type(gate, {4, 8});
    tapNode(gate->doneItem);
    EXPECT_EQ(gateEvents(), std::vector<std::string>{gateEvent("Verification Failed")});
    ASSERT_NE(gate->resultLabel, nullptr);
    EXPECT_EQ(gate->resultLabel->getString(), "Verification Failed!");
    EXPECT_EQ(gate->resultLabel->getColor(), Color3B(255, 0, 0));
    EXPECT_TRUE(owner.calls.empty());
    seconds(1.05f);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"closed"});
}

TEST_F(ParentalGate, CancelClosesAtOnceWithoutAnEvent) {
    Recorder owner;
    VeltoParentalGateX* gate = openGate(&owner);
    ASSERT_NE(gate, nullptr);
    const float restY = gate->getPositionY();
    tapNode(gate->cancelItem);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"closed"});
    EXPECT_TRUE(gateEvents().empty());
    seconds(0.5f);
    EXPECT_GT(gate->getPositionY(), restY);
    seconds(1.1f);
    EXPECT_TRUE(childrenOf<VeltoParentalGateX>(scene).empty());
    EXPECT_EQ(owner.calls.size(), 1u);
}

TEST_F(ParentalGate, KeysPressedDuringTheCloseDoNothing) {
    question(0, 1, 1);
    Recorder owner;
    VeltoParentalGateX* gate = openGate(&owner);
    ASSERT_NE(gate, nullptr);
    type(gate, {3});
    tapNode(gate->doneItem);
    Label* first = gate->resultLabel;
    // During the blink, and again while it slides out.
    for (float wait : {0.3f, 0.9f}) {
        // 0.3 s falls inside the one-second result, and 0.9 s more makes 1.2 s, when the slide out
        // has begun. 1 + 1 was answered with 3, so an accepted 2 would turn the display into 32.
        seconds(wait);
        type(gate, {2});
        tapNode(gate->doneItem);
        tapNode(gate->cancelItem);
    }
    // Direct calls get past a disabled menu, so the callbacks themselves must refuse a second run.
    gate->doneBtnCallback(nullptr);
    gate->removeFromParentWithAnimation(nullptr);
    // The labels are read now, because the panel is gone before the next two seconds are over.
    EXPECT_EQ(gate->answerLabel->getString(), "3");
    EXPECT_EQ(gate->resultLabel, first);
    EXPECT_EQ(gateEvents(), std::vector<std::string>{gateEvent("Verification Failed")});
    seconds(2);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"closed"});
}

TEST_F(ParentalGate, APanelWithoutCallbacksClosesAndCallsNothing) {
    question(1, 7, 7);
    VeltoParentalGateX* gate = openGate(nullptr);
    ASSERT_NE(gate, nullptr);
    tapNode(gate->doneItem);
    EXPECT_EQ(gateEvents(), std::vector<std::string>{gateEvent("Verification Success")});
    // One second of result and up to 1.6 s of sliding fit into 2.7 s, so gate is free to hold a
    // second panel.
    seconds(2.7f);
    EXPECT_TRUE(childrenOf<VeltoParentalGateX>(scene).empty());

    gate = openGate(nullptr);
    ASSERT_NE(gate, nullptr);
    tapNode(gate->cancelItem);
    seconds(1.6f);
    EXPECT_TRUE(childrenOf<VeltoParentalGateX>(scene).empty());
}

TEST_F(ParentalGate, ItDropsInFromAboveAndComesToRestNearTheTop) {
    VeltoParentalGateX* gate = VeltoParentalGateX::create();
    ASSERT_NE(gate, nullptr);
    scene->addChild(gate);
    EXPECT_EQ(gate->getPosition(), Vec2(0, 1024));
    seconds(1.55f);
    EXPECT_NEAR(gate->getPositionX(), 0, 1e-3);
    // The panel rests 51.2 units up, after a start at 1024.
    EXPECT_NEAR(gate->getPositionY(), 0.05f * 1024, 0.5f);
}

TEST_F(ParentalGate, TheSystemSourceVariesAndUsesBothOperations) {
    VeltoParentalGateX::setRandomSource(nullptr);
    std::vector<uint32_t> seen;
    int odd = 0;
    // The lowest bit picks the operation, so the 64 draws must hold both odd and even values. At
    // least 61 of them must differ, which leaves room for a chance repeat.
    for (int i = 0; i < 64; ++i) {
        uint32_t v = VeltoParentalGateX::systemRandom();
        odd += v & 1;
        seen.push_back(v);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 60);
    EXPECT_GT(odd, 0);
    EXPECT_LT(odd, 64);
}

// The card at the design size and on 9:16 windows: every key, label and
// box inside its parent and clear of the others.
class GateLayout : public GateTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    GateLayout() { width = GetParam().first, height = GetParam().second; }
};

TEST_P(GateLayout, NothingIsCutOffOrOverlapping) {
    question(0, 99, 50);  // the widest question
    VeltoParentalGateX* gate = openGate(nullptr);
    ASSERT_NE(gate, nullptr);
    const Rect card = worldRect(gate->background);
    const Rect base = worldRect(gate->keypadBase);
    const Size win = Director::instance()->getWinSize();
    EXPECT_TRUE(inside(card, Rect(0, 0, win.width, win.height)));
    EXPECT_TRUE(inside(base, card));

    std::vector<MenuItem*> keys;
    for (int d = 0; d <= 9; ++d) keys.push_back(key(gate, d));
    keys.push_back(gate->cancelItem);
    keys.push_back(gate->doneItem);
    // The trace number is the digit for 0 to 9, then 10 for Cancel and 11 for Done. Starting j
    // above i compares each pair once.
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        const Rect k = worldRect(keys[i]);
        EXPECT_TRUE(inside(k, base));
        for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_FALSE(overlap(k, worldRect(keys[j]))) << j;
        for (Label* label : childrenOf<Label>(keys[i])) EXPECT_TRUE(inside(worldRect(label), k));
    }

    const Rect questionRect = worldRect(gate->questionLabel);
    const Rect box = worldRect(gate->answerLabel->getParent());
    EXPECT_TRUE(inside(questionRect, card));
    EXPECT_FALSE(overlap(questionRect, box));
    EXPECT_FALSE(overlap(questionRect, base));
    EXPECT_TRUE(inside(worldRect(gate->answerLabel), box));

    // The result line comes with Done, so it is checked last. The display still shows 0 against 99
    // + 50 = 149, so the failure text is measured.
    tapNode(gate->doneItem);
    const Rect result = worldRect(gate->resultLabel);
    EXPECT_TRUE(inside(result, card));
    EXPECT_FALSE(overlap(result, questionRect));
    EXPECT_FALSE(overlap(result, box));
}

INSTANTIATE_TEST_SUITE_P(Windows, GateLayout,
                         ::testing::Values(std::pair{768, 1024}, std::pair{576, 1024}, std::pair{720, 1280},
                                           std::pair{450, 800}));

}  // namespace
