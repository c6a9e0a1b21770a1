// The game's assets: every path the game's code names resolves to a file,
// and every file art/build.sh lists in assets/manifest.txt is there and is
// what the engine can use (pictures decode at their listed size, sounds are
// 16-bit PCM WAV, particle files load with their textures, fonts are fonts).
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <zlib.h>
#include "TestSupport.h"
#include "eng/Engine.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string kind, path;
    int w = 0, h = 0;
};

std::vector<Entry> readManifest() {
    std::vector<Entry> out;
    std::ifstream in(std::string(SALON_ASSET_ROOT) + "/manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        Entry e;
        ls >> e.kind >> e.path;
        if (e.kind == "image") ls >> e.w >> e.h;
        out.push_back(e);
    }
    return out;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// String literals of the game's sources that name an asset file, whole
// ("Sounds/shower.wav") or as the tail the code appends to a folder
// ("/princess.png", "open.png"). Literals that are only an extension or a
// bare pattern ("%s.png": files the game writes itself) are not asset names.
std::set<std::string> assetLiterals(const std::string& source) {
    static const std::regex lit(R"re("((?:[^"\\\n]|\\.)*)")re");
    static const std::regex asset(R"(^/?[A-Za-z0-9_@][^"]*\.(png|wav|plist|ttf)$)", std::regex::icase);
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), lit); it != std::sregex_iterator(); ++it) {
        std::string s = (*it)[1];
        if (std::regex_match(s, asset)) out.insert(s);
    }
    return out;
}

bool isPattern(const std::string& s) { return std::regex_search(s, std::regex("%[sdi]")); }

// A tail the code appends to a folder it builds itself.
bool isTail(const std::string& s) { return s[0] == '/' || s.find('/') == std::string::npos; }

// "GridItems/Hair/%s/white.png" as a regex over manifest paths, with the
// resource directory's prefix optional as in the engine's lookup.
std::regex patternRegex(const std::string& s, bool tail = false) {
    std::string r = tail ? (s[0] == '/' ? "^.*" : "^(.*/)?") : "^(Images/)?";
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 1 < s.size() && (s[i + 1] == 's' || s[i + 1] == 'd' || s[i + 1] == 'i')) {
            r += s[i + 1] == 's' ? "[^/]+" : "[0-9]+";
            ++i;
        } else if (std::strchr(".^$|()[]{}*+?\\", s[i])) {
            r += '\\';
            r += s[i];
        } else {
            r += s[i];
        }
    }
    return std::regex(r + "$");
}

// The manifest's "values PREFIX v1 v2 ..." lines: the values the art writes
// for a pattern whose text before its one "%s" or "%d" is PREFIX.
std::map<std::string, std::vector<std::string>>& patternValues() {
    static std::map<std::string, std::vector<std::string>> values = [] {
        std::map<std::string, std::vector<std::string>> v;
        std::ifstream in(std::string(SALON_ASSET_ROOT) + "/manifest.txt");
        std::string line, kind, prefix, value;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            if (!(ls >> kind) || kind != "values" || !(ls >> prefix)) continue;
            while (ls >> value) v[prefix].push_back(value);
        }
        return v;
    }();
    return values;
}

// A pattern with one placeholder expanded over the values the art writes for
// it; empty if the pattern has no such list (or is no pattern).
std::vector<std::string> expansions(std::string lit) {
    if (lit.rfind("Images/", 0) == 0) lit = lit.substr(7);
    size_t at = lit.find('%');
    if (at == std::string::npos || at + 1 >= lit.size() || lit.find('%', at + 1) != std::string::npos) return {};
    auto it = patternValues().find(lit.substr(0, at));
    if (it == patternValues().end()) return {};
    std::vector<std::string> out;
    for (auto& v : it->second) out.push_back(lit.substr(0, at) + v + lit.substr(at + 2));
    return out;
}

