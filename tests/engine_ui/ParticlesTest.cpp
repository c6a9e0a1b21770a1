// Particle systems and the property-list reader under them.
#include <filesystem>
#include <random>

#include "eng/Plist.h"
#include "UiTestUtil.h"

using namespace eng;

namespace {

// The body holds only the key and value pairs of the root dict. The declaration and DOCTYPE put
// around it mean that tests using this also check that the reader gets past both.
std::string plistOf(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           body + "</dict>\n</plist>\n";
}

TEST(PlistTest, ReadsEveryValueKind) {
    // The real is padded with spaces, the string mixes named, hexadecimal and decimal entities
    // (&#x41; is A, &#66; is B), and key i appears twice with different values.
    const std::string doc = R"(<?xml version="1.0"?>
<!-- a comment before the root -->
<plist version="1.0"><dict>
  <key>r</key><real> -1.5e2 </real>
  <key>i</key><integer>42</integer>
  <key>s</key><string>a &amp; b &lt;&#x41;&#66;&gt;</string>
  <key>empty</key><string/>
  <key>t</key><true/>
  <key>f</key><false/>
  <key>a</key><array><integer>1</integer><!-- skip --><string>x</string></array>
  <key>d</key><dict><key>inner</key><real>0.25</real></dict>
  <key>i</key><integer>7</integer>
</dict></plist>)";
    plist::Value v;
    std::string err;
    ASSERT_TRUE(plist::parse(doc, v, &err)) << err;
    ASSERT_EQ(v.type, plist::Value::Type::Dict);
    EXPECT_DOUBLE_EQ(v.find("r")->number, -150);
    EXPECT_DOUBLE_EQ(v.find("i")->number, 7) << "the last duplicate wins";
    EXPECT_EQ(v.find("s")->text, "a & b <AB>");
    EXPECT_EQ(v.find("empty")->text, "");
    // Booleans have no field of their own here: they are read through number, as 1 or 0.
    EXPECT_EQ(v.find("t")->number, 1);
    EXPECT_EQ(v.find("f")->number, 0);
    // The comment between the two elements must not count as an item.
    ASSERT_EQ(v.find("a")->items.size(), 2u);
    EXPECT_EQ(v.find("a")->items[1].text, "x");
    EXPECT_DOUBLE_EQ(v.find("d")->find("inner")->number, 0.25);
    EXPECT_EQ(v.find("missing"), nullptr);
}

// The arrays are left open on purpose. With 200 of them the reader has to complain about depth
// before it reaches the end of the text and finds them unclosed.
std::string deepArrays(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "<array>";
    return s;
}

TEST(PlistTest, RejectsGarbageWithTheLine) {
    struct Case {
        const char* what;
        std::string doc;
        // A piece of the expected message, not the whole of it, so the rest of the wording may
        // change freely.
        const char* says;
    };
    const Case cases[] = {
        {"not xml", "PNG\x89 binary junk", "line 1"},
        {"wrong root", "<dict></dict>", "not <plist>"},
        {"unterminated", "<plist><dict><key>a</key><real>1", "expected </real>"},
        {"value without key", "<plist><dict><real>1</real></dict></plist>", "expected <key>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "line 1"},
        {"not a number", "<plist><dict>\n<key>a</key>\n<real>fast</real></dict></plist>", "line 3: not a number"},
        {"infinite", "<plist><real>1e999</real></plist>", "not a number"},
        {"unknown element", "<plist><dict><key>a</key><float>1</float></dict></plist>", "unknown element"},
        {"bad entity", "<plist><string>&bogus;</string></plist>", "unknown entity"},
        {"trailing text", "<plist><string/></plist> more", "after </plist>"},
        {"mismatched close", "<plist><array></dict></plist>", "expected </array>"},
        {"too deep", "<plist>" + deepArrays(200) + "</plist>", "nested too deeply"},
    };
    for (const Case& c : cases) {
        // Both are made anew for each row, so a message left by one row cannot satisfy the next.
        plist::Value v;
        std::string err;
        EXPECT_FALSE(plist::parse(c.doc, v, &err)) << c.what;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
    }
}

// Damaged copies of a good file (bytes changed, cut short, spliced) must be
// read or refused cleanly; run under the sanitizer build this is the
// reader's fuzz pass. The seed is fixed, so every run sees the same inputs.
TEST(PlistTest, DamagedInputIsReadOrRefusedCleanly) {
    const std::string good = plistOf(R"(
        <key>maxParticles</key><integer>10</integer>
        <key>textureFileName</key><string>a &amp; b.png</string>
        <key>list</key><array><real>1.5</real><true/><dict><key>x</key><false/></dict></array>
        <!-- note -->)");
    std::mt19937 gen(99);
    // Mostly characters that mean something in markup, so that an edit is likely to break the
    // structure rather than just alter some text.
    const char alphabet[] = "<>/&;#x\"'!-?[]aZ0 \n\t";
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string doc = good;
        int edits = 1 + int(gen() % 4);
        for (int e = 0; e < edits; ++e) {
            // The remainder needs a document that is not empty; the check at the end of the loop
            // body keeps that true for the next edit.
            size_t at = gen() % doc.size();
            switch (gen() % 4) {
            // The size less one leaves out the string's terminating zero.
            case 0: doc[at] = alphabet[gen() % (sizeof(alphabet) - 1)]; break;
            // Cuts the document at a random point, which may be 0 and leave nothing.
            case 1: doc.resize(at); break;
            // Copies up to 39 characters from a random place to another, which can repeat or
            // misplace tags. substr stops at the end of the text by itself, and its copy is
            // complete before the insertion changes the document.
            case 2: doc.insert(at, doc.substr(gen() % doc.size(), gen() % 40)); break;
            // Unlike the first case this can give any byte, including zero and values outside
            // ASCII.
            case 3: doc[at] = char(gen() % 256); break;
            }
            if (doc.empty()) doc = "<";
        }
        plist::Value v;
        std::string err;
        // Some edits leave a valid document, so being accepted is no failure and the value is not
        // checked. A refusal, though, must say where.
        if (!plist::parse(doc, v, &err)) {
            ++refused;
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with "line ".
            EXPECT_EQ(err.rfind("line ", 0), 0u) << err;
        }
    }
    // Guards the test itself: if more than a third of the 3000 rounds were not refused, either the
    // damage would be too mild or the reader too lenient.
    EXPECT_GT(refused, 1000);
}

