// The status board opened from the main menu: ticks from the lock flags, the
// day labels and their order in the strip, the slide-in, and day boxes that
// answer a tap with nothing.
#include <gtest/gtest.h>
#include "MenusTestSupport.h"
#include "menus/DailyBonus.h"
#include "menus/DailyBonusBoard.h"
#include "menus/DailyBonusMessage.h"

using namespace eng;
using namespace menus_test;

namespace {

class Board : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        if (::testing::Test::IsSkipped()) return;
        startWith();
    }
    DailyBonusBoard* openBoard() {
        MainMenuScene* m = menu();
        if (!m) return nullptr;
        tapNode(m->dailyBonusButton);
        auto boards = childrenOf<DailyBonusBoard>(m);
        return boards.empty() ? nullptr : boards.back();
    }
    // A day later, a new main menu grants the next item; okay closes the pop-up.
    void returnNextDay() {
        Clock::addOffsetSeconds(kDay);
        MainMenuScene* m = reopen();
        auto popups = childrenOf<DailyBonusMessage>(m);
        ASSERT_EQ(popups.size(), 1u);
        seconds(0.5f);
        tapNode(popups.front()->okayButton);
        seconds(0.5f);
    }
    static std::string labelOf(const Node* cell) {
        for (Label* l : childrenOf<Label>(cell)) return l->getString();
        return "";
    }
    // The tick sits on the item's picture, the only child of a cell with children.
    static bool ticked(const Node* cell) {
        for (Node* n : cell->getChildren())
            if (!dynamic_cast<Label*>(n) && n->getChildrenCount() > 0) return true;
        return false;
    }
    // Ticks by day, 1 to 12.
    static std::vector<bool> ticks(const DailyBonusBoard* b) {
        std::vector<bool> out(12, false);
        const size_t n = b->dayCells->count();
        for (size_t i = 0; i < n; ++i) out[n - 1 - i] = ticked(b->dayCells->at<Node>(i));
        out[11] = ticked(b->lastCell);
        return out;
    }
    static std::vector<bool> firstDays(int n) {
        std::vector<bool> v(12, false);
        for (int i = 0; i < n; ++i) v[i] = true;
        return v;
    }
};

size_t cachedOf(const std::vector<std::string>& paths) {
    size_t n = 0;
    for (const std::string& p : paths) n += TextureCache::instance()->textureForKey(p) != nullptr;
    return n;
}

// The main menu's first frame leaves the board's pictures alone; the frames
// after it decode them and make them ready to draw, and the menu holds
// them, so the tap that opens the board decodes none.
TEST_F(Board, ItsPicturesAreDecodedAfterTheMenusFirstFrameAndOpeningItDecodesNone) {
    MainMenuScene* m = launch();
    ASSERT_NE(m, nullptr);
    const std::vector<std::string> pictures = DailyBonusBoard::pictures();
    ASSERT_GT(pictures.size(), 12u);
    EXPECT_EQ(cachedOf(pictures), 0u);
    EXPECT_EQ(m->picturesLeftToDecode(), pictures.size());
    frames(1);
    EXPECT_GT(cachedOf(pictures), 0u);
    EXPECT_LT(cachedOf(pictures), pictures.size()) << "a few a frame";
    frames(int(pictures.size()));
    EXPECT_EQ(m->picturesLeftToDecode(), 0u);
    TextureCache* cache = TextureCache::instance();
    cache->removeUnusedTextures();
    EXPECT_EQ(cachedOf(pictures), pictures.size());
    // Made ready to draw as they came, their decoded pixels let go.
    for (const std::string& p : pictures) EXPECT_FALSE(cache->textureForKey(p)->hasPixels()) << p;
    const size_t before = cache->count();
    ASSERT_NE(openBoard(), nullptr);
    EXPECT_EQ(cache->count(), before);
}