uint32_t le32(const std::string& b, size_t at) {
    return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(const std::string& b, size_t at) { return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8; }

// Empty when the bytes are a 16-bit PCM WAV with samples; else what is wrong.
std::string wavProblem(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return "not a RIFF WAVE file";
    bool fmt = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t n = le32(b, at + 4);
        if (at + 8 + n > b.size()) return "chunk " + id + " runs past the end";
        if (id == "fmt ") {
            if (n < 16 || le16(b, at + 8) != 1) return "not PCM";
            if (le16(b, at + 22) != 16) return "not 16-bit";
            fmt = true;
        } else if (id == "data") {
            if (!fmt) return "data before fmt";
            return n > 0 ? "" : "no samples";
        }
        at += 8 + n + (n & 1);
    }
    return "no data chunk";
}

class Assets : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Files::instance()->setResourceDirectory("Images");
        manifest = readManifest();
    }
    std::vector<Entry> manifest;
};

TEST_F(Assets, ManifestListsEveryKind) {
    std::map<std::string, int> kinds;
    for (auto& e : manifest) ++kinds[e.kind];
    EXPECT_GT(kinds["image"], 150);
    EXPECT_EQ(kinds["sound"], 21);
    EXPECT_EQ(kinds["particles"], 6);
    EXPECT_EQ(kinds["font"], 3);
}

TEST_F(Assets, EveryPathTheCodeNamesExists) {
    fs::path classes = fs::path(SALON_SOURCE_DIR) / "jni" / "Classes";
    fs::path root(SALON_ASSET_ROOT);
    std::vector<std::string> onDisk;
    for (auto& f : fs::recursive_directory_iterator(root))
        if (f.is_regular_file()) onDisk.push_back(fs::relative(f.path(), root).generic_string());
    auto exists = [&](const std::string& p) {
        return (p[0] != '/' && fs::exists(root / "Images" / p)) || fs::exists(root / p);
    };
    std::vector<std::string> missing;
    if (fs::exists(classes)) {
        for (auto& f : fs::recursive_directory_iterator(classes)) {
            auto ext = f.path().extension();
            if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            for (auto& lit : assetLiterals(readFile(f.path()))) {
                std::string where = f.path().filename().string() + ": \"" + lit + "\"";
                auto exp = expansions(lit);
                if (!exp.empty()) {
                    // Every value the art writes for this pattern must be there.
                    for (auto& p : exp)
                        if (!exists(p)) missing.push_back(std::string(where).append(" as ").append(p));
                } else if (isPattern(lit) || isTail(lit)) {
                    if (!isPattern(lit) && exists(lit)) continue;
                    std::regex re = patternRegex(lit, isTail(lit));
                    bool any = false;
                    for (auto& p : onDisk) any = any || std::regex_match(p, re);
                    if (!any) missing.push_back(where + " matches no file");
                } else if (!exists(lit)) {
                    missing.push_back(where);
                }
            }
        }
    }
    for (auto& m : missing) ADD_FAILURE() << "missing asset " << m;
}

// The scan itself: literals are found in code, patterns expand over the
// manifest, bare extensions and patterns are not taken for asset names.
TEST(AssetScan, FindsLiteralsAndExpandsPatterns) {
    auto lits = assetLiterals(
        "a = \"HairWashingScene/bg.png\"; b(\"Sounds/shower.wav\");\n"
        "fmt(\"GridItems/Hair/%s/white.png\", n); name + \".png\"; x(\"%s.png\");\n"
        "s = \"not an asset\"; esc(\"say \\\"hi\\\".png\"); f(dir + \"/princess.png\");");
    EXPECT_EQ(lits, (std::set<std::string>{"HairWashingScene/bg.png", "Sounds/shower.wav",
                                           "GridItems/Hair/%s/white.png", "/princess.png"}));
    EXPECT_TRUE(isTail("/princess.png"));
    EXPECT_TRUE(isTail("open.png"));
    EXPECT_FALSE(isTail("Lips/smile.png"));
    EXPECT_TRUE(
        std::regex_match("Images/HairDryingScene/character_2/princess.png", patternRegex("/princess.png", true)));
    EXPECT_TRUE(std::regex_match("Images/HairWashingScene/character_2/open.png", patternRegex("open.png", true)));
    EXPECT_FALSE(std::regex_match("Images/HairWashingScene/character_2/reopen.png", patternRegex("open.png", true)));
    auto re = patternRegex("GridItems/Hair/%s/white.png");
    EXPECT_TRUE(std::regex_match("Images/GridItems/Hair/3/white.png", re));
    EXPECT_TRUE(std::regex_match("GridItems/Hair/10/white.png", re));
    EXPECT_FALSE(std::regex_match("Images/GridItems/Hair/3/4/white.png", re));
    EXPECT_FALSE(std::regex_match("Images/GridItems/HairXwhite.png", patternRegex("GridItems/Hair.png")));
    EXPECT_TRUE(
        std::regex_match("Images/HairDryingScene/Dryer/up/4.png", patternRegex("HairDryingScene/Dryer/%s/%d.png")));
    EXPECT_FALSE(
        std::regex_match("Images/HairDryingScene/Dryer/up/x.png", patternRegex("HairDryingScene/Dryer/%s/%d.png")));
}