class ParticlesTest : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fixes the particles' random numbers, so a test sees the same ones on each run.
        ParticleSystem::seedRandom(7);
        scene = ui_test::runScene();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = writableDir + name;
        ui_test::writeFile(path, text);
        return path;
    }
    Scene* scene = nullptr;
};

TEST_F(ParticlesTest, ADurationEndsTheEmitterAndTheSystemRemovesItself) {
    // At 60 a second for 0.5 s about 30 particles are born, fewer than the 50 allowed, so the
    // duration ends the emission and not the limit. A life of 0.25 s is about 15 frames.
    std::string path = write("burst.plist", plistOf(R"(
        <key>maxParticles</key><integer>50</integer>
        <key>duration</key><real>0.5</real>
        <key>emissionRate</key><real>60</real>
        <key>life</key><real>0.25</real>
        <key>speed</key><real>100</real>
        <key>textureFileName</key><string>dot.png</string>)"));
    // The picture has to exist before the system is created, since the texture is checked straight
    // after loading.
    ui_test::writePng(writableDir, "dot.png", 8, 8, {255, 255, 255, 255});
    ParticleSystem* ps = ParticleSystem::create(path);
    ASSERT_TRUE(ps->isLoaded());
    EXPECT_EQ(ps->getDuration(), 0.5f);
    ASSERT_NE(ps->getTexture(), nullptr) << "texture found next to the particle file";
    scene->addChild(ps);
    frames(10);
    EXPECT_TRUE(ps->isActive());
    // Ten frames give about ten births, and none is old enough to die yet.
    EXPECT_GT(ps->getParticleCount(), 5u);
    frames(20);  // 0.5 s: the emitter stops, the last particles live on
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParent(), scene);
    EXPECT_GT(ps->getParticleCount(), 0u);
    frames(16);  // the last one, born at 0.5 s, is gone 0.25 s later
    // The system was the scene's only child, so an empty scene means it removed itself. The
    // pointer is not used after this, as nothing here keeps the object alive.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticlesTest, ForEverUntilStoppedAndAutoRemoveCanBeOff) {
    std::string path = write("loop.plist", plistOf(R"(
        <key>life</key><real>0.1</real>
        <key>emissionRate</key><integer>120</integer>)"));
    ParticleSystem* ps = ParticleSystem::create(path);
    // The file names no duration, and -1 stands for running without end.
    EXPECT_EQ(ps->getDuration(), -1);
    ps->setAutoRemoveOnFinish(false);
    scene->addChild(ps);
    // Thirty lifetimes of 0.1 s: particles have died and been replaced many times over, and the
    // emitter must still be running.
    seconds(3);
    EXPECT_TRUE(ps->isActive());
    ps->stopSystem();
    // Ten frames are about 0.17 s, longer than the 0.1 s life, so even a particle born just before
    // the stop is gone.
    frames(10);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), scene);
    // A system that finished but stayed in the scene can be started again; this is what turning
    // off the automatic removal makes possible.
    ps->resetSystem();
    frames(2);
    EXPECT_GT(ps->getParticleCount(), 0u);
}