// A tap right after the first frame opens the whole board: it decodes what
// is still left, and the later frames find it all there.
TEST_F(Board, OpenedRightAfterTheFirstFrameItShowsEveryPicture) {
    MainMenuScene* m = launch();
    ASSERT_NE(m, nullptr);
    const std::vector<std::string> pictures = DailyBonusBoard::pictures();
    DailyBonusBoard* b = openBoard();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(cachedOf(pictures), pictures.size());
    ASSERT_NE(b->board, nullptr);
    EXPECT_EQ(b->board->getTexture(), TextureCache::instance()->textureForKey(pictures.front()));
    const size_t count = TextureCache::instance()->count();
    frames(int(pictures.size()));
    EXPECT_EQ(m->picturesLeftToDecode(), 0u);
    EXPECT_EQ(TextureCache::instance()->count(), count);
    EXPECT_FALSE(logged("cannot load image"));
}

TEST_F(Board, TicksFollowTheDaysEarned) {
    launch();
    seconds(1);
    DailyBonusBoard* b = openBoard();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->dayCells->count(), 11u);
    ASSERT_NE(b->lastCell, nullptr);
    EXPECT_EQ(ticks(b), firstDays(0));
    EXPECT_TRUE(logged("Count : 12"));

    for (int day = 0; day < 3; ++day) returnNextDay();
    b = openBoard();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ticks(b), firstDays(3));
}

TEST_F(Board, DaysOneToElevenRunLeftToRightInTheStripAndDayTwelveStandsApart) {
    launch();
    DailyBonusBoard* b = openBoard();
    ASSERT_NE(b, nullptr);
    const float bw = b->board->getContentSize().width, bh = b->board->getContentSize().height;
    const float cellW = b->dayCells->at<Node>(0)->getContentSize().width;
    std::vector<std::string> labels;
    for (size_t i = 0; i < b->dayCells->count(); ++i) {
        Node* cell = b->dayCells->at<Node>(i);
        labels.push_back(labelOf(cell));
        EXPECT_EQ(cell->getParent(), b->dayMenu);
        if (i > 0) {
            // Each day stands about 1.35 cell widths left of the next.
            EXPECT_NEAR(b->dayCells->at<Node>(i - 1)->getPositionX() - cell->getPositionX(), 1.35f * cellW, 1.0f);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Day11", "Day10", "Day9", "Day8", "Day7", "Day6", "Day5", "Day4",
                                                "Day3", "Day2", "Day1"}));
    EXPECT_EQ(labelOf(b->lastCell), "Day12");
    EXPECT_EQ(b->lastCell->getPosition(), Vec2(0.5f * bw, 0.42f * bh));
    EXPECT_NE(b->lastCell->getParent()->getParent(), b->dayStrip->getContainer());

    // The strip opens at its left end while its days slide in from the left.
    EXPECT_FLOAT_EQ(b->dayStrip->getContentOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(b->dayMenu->getPositionX(), -GameManager::getWidthAdjustedPoint(1500));
    seconds(1);
    EXPECT_LT(b->dayMenu->getPositionX(), 0.0f);
    seconds(1.05f);
    EXPECT_FLOAT_EQ(b->dayMenu->getPositionX(), 0.0f);
}

TEST_F(Board, TappingADayChangesNothing) {
    launch();
    seconds(1);
    DailyBonusBoard* b = openBoard();
    ASSERT_NE(b, nullptr);
    seconds(2.5f);
    SettingsStore* store = SettingsStore::instance();
    const std::string before =
        store->getString("DLB_CCDefaults_Key_UnlockIndex") + "/" + store->getString("DLB_CCDefaults_Key_LastOpened");
    const std::vector<bool> ticksBefore = ticks(b);

    // Each tap lands on its box (the box is pressed) and the release is ignored.
    for (MenuItem* day : {b->dayCells->at<MenuItem>(b->dayCells->count() - 1), b->lastCell}) {
        Platform::touchDown(centreOf(day));
        frames(1);
        EXPECT_TRUE(day->isSelected());
        Platform::touchUp(centreOf(day));
        frames(1);
    }
    seconds(1);
    EXPECT_EQ(childrenOf<DailyBonusBoard>(menu()).size(), 1u);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    EXPECT_FALSE(menuEnabled());
    EXPECT_EQ(ticks(b), ticksBefore);
    EXPECT_EQ(
        store->getString("DLB_CCDefaults_Key_UnlockIndex") + "/" + store->getString("DLB_CCDefaults_Key_LastOpened"),
        before);
    EXPECT_EQ(DailyBonus::dailyLoginBouns()->unlockIndex, 0);
}

}  // namespace