TEST(AssetScan, PatternsExpandOverTheValuesTheArtWrites) {
    auto hair = expansions("GridItems/Hair/%s/white.png");
    ASSERT_EQ(hair.size(), 9u);
    EXPECT_EQ(hair.front(), "GridItems/Hair/1/white.png");
    EXPECT_EQ(hair.back(), "GridItems/Hair/9/white.png");
    EXPECT_EQ(expansions("GridItems/Crown/%s.png").size(), 10u);
    EXPECT_EQ(expansions("Images/CuttingScene/Cutting/up/%s.png").size(), 3u);
    EXPECT_EQ(expansions("HairDryingScene/Dryer/%s/4.png"),
              (std::vector<std::string>{"HairDryingScene/Dryer/up/4.png", "HairDryingScene/Dryer/down/4.png",
                                        "HairDryingScene/Dryer/left/4.png", "HairDryingScene/Dryer/right/4.png"}));
    EXPECT_TRUE(expansions("Nowhere/%s.png").empty());
    EXPECT_TRUE(expansions("HairDryingScene/Dryer/down/1.png").empty());
}

TEST_F(Assets, PicturesDecodeAtTheirListedSize) {
    for (auto& e : manifest) {
        if (e.kind != "image") continue;
        eng::Ref<eng::Image> img(eng::Image::create());
        ASSERT_TRUE(img);
        if (!img->initWithImageFile(e.path)) {
            ADD_FAILURE() << e.path << " does not decode";
            continue;
        }
        EXPECT_EQ(img->getWidth(), e.w) << e.path;
        EXPECT_EQ(img->getHeight(), e.h) << e.path;
    }
}

uint32_t be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint8_t(b[at + 1]) << 16 | uint8_t(b[at + 2]) << 8 | uint8_t(b[at + 3]);
}

// The row filters a PNG's rows were stored with, counted by type (0 to 4);
// empty with the reason in why when the file cannot be read that far.
std::vector<size_t> pngRowFilters(const std::string& b, std::string& why) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 33 || b.compare(0, 8, kSignature, 8) || b.compare(12, 4, "IHDR")) {
        why = "not a PNG file";
        return {};
    }
    const uint32_t w = be32(b, 16), h = be32(b, 20);
    const int depth = uint8_t(b[24]), type = uint8_t(b[25]), interlace = uint8_t(b[28]);
    const int channels = type == 0 || type == 3 ? 1 : type == 2 ? 3 : type == 4 ? 2 : 4;
    if (interlace != 0) {
        why = "interlaced";
        return {};
    }
    std::string idat;
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint32_t n = be32(b, at);
        if (at + 12 + n > b.size()) break;
        if (b.compare(at + 4, 4, "IDAT") == 0) idat.append(b, at + 8, n);
        at += 12 + n;
    }
    const size_t stride = 1 + (size_t(w) * channels * depth + 7) / 8;
    std::vector<unsigned char> rows(stride * h);
    uLongf got = uLongf(rows.size());
    if (uncompress(rows.data(), &got, reinterpret_cast<const Bytef*>(idat.data()), uLong(idat.size())) != Z_OK ||
        got != rows.size()) {
        why = "its pixel data does not inflate to " + std::to_string(h) + " rows";
        return {};
    }
    std::vector<size_t> count(5, 0);
    for (size_t y = 0; y < h; ++y) {
        const unsigned f = rows[y * stride];
        if (f > 4) {
            why = "row " + std::to_string(y) + " has filter " + std::to_string(f);
            return {};
        }
        ++count[f];
    }
    return count;
}