TEST_F(ParticlesTest, MissingOrBrokenFilesLogAndRemoveThemselves) {
    struct Case {
        const char* name;
        // Null means that no file is written, which makes the row a missing file.
        const char* content;
        const char* says;
    };
    const Case cases[] = {
        {"absent.plist", nullptr, "cannot read"},
        {"garbage.plist", "\x89PNG\r\n\x1a\n not a plist", "is not a particle file"},
        {"array.plist", "<plist><array/></plist>", "the root is not a dict"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.content ? write(c.name, c.content) : writableDir + c.name;
        // The message looked for below must come from this row, not from an earlier one.
        logs.clear();
        ParticleSystem* ps = ParticleSystem::create(path);
        // Even a failed load gives an object, so a caller can add it to a scene without a check;
        // it leaves by itself on the next frame.
        ASSERT_NE(ps, nullptr);
        EXPECT_FALSE(ps->isLoaded());
        EXPECT_TRUE(logged(c.says));
        scene->addChild(ps);
        frames(1);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}

TEST_F(ParticlesTest, GravityAndSpeedMoveParticlesAndAllDrawInOneCall) {
    // At 1000 a second nearly 17 particles are due in the first frame, so all 3 are born together
    // and share one age. Angle 0 sends them along +x. The start and end colours are equal, so the
    // colour does not depend on the age.
    std::string path = write("fall.plist", plistOf(R"(
        <key>maxParticles</key><integer>3</integer>
        <key>emissionRate</key><real>1000</real>
        <key>life</key><real>5</real>
        <key>angle</key><real>0</real>
        <key>speed</key><real>60</real>
        <key>gravityY</key><real>-120</real>
        <key>startSize</key><real>10</real>
        <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>
        <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>0.5</real>
        <key>endColorRed</key><real>1</real><key>endColorGreen</key><real>0</real>
        <key>endColorBlue</key><real>0</real><key>endColorAlpha</key><real>0.5</real>
        <key>blendAdditive</key><true/>)"));
    ParticleSystem* ps = ParticleSystem::create(path);
    ps->setPosition(100, 500);
    scene->addChild(ps);
    seconds(1);
    ASSERT_EQ(ps->getParticleCount(), 3u);
    ui_test::RecordingRenderer r;
    ps->draw(r, ps->nodeToWorldTransform(), 255);
    ASSERT_EQ(r.calls.size(), 1u);
    const ui_test::DrawCall& call = r.calls[0];
    // Three particles, each a quad of two triangles: 3 x 6 = 18 vertices in a single call.
    ASSERT_EQ(call.vertices.size(), 18u);
    EXPECT_EQ(call.blend, Blend::Additive);
    EXPECT_NE(call.texture, nullptr) << "a built-in dot when no texture is named";
    // all three were born in the first frame and stepped 60 times since:
    // v += g dt, then p += v dt
    const Vertex* q = call.vertices.data();
    // Vertices 0 and 2 are opposite corners, so their average is the particle's centre.
    float cx = (q[0].x + q[2].x) / 2, cy = (q[0].y + q[2].y) / 2;
    EXPECT_NEAR(cx, 160, 0.05f);
    // Gravity takes 2 units a second off the speed at each of the 60 steps, so the fall is 2/60 x
    // (1 + 2 + ... + 60) = 61, ending at y 439. The exact curve would give 60; the tolerance of
    // 0.05 pins this order of steps.
    EXPECT_NEAR(cy, 500 - 120.0f / 3600 * 60 * 61 / 2, 0.05f);
    EXPECT_NEAR(q[2].x - q[0].x, 10, 1e-3);
    // An alpha of 0.5 is 127.5 out of 255 and rounds up to 128.
    EXPECT_EQ(q[0].color, Color4B(255, 0, 0, 128));
}

TEST_F(ParticlesTest, AHugeOrMissingEmissionRateNeverOverflowsTheCount) {
    struct Case {
        const char* rate;
        unsigned expected;
    };
    // Both huge rates fit in a float, but the births due in one frame, about 1.7e28 for the first,
    // are far beyond any integer count. They must fill the 5 places and no more, and a negative
    // rate must give none.
    for (Case c : {Case{"<real>1e30</real>", 5u}, Case{"<real>1e38</real>", 5u}, Case{"<real>-50</real>", 0u}}) {
        SCOPED_TRACE(c.rate);
        std::string path = write("rate.plist", plistOf(std::string(R"(
        <key>maxParticles</key><integer>5</integer>
        <key>life</key><real>5</real>
        <key>emissionRate</key>)") + c.rate));
        // The reference keeps the system valid for the checks below even if it has left the scene
        // by then, which is also why its parent is tested before the removal.
        Ref<ParticleSystem> ps(ParticleSystem::create(path));
        ASSERT_TRUE(ps->isLoaded());
        scene->addChild(ps);
        frames(3);
        EXPECT_EQ(ps->getParticleCount(), c.expected);
        if (ps->getParent()) ps->removeFromParent(true);
    }
}

// Counts and sizes from a file are both bounded, each with a line: ten
// thousand particles of 4000 points kept a frame busy for seconds.
TEST_F(ParticlesTest, HugeCountsAndSizesAreCappedWithALine) {
    struct Case {
        const char* size;
        // The expected width of a particle; 0 means that the row checks only the count and its log
        // line.
        float drawn;
    };
    // 4000 is an ordinary number above the limit. 1e39 is a valid double but too large for a
    // float, and -20 is no usable size; neither may upset the count.
    for (Case c : {Case{"<real>4000</real>", 256}, Case{"<real>1e39</real>", 0}, Case{"<real>-20</real>", 0}}) {
        SCOPED_TRACE(c.size);
        logs.clear();
        std::string path = write("huge.plist", plistOf(std::string(R"(
        <key>maxParticles</key><integer>20000</integer>
        <key>emissionRate</key><real>100000</real>
        <key>life</key><real>5</real>
        <key>startSize</key>)") + c.size));
        Ref<ParticleSystem> ps(ParticleSystem::create(path));
        scene->addChild(ps);
        // Six frames would give just about 10000, so the seventh makes sure the cap is what stops
        // the count. With a life of 5 s none has died.
        frames(7);  // 1667 a frame
        EXPECT_EQ(ps->getParticleCount(), 10000u);
        // Exactly one line for each load, not one for each frame.
        EXPECT_EQ(logCount("asks for 20000 particles; capped at 10000"), 1u);
        if (c.drawn > 0) {
            EXPECT_EQ(logCount("sizes capped at 256"), 1u);
            ui_test::RecordingRenderer r;
            ps->draw(r, ps->nodeToWorldTransform(), 255);
            ASSERT_EQ(r.calls.size(), 1u);
            const Vertex* q = r.calls[0].vertices.data();
            EXPECT_NEAR(q[2].x - q[0].x, c.drawn, 1e-2);
        }
        ps->removeFromParent(true);
    }
}

TEST_F(ParticlesTest, FreeParticlesStayWhenTheEmitterMoves) {
    // One particle and no speed, so its place when drawn depends only on where it was born and on
    // how the emitter's move is treated.
    std::string path = write("still.plist", plistOf(R"(
        <key>maxParticles</key><integer>1</integer>
        <key>emissionRate</key><real>1000</real>
        <key>life</key><real>5</real>)"));
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative" : "free");
        std::string file = relative ? write("rel.plist", plistOf(R"(
            <key>maxParticles</key><integer>1</integer>
            <key>emissionRate</key><real>1000</real>
            <key>life</key><real>5</real>
            <key>positionType</key><string>relative</string>)"))
                                    : path;
        ParticleSystem* ps = ParticleSystem::create(file);
        ps->setPosition(100, 100);
        scene->addChild(ps);
        frames(2);
        // No frame runs between this move and the drawing, so draw itself has to tell the two
        // kinds apart: a free particle stays at x 100, a relative one goes along to 300.
        ps->setPosition(300, 100);
        ui_test::RecordingRenderer r;
        ps->draw(r, ps->nodeToWorldTransform(), 255);
        ASSERT_EQ(r.calls.size(), 1u);
        float cx = (r.calls[0].vertices[0].x + r.calls[0].vertices[2].x) / 2;
        EXPECT_NEAR(cx, relative ? 300 : 100, 1e-3);
        ps->removeFromParent();
    }
}

}  // namespace

namespace {

// The particle files the game ships are written in the documented format:
// every one loads, finds its texture and emits.
TEST_F(ParticlesTest, EveryShippedParticleFileLoads) {
    namespace fs = std::filesystem;
    const fs::path root = Files::instance()->getAssetRoot();
    int found = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".plist") continue;
        ++found;
        // The path is given relative to the asset root, so the load goes through the asset lookup
        // instead of an absolute path.
        std::string rel = fs::relative(e.path(), root).string();
        SCOPED_TRACE(rel);
        logs.clear();
        ParticleSystem* ps = ParticleSystem::create(rel);
        EXPECT_TRUE(ps->isLoaded());
        EXPECT_NE(ps->getTexture(), nullptr);
        // The streamed part is evaluated only when the check fails, so front is not called on an
        // empty list.
        EXPECT_TRUE(logs.empty()) << logs.front();
        // A short burst could otherwise finish and remove itself within the 30 frames, leaving the
        // pointer used below with nothing behind it.
        ps->setAutoRemoveOnFinish(false);
        scene->addChild(ps);
        frames(30);
        EXPECT_GT(ps->getParticleCount(), 0u);
    }
    // With no particle files the loop has checked nothing, so the test reports itself as skipped
    // rather than passed.
    if (found == 0) GTEST_SKIP() << "no particle files under " << root;
}

}  // namespace
