// Shared by the game's suites: the headless engine plus a small asset tree of
// plain pictures with known sizes, so layout maths can be checked exactly
// whatever the real art looks like.
#pragma once
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include "JavaTestSupport.h"
#include "TestSupport.h"
#include "eng/Engine.h"

extern "C" void Java_org_salonengine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint w, jint h);

namespace salon_test {

template <class Base>
class GameFixture : public Base {
protected:
    using Base::frames;

    // Picture sizes in pixels (points at the fixture's scale factor of 1).
    static constexpr int kBoardW = 600, kBoardH = 800;   // Grid/bg.png
    static constexpr int kCellW = 140, kCellH = 150;     // Grid/item_base.png
    static constexpr int kLockW = 40, kLockH = 30;       // Grid/lock.png
    static constexpr int kHintW = 500, kHintH = 200;     // DailyBonus/background.png
    static constexpr int kSceneW = 760, kSceneH = 1000;  // scene backgrounds

    void SetUp() override {
        Base::SetUp();
        if (::testing::Test::IsSkipped()) return;
        assetDir = makeTempDir("salon-assets");
        const std::vector<std::pair<std::string, std::pair<int, int>>> pictures = {
            {"Grid/bg.png", {kBoardW, kBoardH}},
            {"Grid/item_base.png", {kCellW, kCellH}},
            {"Grid/lock.png", {kLockW, kLockH}},
            {"Grid/cross.png", {50, 50}},
            {"DailyBonus/background.png", {kHintW, kHintH}},
            {"Navigation/next.png", {100, 80}},
            {"Navigation/back.png", {100, 80}},
            {"HairDryingScene/bg.png", {kSceneW, kSceneH}},
            {"Test/bg.png", {kSceneW, kSceneH}},
        };
        for (auto& [path, size] : pictures) writePicture(path, size.first, size.second);
        for (const char* sound :
             {"btn_click", "shimmer2", "sparkle_short", "camera_shutter", "hair_dryer", "scissor", "brush", "shower"})
            writeSound(std::string("Sounds/") + sound + ".wav", 1.0);
        writeSound("Sounds/background_loop.wav", 30.0);
        eng::Files::instance()->setAssetRoot(assetDir);
    }

    void TearDown() override {
        Base::TearDown();
        removeTree(assetDir);
    }

    void writePicture(const std::string& path, int w, int h) {
        std::string full = assetDir + path;
        std::string dir = full.substr(0, full.rfind('/'));
        std::string cmd = "mkdir -p '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::vector<uint8_t> rgba(size_t(w) * h * 4, 200);
        eng::Ref<eng::Image> image(eng::Image::create());
        ASSERT_TRUE(image->initWithRGBA(w, h, rgba.data()));
        ASSERT_TRUE(image->saveToFile(full, false)) << full;
    }

    // Silence, 8-bit mono at 1000 Hz: enough for the audio engine to know
    // how long it lasts.
    void writeSound(const std::string& path, double secondsLong) {
        std::string full = assetDir + path;
        std::string cmd = "mkdir -p '" + full.substr(0, full.rfind('/')) + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const uint32_t rate = 1000, n = uint32_t(secondsLong * rate);
        auto le32 = [](std::string& s, uint32_t v) {
            for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
        };
        auto le16 = [](std::string& s, uint16_t v) {
            s += char(v & 0xff);
            s += char(v >> 8);
        };
        std::string wav = "RIFF";
        le32(wav, 36 + n);
        wav += "WAVEfmt ";
        le32(wav, 16);
        le16(wav, 1);
        le16(wav, 1);
        le32(wav, rate);
        le32(wav, rate);
        le16(wav, 1);
        le16(wav, 8);
        wav += "data";
        le32(wav, n);
        wav.append(n, char(0x80));
        ASSERT_TRUE(eng::Files::instance()->writeFile(full, wav.data(), wav.size()));
    }

    // Where a tap must land to hit the centre of a node.
    static eng::Vec2 centreOf(const eng::Node* n) {
        eng::Size s = n->getContentSize();
        return n->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    void tapNode(const eng::Node* n) {
        eng::Platform::tap(centreOf(n));
        frames(1);
    }

    std::string assetDir;
};

using GameTest = GameFixture<EngineTest>;

// With the desktop Java part in a real JVM, recording the calls it receives.
class GameJavaTest : public GameFixture<JavaTest> {
protected:
    void SetUp() override {
        GameFixture<JavaTest>::SetUp();
        if (::testing::Test::IsSkipped()) return;
        ASSERT_TRUE(startJava());
    }

public:
    // Analytics events received so far, as the Java part recorded them.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (auto& c : java.calls())
            if (c.rfind("AdsHandler.GASendEvent(", 0) == 0) out.push_back(c);
        return out;
    }
    static std::string event(const char* category, const char* action, const char* label) {
        return std::string("AdsHandler.GASendEvent(\"") + category + "\", \"" + action + "\", \"" + label + "\")";
    }
};

}  // namespace salon_test