// The game decodes a scene's pictures while it builds the scene, and undoing
// row filters was most of a decode: art/build.sh stores every picture with
// none (optipng -f0), which this flat art also compresses best.
TEST_F(Assets, PicturesAreStoredWithoutRowFilters) {
    for (auto& e : manifest) {
        if (e.kind != "image") continue;
        std::string why;
        std::vector<size_t> filters = pngRowFilters(readFile(fs::path(SALON_ASSET_ROOT) / e.path), why);
        if (filters.empty()) {
            ADD_FAILURE() << e.path << ": " << why;
            continue;
        }
        EXPECT_EQ(filters[0], size_t(e.h))
            << e.path << " has rows stored with filters (sub " << filters[1] << ", up " << filters[2] << ", average "
            << filters[3] << ", Paeth " << filters[4] << "): run art/build.sh";
    }
}

TEST(AssetPng, RowFiltersAreReadFromThePixelData) {
    // A 2 x 3 grey picture whose rows use none, sub and Paeth.
    const unsigned char rows[] = {0, 10, 20, 1, 30, 5, 4, 7, 7};
    std::vector<unsigned char> z(compressBound(sizeof rows));
    uLongf zn = uLongf(z.size());
    ASSERT_EQ(compress(z.data(), &zn, rows, sizeof rows), Z_OK);
    auto chunk = [](const std::string& type, const std::string& data) {
        std::string c(4, '\0');
        for (int i = 0; i < 4; ++i) c[i] = char(data.size() >> (24 - 8 * i));
        return c + type + data + std::string(4, '\0');  // the CRC is not looked at
    };
    const std::string ihdr("\0\0\0\2\0\0\0\3\x08\0\0\0\0", 13);
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
                            chunk("IDAT", std::string(reinterpret_cast<char*>(z.data()), zn)) + chunk("IEND", "");
    std::string why;
    EXPECT_EQ(pngRowFilters(png, why), (std::vector<size_t>{1, 1, 0, 0, 1})) << why;
    std::string cut = png;
    cut[8 + 8 + 4 + 3] = 9;  // nine rows claimed, three stored
    EXPECT_TRUE(pngRowFilters(cut, why).empty());
    EXPECT_NE(why.find("does not inflate"), std::string::npos) << why;
    EXPECT_TRUE(pngRowFilters("GIF89a", why).empty());
}

// Every full-screen background and its design part's size: portrait scenes
// are laid out on 768 x 1024, the landscape splash and promotion pictures on
// 1820 x 1024. In the salon's two rooms the princess's picture ends at the
// design part's bottom edge, so their bleed puts a counter in front of her
// there: that edge is meant to show.
struct Background {
    const char* path;
    int w, h;
    bool counterBelow = false;
};
const Background kBackgrounds[] = {
    {"MainMenu/bg.png", 768, 1024},
    {"1_CharacterSelectionScene/bg.png", 768, 1024},
    {"HairWashingScene/bg.png", 768, 1024, true},
    {"HairDryingScene/bg.png", 768, 1024, true},
    {"CrossPromoX/splash-veltoapps-portrait.png", 768, 1024},
    {"CrossPromoX/splash-quillaby-portrait.png", 768, 1024},
    {"CrossPromoX/cpx_scene_velto_portrait.png", 768, 1024},
    {"CrossPromoX/cpx_scene_quillaby_portrait.png", 768, 1024},
    {"CrossPromoX/splash-veltoapps-landscape.png", 1820, 1024},
    {"CrossPromoX/splash-quillaby-landscape.png", 1820, 1024},
    {"CrossPromoX/cpx_scene_velto_landscape.png", 1820, 1024},
    {"CrossPromoX/cpx_scene_quillaby_landscape.png", 1820, 1024},
};

