// The privacy notice: shown until accepted (also after a restart), its text
// as composed from the settings and opening on its first line, the link
// that leaves it in place, and its layout on the design and 9:16 windows.
#include <gtest/gtest.h>
#include "GameConfig.h"
#include "GateTestSupport.h"

using namespace eng;
using namespace gate_test;

namespace {

class PrivacyPolicy : public GateTest {
protected:
    VeltoPrivacyPolicyX* show() {
        VeltoPrivacyPolicyX::showPrivacyPolicy(scene);
        auto panels = childrenOf<VeltoPrivacyPolicyX>(scene);
        return panels.empty() ? nullptr : panels.back();
    }
};

TEST_F(PrivacyPolicy, AFreshInstallShowsItAfterAcceptingAndARestartNothing) {
    VeltoPrivacyPolicyX* panel = show();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 1024));
    seconds(3.05f);
    EXPECT_NEAR(panel->getPositionY(), 0, 0.5f);

    tapNode(panel->acceptButton);
    EXPECT_TRUE(SettingsStore::instance()->getBool("VeltoPrivacyPolicy", false));
    tapNode(panel->acceptButton);  // on its way out: nothing more
    seconds(0.5f);
    EXPECT_GT(panel->getPositionY(), 1024);
    seconds(1.1f);
    EXPECT_TRUE(childrenOf<VeltoPrivacyPolicyX>(scene).empty());

    // The flag was on storage at once: a restart reads it back.
    SettingsStore::instance()->close();
    SettingsStore::instance()->reopen();
    EXPECT_TRUE(SettingsStore::instance()->getBool("VeltoPrivacyPolicy", false));
    EXPECT_EQ(show(), nullptr);
    EXPECT_TRUE(links().empty());
}

TEST_F(PrivacyPolicy, TheLinkOpensThePageAndLeavesTheNotice) {
    VeltoPrivacyPolicyX* panel = show();
    ASSERT_NE(panel, nullptr);
    seconds(3.05f);
    tapNode(panel->linkItem);
    EXPECT_EQ(links(), std::vector<std::string>{openURL(config::PRIVACY_POLICY_URL)});
    seconds(1);
    EXPECT_EQ(childrenOf<VeltoPrivacyPolicyX>(scene), std::vector<VeltoPrivacyPolicyX*>{panel});
    EXPECT_NEAR(panel->getPositionY(), 0, 0.5f);
    EXPECT_FALSE(SettingsStore::instance()->getBool("VeltoPrivacyPolicy", false));
}

TEST_F(PrivacyPolicy, TheTextIsComposedFromTheSettingsAndOpensOnItsFirstLine) {
    EXPECT_EQ(VeltoPrivacyPolicyX::withoutScheme("https://www.example.com/privacy-policy"),
              "www.example.com/privacy-policy");
    EXPECT_EQ(VeltoPrivacyPolicyX::withoutScheme("www.example.com/p"), "www.example.com/p");
    const std::string expected =
        "PRIVACY POLICY:\nAs a designer of kids games, we understand how important privacy is in this modern, "
        "digital world. You can read our privacy policy here: " +
        VeltoPrivacyPolicyX::withoutScheme(config::PRIVACY_POLICY_URL) +
        ".\n\nADVERTISEMENT:\nThis app contains advertisements which may take you outside of our app.\n\nNEED "
        "HELP?\nContact us with any questions or comments: " +
        config::CONTACT_EMAIL;

    VeltoPrivacyPolicyX* panel = show();
    ASSERT_NE(panel, nullptr);
    seconds(3.05f);
    EXPECT_EQ(panel->textLabel->getString(), expected);
    EXPECT_EQ(panel->textLabel->getFontName(), "Arial");
    EXPECT_EQ(panel->textLabel->getFontSize(), 20);
    // The top of the text, where "PRIVACY POLICY:" stands, at the top of the view.
    const Rect view = panel->scrollView->viewRectInWorld();
    EXPECT_NEAR(worldRect(panel->textLabel).maxY(), view.maxY(), 0.5f);
    EXPECT_EQ(panel->scrollView->getContentOffset().y, panel->scrollView->minContainerOffset().y);
}

TEST_F(PrivacyPolicy, ArialIsAMetricCompatibleFreeFont) {
    // Without the package the family falls back to a wider face and the
    // notice wraps differently from the phone.
    const std::string file = resolveFontFile("Arial");
    EXPECT_NE(file.find("LiberationSans"), std::string::npos) << file;
}

class PrivacyLayout : public GateTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    PrivacyLayout() { width = GetParam().first, height = GetParam().second; }
};

TEST_P(PrivacyLayout, NothingIsCutOffOrOverlapping) {
    VeltoPrivacyPolicyX::showPrivacyPolicy(scene);
    auto panels = childrenOf<VeltoPrivacyPolicyX>(scene);
    ASSERT_EQ(panels.size(), 1u);
    VeltoPrivacyPolicyX* panel = panels.front();
    seconds(3.05f);
    const Size win = Director::instance()->getWinSize();
    const Rect card = worldRect(panel->background);
    const Rect header = worldRect(panel->header);
    const Rect view = panel->scrollView->viewRectInWorld();
    const Rect link = worldRect(panel->linkItem);
    const Rect accept = worldRect(panel->acceptButton);
    EXPECT_TRUE(inside(card, Rect(0, 0, win.width, win.height)));
    for (const Rect& r : {header, view, link, accept}) EXPECT_TRUE(inside(r, card));
    EXPECT_FALSE(overlap(view, header));
    EXPECT_FALSE(overlap(view, link));
    EXPECT_FALSE(overlap(view, accept));
    EXPECT_FALSE(overlap(link, accept));
    // Every line can be scrolled into the view: the wrapped text ends above
    // the bottom of the scrollable content.
    Label* text = panel->textLabel;
    RenderedText wrapped = renderText(text->getString(), text->getFontName(), text->getFontSize(),
                                      Size(text->getDimensions().width, 0), TextAlign::Left, VerticalAlign::Top);
    const Rect content = worldRect(panel->scrollView->getContainer());
    EXPECT_GE(worldRect(text).maxY() - static_cast<float>(wrapped.height), content.minY());
    EXPECT_LE(worldRect(text).maxX(), view.maxX() + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Windows, PrivacyLayout,
                         ::testing::Values(std::pair{768, 1024}, std::pair{576, 1024}, std::pair{720, 1280},
                                           std::pair{450, 800}));

}  // namespace
