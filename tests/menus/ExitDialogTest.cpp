// The exit dialog answered with real taps, and its panel's shape.
#include <gtest/gtest.h>
#include "MenusTestSupport.h"
#include "menus/ExitDialog.h"

using namespace eng;
using namespace menus_test;

namespace {

// Each test gets its own launch with the dialog already at full size, and reads the answer from
// the calls recorded after that.
class ExitDialogTest : public MenusTest {
protected:
    // The mark comes last, so events() holds only what a test's own taps send. Returns the newest
    // dialog under the menu's background, or null when the back key opened none, so callers assert
    // on it before tapping.
    ExitDialog* openDialog() {
        startWith();
        MainMenuScene* m = launch();
        Platform::backKey();
        seconds(0.8f);  // grown to full size
        auto dialogs = childrenOf<ExitDialog>(m->background);
        java.mark();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
};

TEST_F(ExitDialogTest, NoSendsItsEventAtOnceAndGivesTheMenuBackAfterTheShrink) {
    ExitDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    tapNode(d->noButton);
    EXPECT_EQ(events(), std::vector<std::string>{event("UI Navigation", "Quit Button Clicked", "No Clicks")});
    // The end of the shrink is bracketed: 0.2 s after the tap the dialog still holds the menu, 0.1
    // s later it is gone.
    seconds(0.2f);
    EXPECT_FALSE(menuEnabled());
    EXPECT_EQ(childrenOf<ExitDialog>(menu()->background).size(), 1u);
    seconds(0.1f);
    EXPECT_TRUE(menuEnabled());
    EXPECT_TRUE(childrenOf<ExitDialog>(menu()->background).empty());
    EXPECT_FALSE(Director::instance()->isEnded());
    EXPECT_TRUE(Audio::instance()->isBackgroundMusicPlaying());
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(ExitDialogTest, YesQuitsAfterTheShrinkWithoutGivingTheMenuBack) {
    ExitDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    tapNode(d->yesButton);
    // Unlike No, Yes sends its event only when the shrink is over, together with the quit.
    EXPECT_TRUE(events().empty());
    seconds(0.2f);
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(Director::instance()->isEnded());
    seconds(0.1f);
    EXPECT_EQ(events(), std::vector<std::string>{event("UI Navigation", "Quit Button Clicked", "Yes Clicks")});
    EXPECT_TRUE(Director::instance()->isEnded());
    EXPECT_TRUE(Audio::instance()->isBackgroundMusicPaused());
    EXPECT_FALSE(menuEnabled());  // onClose was not called
}

TEST_F(ExitDialogTest, ASecondTapWhileShrinkingAnswersNothingMore) {
    ExitDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    // Both centres are read at full size, because centreOf would follow the buttons as the dialog
    // scales down.
    Vec2 no = centreOf(d->noButton), yes = centreOf(d->yesButton);
    Platform::tap(no);
    frames(2);
    Platform::tap(yes);
    Platform::tap(no);
    seconds(0.5f);
    EXPECT_EQ(events(), std::vector<std::string>{event("UI Navigation", "Quit Button Clicked", "No Clicks")});
    EXPECT_FALSE(Director::instance()->isEnded());
}

// A landscape window: the panel follows the design box's width (540 of the
// 1280 x 720 window), so it keeps its card's shape, not the window's.
class WideExitDialog : public salon_test::EngineTest {
protected:
    WideExitDialog() { width = 1280, height = 720; }
};

TEST_F(WideExitDialog, ThePanelIsSizedFromTheDesignBoxWidth) {
    // The fit scales by the smaller of 1280 / 768 and 720 / 1024, about 0.703, so the design box
    // is 768 * 0.703 = 540 wide. The panel is then 378 x 216; taken from the window's width it
    // would be 896 wide.
    Director::instance()->fitDesignSize(Size(768, 1024));
    ExitDialog* d = ExitDialog::create(nullptr, "", nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getContentSize(), Size(1280, 720));
    EXPECT_NEAR(d->panel->getContentSize().width, 0.7f * 540, 0.01f);
    EXPECT_NEAR(d->panel->getContentSize().height, 0.4f * 540, 0.01f);
}

}  // namespace