TEST_F(Assets, BackgroundsFillTheDesignScreen) {
    for (const auto& b : kBackgrounds) {
        eng::Ref<eng::Image> img(eng::Image::create());
        ASSERT_TRUE(img->initWithImageFile(b.path)) << b.path;
        EXPECT_EQ(img->getWidth(), b.w) << b.path;
        EXPECT_EQ(img->getHeight(), b.h) << b.path;
    }
    eng::Ref<eng::Image> frame(eng::Image::create());
    ASSERT_TRUE(frame->initWithImageFile("Images/EndScene/snapshoot_frame.png"));
    EXPECT_EQ(frame->getWidth(), 768);
    EXPECT_EQ(frame->getHeight(), 1024);
}

// Every picture a scene sets as its background is in the table above.
TEST_F(Assets, EverySceneBackgroundIsListed) {
    static const std::regex call(R"re(setBackground\("([^"]+)"\))re");
    std::set<std::string> listed;
    for (const auto& b : kBackgrounds) listed.insert(b.path);
    int found = 0;
    for (auto& f : fs::recursive_directory_iterator(fs::path(SALON_SOURCE_DIR) / "jni" / "Classes")) {
        if (!f.is_regular_file() || f.path().extension() != ".cpp") continue;
        std::string src = readFile(f.path());
        for (auto it = std::sregex_iterator(src.begin(), src.end(), call); it != std::sregex_iterator(); ++it) {
            ++found;
            EXPECT_TRUE(listed.count((*it)[1])) << f.path().filename() << ": " << (*it)[1] << " has no bleed listed";
        }
    }
    EXPECT_GT(found, 5);
}

// The bleed: the margins round the design part, which the game shows in
// windows of any shape from 3:4 to 9:21 and from 4:3 to 21:9. A canvas of
// 2400 x 1800 design pixels round a portrait design part and 2400 x 1400
// round a landscape one, with the design part at its centre, stored at half
// resolution, opaque. Its centre is the design part, and its margins carry
// the picture on across the design part's edges without a seam.
TEST_F(Assets, EveryBackgroundHasItsBleed) {
    for (const auto& b : kBackgrounds) {
        const std::string bleedPath = std::string("Bleed/") + b.path;
        eng::Ref<eng::Image> design(eng::Image::create()), bleed(eng::Image::create());
        ASSERT_TRUE(design->initWithImageFile(b.path)) << b.path;
        ASSERT_TRUE(bleed->initWithImageFile(bleedPath)) << bleedPath;
        const bool portrait = b.h > b.w;
        const int cw = 2400, ch = portrait ? 1800 : 1400;
        ASSERT_EQ(bleed->getWidth(), cw / 2) << bleedPath;
        ASSERT_EQ(bleed->getHeight(), ch / 2) << bleedPath;
        const int bw = bleed->getWidth(), bh = bleed->getHeight();
        const auto& bp = bleed->rgba();
        const auto& dp = design->rgba();
        int clear = 0;
        for (int i = 0; i < bw * bh; ++i) clear += bp[size_t(i) * 4 + 3] != 255;
        EXPECT_EQ(clear, 0) << bleedPath << ": pixels not opaque";

        auto bleedAt = [&](int x, int y, int c) { return int(bp[(size_t(y) * bw + x) * 4 + c]); };
        // The design part, in bleed pixels.
        const int x0 = (cw - b.w) / 4, y0 = (ch - b.h) / 4, x1 = x0 + b.w / 2, y1 = y0 + b.h / 2;
        double centre = 0;
        int n = 0;
        for (int y = y0; y < y1; y += 3)
            for (int x = x0; x < x1; x += 3, ++n)
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int k = 0; k < 4; ++k)
                        sum += dp[(size_t(2 * (y - y0) + k / 2) * b.w + 2 * (x - x0) + k % 2) * 4 + c];
                    centre += std::abs(sum / 4.0 - bleedAt(x, y, c)) / 3.0;
                }
        EXPECT_LT(centre / n, 2.0) << bleedPath << ": its centre is not the design part";

        // Along each edge of the design part, piece by piece, the mean colour
        // of a strip just outside it against one just inside. Pieces and
        // strips span whole periods of the wall's tiles and stripes (32 and
        // 24 bleed pixels), so a pattern that merely goes on across the edge
        // reads as no difference.
        const int piece = 96, depth = 24;
        auto mean = [&](int xa, int ya, int xb, int yb, int c) {
            double sum = 0;
            for (int y = ya; y < yb; ++y)
                for (int x = xa; x < xb; ++x) sum += bleedAt(x, y, c);
            return sum / ((xb - xa) * (yb - ya));
        };
        struct Edge {
            const char* name;
            bool vertical;
            int line, inward;
        };
        const Edge edges[] = {
            {"left", true, x0, 1}, {"right", true, x1, -1}, {"top", false, y0, 1}, {"bottom", false, y1, -1}};
        // The strip along edge e from `at`, inside the design part (side 1)
        // or outside it (side -1).
        auto strip = [&](const Edge& e, int at, int side, int c) {
            int a = e.line, z = e.line + side * e.inward * depth;
            int lo = std::min(a, z), hi = std::max(a, z);
            return e.vertical ? mean(lo, at, hi, at + piece, c) : mean(at, lo, at + piece, hi, c);
        };
        for (const Edge& e : edges) {
            if (b.counterBelow && e.line == y1) continue;
            const int from = e.vertical ? y0 : x0, to = e.vertical ? y1 : x1;
            double worst = 0, total = 0;
            int worstAt = 0, pieces = 0;
            for (int at = from; at + piece <= to; at += piece / 2) {
                double d = 0;
                for (int c = 0; c < 3; ++c) d += std::abs(strip(e, at, 1, c) - strip(e, at, -1, c)) / 3.0;
                if (d > worst) worst = d, worstAt = at;
                total += d;
                ++pieces;
            }
            EXPECT_LT(worst, 25.0) << bleedPath << ": a seam along the design part's " << e.name
                                   << " edge, at bleed pixel " << worstAt;
            EXPECT_LT(total / pieces, 10.0)
                << bleedPath << ": the margin along the design part's " << e.name << " edge does not go on from it";
        }
    }
}

