// Labels: font resolution, sizes, line breaks, wrapping in a box and
// alignment, and the fallback for a missing font.
#include <gtest/gtest.h>
#include <filesystem>
#include "TestSupport.h"

using namespace eng;

namespace {

class LabelTest : public salon_test::EngineTest {};

// Column range [first, last] that holds any ink; -1 when empty.
std::pair<int, int> inkColumns(const RenderedText& t) {
    int first = -1, last = -1;
    for (int x = 0; x < t.width; ++x)
        for (int y = 0; y < t.height; ++y)
            if (t.rgba[(size_t(y) * t.width + x) * 4 + 3] > 64) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

std::pair<int, int> inkRows(const RenderedText& t) {
    int first = -1, last = -1;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            if (t.rgba[(size_t(y) * t.width + x) * 4 + 3] > 64) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

}  // namespace

TEST_F(LabelTest, FamilyNamesResolveAndMissingFilesDoNot) {
    EXPECT_FALSE(resolveFontFile("Arial").empty());
    EXPECT_FALSE(resolveFontFile("sans-serif").empty());
    EXPECT_EQ(resolveFontFile("Fonts/no-such-font.ttf"), "");
    EXPECT_EQ(resolveFontFile(""), "");
    // An absolute font file passes through.
    std::string arial = resolveFontFile("Arial");
    EXPECT_EQ(resolveFontFile(arial), arial);

    // A font file among the assets, found through the resource lookup.
    std::filesystem::create_directories(writableDir + "Fonts");
    std::filesystem::copy_file(arial, writableDir + "Fonts/Game Font.ttf");
    Files::instance()->setAssetRoot(writableDir);
    std::string found = resolveFontFile("Fonts/Game Font.ttf");
    EXPECT_TRUE(std::filesystem::equivalent(found, writableDir + "Fonts/Game Font.ttf")) << found;
    Label* l = Label::create("Hi", "Fonts/Game Font.ttf", 20);
    EXPECT_GT(l->getContentSize().width, 0);
    EXPECT_FALSE(logged("not found"));
}

TEST_F(LabelTest, SizeFollowsTextAndLineBreaks) {
    Label* one = Label::create("Hello", "Arial", 20);
    Label* two = Label::create("Hello\nHello", "Arial", 20);
    Label* big = Label::create("Hello", "Arial", 40);
    ASSERT_TRUE(one && two && big);
    Size s1 = one->getContentSize(), s2 = two->getContentSize(), s4 = big->getContentSize();
    EXPECT_GT(s1.width, 20);
    EXPECT_GE(s1.height, 20);
    EXPECT_LT(s1.height, 40);
    EXPECT_EQ(s2.width, s1.width);
    EXPECT_EQ(s2.height, 2 * s1.height);
    EXPECT_NEAR(s4.width, 2 * s1.width, s1.width * 0.15);
    // Content size is in points whatever the content scale factor.
    Director::instance()->setContentScaleFactor(0.5f);
    EXPECT_EQ(Label::create("Hello", "Arial", 20)->getContentSize(), s1);

    one->setString("Hello Hello");
    EXPECT_GT(one->getContentSize().width, s1.width * 1.8f);
    EXPECT_EQ(one->getString(), "Hello Hello");
}

TEST_F(LabelTest, BoxWrapsAtWordsAndAligns) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    RenderedText line = renderText("the quick", "Arial", 20, Size(), TextAlign::Left, VerticalAlign::Top);
    RenderedText wrapped = renderText(text, "Arial", 20, Size(150, 0), TextAlign::Left, VerticalAlign::Top);
    EXPECT_EQ(wrapped.width, 150);
    EXPECT_GE(wrapped.height, 3 * line.height);  // several lines, none wider than the box
    EXPECT_EQ(wrapped.height % line.height, 0);

    // A word longer than the box breaks inside the word instead of overflowing.
    RenderedText longWord =
        renderText("Supercalifragilistic", "Arial", 20, Size(60, 0), TextAlign::Left, VerticalAlign::Top);
    EXPECT_EQ(longWord.width, 60);
    EXPECT_GT(longWord.height, line.height);

    Size box(300, 200);
    auto left = renderText("Hi", "Arial", 20, box, TextAlign::Left, VerticalAlign::Top);
    auto right = renderText("Hi", "Arial", 20, box, TextAlign::Right, VerticalAlign::Bottom);
    auto centre = renderText("Hi", "Arial", 20, box, TextAlign::Center, VerticalAlign::Center);
    ASSERT_EQ(left.width, 300);
    ASSERT_EQ(left.height, 200);
    EXPECT_LT(inkColumns(left).first, 5);
    EXPECT_GT(inkColumns(right).second, 294);
    int mid = (inkColumns(centre).first + inkColumns(centre).second) / 2;
    EXPECT_NEAR(mid, 150, 4);
    EXPECT_LT(inkRows(left).first, 12);
    EXPECT_GT(inkRows(right).second, 180);
    int vmid = (inkRows(centre).first + inkRows(centre).second) / 2;
    EXPECT_NEAR(vmid, 100, 8);
}

// Shrinking to fit: a word wider than the box and lines taller than the room
// make the font smaller until the word stands whole and the lines fit; what
// fits keeps its size; what cannot fit even at the smallest size says so.
TEST_F(LabelTest, ShrinkToFitKeepsWordsWholeAndLinesInTheRoom) {
    EXPECT_TRUE(measureText("Kindergarten", "Arial", 20, 80).wordSplit);
    EXPECT_FALSE(measureText("Dino Kindergarten", "Arial", 20, 0).wordSplit);
    EXPECT_EQ(measureText("", "Arial", 20, 80).lines, 0);
    struct Case {
        const char* text;
        Size box;
        float maxHeight, minSize;
        bool fits, shrinks;
    };
    const Case cases[] = {
        {"Dino Kindergarten", Size(80, 200), 0, 8, true, true},                     // the long word
        {"Cupcake Bakery", Size(200, 200), 0, 8, true, false},                      // fits already
        {"one two three four five six", Size(60, 0), 50, 6, true, true},            // too many lines
        {"Supercalifragilisticexpialidocious", Size(20, 200), 0, 10, false, true},  // never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = Label::create(c.text, "Arial", 20, c.box, TextAlign::Center, VerticalAlign::Top);
        EXPECT_EQ(l->shrinkToFit(c.minSize, c.maxHeight), c.fits);
        EXPECT_EQ(l->getFontSize() < 20, c.shrinks);
        EXPECT_GE(l->getFontSize(), c.minSize);
        const TextMetrics m = measureText(c.text, "Arial", l->getFontSize(), c.box.width);
        if (c.fits) {
            EXPECT_FALSE(m.wordSplit);
            EXPECT_LE(float(m.height), c.maxHeight > 0 ? c.maxHeight : c.box.height);
            // The largest size that fits: one point more would not.
            if (c.shrinks) {
                const TextMetrics bigger = measureText(c.text, "Arial", l->getFontSize() + 1, c.box.width);
                EXPECT_TRUE(bigger.wordSplit || float(bigger.height) > (c.maxHeight > 0 ? c.maxHeight : c.box.height));
            }
        } else {
            EXPECT_FLOAT_EQ(l->getFontSize(), c.minSize);
        }
    }
}

TEST_F(LabelTest, MissingFontLogsOnceAndStillRenders) {
    Label* a = Label::create("Text", "Fonts/missing.ttf", 20);
    Label* b = Label::create("More", "Fonts/missing.ttf", 20);
    ASSERT_TRUE(a && b);
    EXPECT_GT(a->getContentSize().width, 0);
    EXPECT_EQ(logCount("Fonts/missing.ttf"), 1u);
    // Nonsense sizes do not break the label either.
    EXPECT_NE(Label::create("x", "Arial", 0), nullptr);
    EXPECT_NE(Label::create("x", "Arial", -5), nullptr);
    Label* empty = Label::create("", "Arial", 20);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize().width, 0);
    frames(2);  // drawing the empty and the fallback labels is fine
}

// A program may shut the platform down from an atexit handler registered
// before its first label: the fonts must still be there to close, and the
// program must end (it once spun in the destroyed font map).
TEST(LabelShutdownDeathTest, ShuttingDownAtExitAfterLabelsEndsTheProgram) {
#ifdef SALON_TESTS_EMULATED
    // The child is forked, not started again: an emulated binary cannot
    // exec itself. Nothing in this test's process runs a thread before it.
    GTEST_FLAG_SET(death_test_style, "fast");
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
    EXPECT_EXIT(
        {
            PlatformOptions o;
            o.width = 64;
            o.height = 64;
            if (!Platform::start(o)) std::_Exit(3);
            std::atexit([] { Platform::shutdown(); });
            Ref<Label> l(Label::create("Hi", "Fonts/GROBOLD.ttf", 20));
            Ref<Label> m(Label::create("Hi", "Arial", 30));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