// The blown hair ends in tips inside its pictures: a lock reaching the edge
// shows on screen as hair cut straight where the picture ends.
TEST_F(Assets, BlownHairStaysInsideItsPictures) {
    for (const char* dir : {"up", "down", "left", "right"}) {
        for (int frame = 1; frame <= 4; ++frame) {
            std::string p = std::string("HairDryingScene/Dryer/") + dir + "/" + std::to_string(frame) + ".png";
            eng::Ref<eng::Image> img(eng::Image::create());
            ASSERT_TRUE(img->initWithImageFile(p)) << p;
            int w = img->getWidth(), h = img->getHeight();
            const auto& px = img->rgba();
            int touching = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && px[(size_t(y) * w + x) * 4 + 3] != 0)
                        ++touching;
            EXPECT_EQ(touching, 0) << p << ": hair reaches the picture's edge";
        }
    }
}

TEST_F(Assets, SoundsAre16BitPcmWav) {
    for (auto& e : manifest) {
        if (e.kind != "sound") continue;
        std::string path = eng::Files::instance()->fullPathForFilename(e.path);
        std::string why = wavProblem(readFile(path));
        EXPECT_TRUE(why.empty()) << e.path << ": " << why;
    }
}

// The 16-bit samples of a valid WAV file.
std::vector<int16_t> wavSamples(const std::string& b) {
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t n = le32(b, at + 4);
        if (b.compare(at, 4, "data") == 0) {
            std::vector<int16_t> s(n / 2);
            std::memcpy(s.data(), b.data() + at + 8, s.size() * 2);
            return s;
        }
        at += 8 + n + (n & 1);
    }
    return {};
}

// Every answer to a touch is heard over the music but none is louder than
// the shower, the loudest thing the salon does (RMS over the whole file).
TEST_F(Assets, NoSoundIsLouderThanTheShower) {
    auto rms = [](const std::vector<int16_t>& s) {
        double sum = 0;
        for (int16_t v : s) sum += double(v) * v;
        return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
    };
    const double shower = rms(wavSamples(readFile(eng::Files::instance()->fullPathForFilename("Sounds/shower.wav"))));
    ASSERT_GT(shower, 0);
    for (auto& e : manifest) {
        if (e.kind != "sound") continue;
        const double level = rms(wavSamples(readFile(eng::Files::instance()->fullPathForFilename(e.path))));
        EXPECT_LE(20 * std::log10(level / shower), 0.1) << e.path << " is louder than the shower";
    }
}

// Effects start and end silent (no click when they start or stop); the two
// loops join end to start no more abruptly than their own sample steps.
TEST_F(Assets, SoundsHaveNoClicksAtTheirEnds) {
    for (auto& e : manifest) {
        if (e.kind != "sound") continue;
        auto s = wavSamples(readFile(eng::Files::instance()->fullPathForFilename(e.path)));
        ASSERT_GT(s.size(), 100u) << e.path;
        if (e.path == "Sounds/hair_dryer.wav" || e.path == "Sounds/background_loop.wav") {
            double step = 0;
            for (size_t i = 1; i < s.size(); ++i) step += std::abs(s[i] - s[i - 1]);
            step /= double(s.size() - 1);
            EXPECT_LE(std::abs(s.front() - s.back()), 4 * step + 64) << e.path << ": the loop's seam jumps";
        } else {
            EXPECT_LE(std::abs(s.front()), 64) << e.path;
            EXPECT_LE(std::abs(s.back()), 64) << e.path;
        }
    }
}

TEST(AssetWav, RejectsBrokenFiles) {
    std::string ok = std::string("RIFF") + std::string(4, '\0') + "WAVE" + "fmt " + std::string("\x10\0\0\0", 4) +
                     std::string("\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0", 16) + "data" +
                     std::string("\x02\0\0\0", 4) + std::string(2, '\0');
    EXPECT_EQ(wavProblem(ok), "");
    EXPECT_NE(wavProblem(ok.substr(0, 30)), "");
    std::string eightBit = ok;
    eightBit[34] = 8;
    EXPECT_EQ(wavProblem(eightBit), "not 16-bit");
    std::string noData = ok.substr(0, 36);
    EXPECT_EQ(wavProblem(noData), "no data chunk");
    std::string past = ok;
    past[40] = 100;
    EXPECT_EQ(wavProblem(past), "chunk data runs past the end");
}

TEST_F(Assets, ParticleFilesLoadWithTheirTextures) {
    for (auto& e : manifest) {
        if (e.kind != "particles") continue;
        std::string path = e.path.rfind("Images/", 0) == 0 ? e.path.substr(7) : e.path;
        eng::Ref<eng::ParticleSystem> ps(eng::ParticleSystem::create(path));
        ASSERT_TRUE(ps) << path;
        EXPECT_TRUE(ps->isLoaded()) << path;
        EXPECT_NE(ps->getTexture(), nullptr) << path << ": texture not found";
        EXPECT_GT(ps->getTotalParticles(), 0u) << path;
    }
}

TEST_F(Assets, FontsAreTrueTypeOrOpenType) {
    for (auto& e : manifest) {
        if (e.kind != "font") continue;
        std::string b = readFile(eng::Files::instance()->fullPathForFilename(e.path));
        ASSERT_GE(b.size(), 4u) << e.path;
        bool sfnt = b.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 || b.compare(0, 4, "OTTO") == 0 ||
                    b.compare(0, 4, "true") == 0;
        EXPECT_TRUE(sfnt) << e.path;
        EXPECT_NE(eng::resolveFontFile(e.path), "") << e.path;
        // The engine's rasteriser opens it (a font it cannot open renders nothing).
        auto r = eng::renderText("Hello 123", e.path, 28, eng::Size(), eng::TextAlign::Center, eng::VerticalAlign::Top);
        EXPECT_GT(r.width, 0) << e.path;
        EXPECT_GT(r.height, 0) << e.path;
    }
}

}  // namespace
