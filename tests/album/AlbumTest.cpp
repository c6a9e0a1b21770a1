// The photo album: the end scene's flash keeps exactly the framed look, the
// grid shows the newest first and loads only what is in view, the album
// keeps the newest 100, every bad case leaves what is there, and a photo
// reaches the gallery only through the grown-up guard.
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <sstream>
#include "../look/LookTestSupport.h"
#include "album/AlbumScene.h"
#include "album/PhotoAlbum.h"
#include "gate/GrownUpGuard.h"
#include "gate/VeltoParentalGateX.h"
#include "menus/MainMenuScene.h"
#include "salon/EndGameScene.h"
#include "salon/SalonPrincessFace.h"

using namespace eng;
using namespace look_test;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<uint8_t> decoded(const std::string& path, int* w = nullptr, int* h = nullptr) {
    Image img;
    if (!img.initWithImageFile(path)) return {};
    if (w) *w = img.getWidth();
    if (h) *h = img.getHeight();
    return img.rgba();
}

// A photo-sized picture of one colour, with the colour's number in a
// corner so no two are alike.
std::vector<uint8_t> plainPhoto(uint8_t shade) {
    std::vector<uint8_t> px(size_t(PhotoAlbum::kPhotoWidth) * PhotoAlbum::kPhotoHeight * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = shade;
        px[i + 1] = uint8_t(255 - shade);
        px[i + 2] = 128;
        px[i + 3] = 255;
    }
    return px;
}

class Album : public LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        if (::testing::Test::IsSkipped()) return;
        album = PhotoAlbum::sharedPhotoAlbum();
        gm->firstCharacterSelection = false;
    }
    std::string dir() const { return writableDir + "album/"; }
    // Photos of shades 1, 2, ... kept one after the other.
    void keep(int n) {
        for (int i = 0; i < n; ++i) {
            album->addPhoto(plainPhoto(uint8_t(10 + (kept++ % 200))), 1 + i % 3,
                            "style=1,colour=none,crown=2,necklace=none");
            frames(1);
        }
        ASSERT_EQ(album->photosInProgress(), 0u);
    }
    AlbumScene* openAlbum() {
        AlbumScene* s = open<AlbumScene>();
        frames(10);  // thumbnails come in a few a frame
        return s;
    }
    static Texture* textureOf(Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        return s ? s->getTexture() : nullptr;
    }
    // The picture a cell shows: its thumbnail, a placeholder, or nothing.
    static Node* cellPicture(const AlbumScene* s, int i) {
        for (Node* c : s->cells[size_t(i)]->getChildren())
            if (c->getZOrder() == 1) return c;
        return nullptr;
    }
    PhotoAlbum* album = nullptr;
    int kept = 0;
};

// The photo is compared with the screen itself: at a 576 x 768 window the
// frame fills the window at exactly the photo's size.
class AlbumOnScreen : public Album {
protected:
    AlbumOnScreen() {
        width = PhotoAlbum::kPhotoWidth;
        height = PhotoAlbum::kPhotoHeight;
    }
    void SetUp() override {
        Album::SetUp();
        if (::testing::Test::IsSkipped()) return;
        Director::instance()->setContentScaleFactor(1024.0f / float(height));  // as the launch sets it
    }
};

TEST_F(AlbumOnScreen, AFlashKeepsOnePhotoOfTheFramedLookAndEachPressAnother) {
    gm->selectedCharacter = 2;
    gm->player->hairStyle = style(4);
    gm->player->hairColor = color(3);
    gm->player->crown = crownItem(7);
    gm->player->necklace = necklaceItem(2);
    EndGameScene* scene = open<EndGameScene>();
    ASSERT_NE(scene, nullptr);
    seconds(1.9f);
    EXPECT_TRUE(album->photos().empty());
    // She blinks as the flash ends: the photo still has her eyes open, as
    // the screen compared with below.
    ASSERT_NE(scene->face, nullptr);
    scene->face->blink();
    // The flash ends: the photo is drawn a share a frame in the frames after
    // it, read back in one more, then kept.
    int waited = 0;
    while (!scene->isPhotoBeingDrawn() && waited++ < 30) frames(1);
    ASSERT_TRUE(scene->isPhotoBeingDrawn());
    int steps = 0;
    while (scene->isPhotoBeingDrawn() && steps < 10) {
        frames(1);
        ++steps;
    }
    EXPECT_EQ(steps, EndGameScene::kPhotoParts + 1);
    frames(1);
    ASSERT_EQ(album->photos().size(), 1u);
    const PhotoAlbum::Photo p = album->photos().front();
    EXPECT_EQ(p.princess, 2);
    EXPECT_EQ(p.look, "style=4,colour=3,crown=7,necklace=2");
    EXPECT_EQ(logCount("album: photo 1 kept (1 in the album)"), 1u);
    const std::string record = readAll(dir() + "album.txt");
    EXPECT_NE(record.find("000001 " + p.date + " 2 style=4,colour=3,crown=7,necklace=2\n"), std::string::npos)
        << record;
    int tw = 0, th = 0;
    EXPECT_FALSE(decoded(album->thumbnailPath(p), &tw, &th).empty());
    EXPECT_EQ(tw, PhotoAlbum::kThumbWidth);
    EXPECT_EQ(th, PhotoAlbum::kThumbHeight);

    // The screen with the frame at rest, the stars gone, without the buttons.
    seconds(3);
    scene->frameMenu->setVisible(false);
    scene->nextMenu->setVisible(false);
    frames(1);
    const std::string shot = writableDir + "screen.png";
    ASSERT_TRUE(Platform::screenshot(shot));
    int w = 0, h = 0;
    std::vector<uint8_t> screen = decoded(shot), photo = decoded(album->picturePath(p), &w, &h);
    ASSERT_EQ(w, PhotoAlbum::kPhotoWidth);
    ASSERT_EQ(h, PhotoAlbum::kPhotoHeight);
    ASSERT_EQ(screen.size(), photo.size());
    size_t differing = 0;
    for (size_t i = 0; i < photo.size(); i += 4)
        differing += std::abs(int(photo[i]) - screen[i]) + std::abs(int(photo[i + 1]) - screen[i + 1]) +
                         std::abs(int(photo[i + 2]) - screen[i + 2]) >
                     6;
    EXPECT_EQ(differing, 0u) << "pixels differing from the framed look on screen";

    // With the buttons shown the screen is not the photo: they are left out.
    scene->frameMenu->setVisible(true);
    frames(1);
    ASSERT_TRUE(Platform::screenshot(shot));
    EXPECT_NE(decoded(shot), photo);

    // Each photo press: one more.
    tapNode(scene->photoButton);
    seconds(1.1f);
    EXPECT_EQ(album->photos().size(), 2u);
    seconds(2);
    EXPECT_EQ(album->photos().size(), 2u);
}

TEST_F(Album, LeavingWhileThePhotoIsDrawnStillKeepsIt) {
    gm->player->hairStyle = style(2);
    EndGameScene* scene = open<EndGameScene>();
    int waited = 0;
    while (!scene->isPhotoBeingDrawn() && waited++ < 200) frames(1);
    ASSERT_TRUE(scene->isPhotoBeingDrawn());
    tapNode(scene->nextCharacterButton);
    seconds(1);
    EXPECT_EQ(album->photos().size(), 1u);
    EXPECT_EQ(logCount("album: photo 1 kept"), 1u);
}

TEST_F(Album, OffTheFlashIsOnlyAFlashAndTheMenuHasNoAlbum) {
    PhotoAlbum::setEnabled(false);
    gm->player->hairStyle = style(1);
    ASSERT_NE(open<EndGameScene>(), nullptr);
    seconds(4);
    tapNode(dynamic_cast<EndGameScene*>(runningLayer())->photoButton);
    seconds(2);
    EXPECT_EQ(callCount(event("Gameplay", "Camera Button", "Camera Clicks")), 2u);
    EXPECT_FALSE(Files::instance()->pathExists(writableDir + "album"));
    EXPECT_EQ(logCount("album:"), 0u);
    MainMenuScene* menu = open<MainMenuScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->albumButton, nullptr);
}

TEST_F(Album, TheGridShowsTheNewestFirstAndATapShowsOneBig) {
    keep(5);
    AlbumScene* s = openAlbum();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->cells.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s->photoNumberOfCell(i), 5 - i);
    // Rows of three from the top left.
    const Vec2 a = centreOf(s->cells[0]), b = centreOf(s->cells[1]), d = centreOf(s->cells[3]);
    EXPECT_GT(b.x, a.x);
    EXPECT_FLOAT_EQ(b.y, a.y);
    EXPECT_FLOAT_EQ(d.x, a.x);
    EXPECT_LT(d.y, a.y);
    for (int i = 0; i < 5; ++i) {
        Texture* t = textureOf(cellPicture(s, i));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->pixelsWide(), PhotoAlbum::kThumbWidth);
        EXPECT_EQ(t->pixels()[0], uint8_t(10 + 4 - i));  // the photo's own shade
    }

    tapNode(s->cells[1]);
    ASSERT_TRUE(s->isPhotoShown());
    ASSERT_NE(s->bigPicture, nullptr);
    EXPECT_EQ(textureOf(s->bigPicture)->pixelsWide(), PhotoAlbum::kPhotoWidth);
    EXPECT_EQ(textureOf(s->bigPicture)->pixels()[0], uint8_t(13));
    EXPECT_TRUE(s->exportButton->isVisible());
    EXPECT_FALSE(s->grid->isVisible());
    // Cells under the big photo take no tap.
    tapNode(s->cells[0]);
    EXPECT_EQ(textureOf(s->bigPicture)->pixels()[0], uint8_t(13));

    // Back closes the big photo, then the album.
    Platform::backKey();
    frames(1);
    EXPECT_FALSE(s->isPhotoShown());
    EXPECT_TRUE(s->grid->isVisible());
    tapNode(s->cells[0]);
    EXPECT_TRUE(s->isPhotoShown());
    tapNode(s->closeButton);
    EXPECT_FALSE(s->isPhotoShown());
    tapNode(s->closeButton);
    seconds(0.6f);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(runningLayer()), nullptr);
}

TEST_F(Album, TheMainMenuButtonPulsesOnceForANewPhotoAndOpensTheAlbum) {
    MainMenuScene* menu = open<MainMenuScene>();
    ASSERT_NE(menu->albumButton, nullptr);
    EXPECT_EQ(menu->albumButton->getActionByTag(MainMenuScene::kAlbumPulseTag), nullptr);
    keep(1);
    menu = open<MainMenuScene>();
    ASSERT_NE(menu->albumButton->getActionByTag(MainMenuScene::kAlbumPulseTag), nullptr);
    seconds(0.75f);
    EXPECT_GT(menu->albumButton->getScale(), 1.1f);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(menu->albumButton->getScale(), 1.0f);
    EXPECT_EQ(menu->albumButton->getActionByTag(MainMenuScene::kAlbumPulseTag), nullptr);  // once

    tapNode(menu->albumButton);
    seconds(0.6f);
    ASSERT_NE(dynamic_cast<AlbumScene*>(runningLayer()), nullptr);
    // Seen: the next main menu does not pulse.
    menu = open<MainMenuScene>();
    EXPECT_EQ(menu->albumButton->getActionByTag(MainMenuScene::kAlbumPulseTag), nullptr);
}

TEST_F(Album, KeepsTheNewest100AndLoadsOnlyTheThumbnailsInView) {
    keep(PhotoAlbum::kMaxPhotos + 1);
    const auto& photos = album->photos();
    ASSERT_EQ(photos.size(), size_t(PhotoAlbum::kMaxPhotos));
    EXPECT_EQ(photos.front().number, 2);
    EXPECT_EQ(photos.back().number, PhotoAlbum::kMaxPhotos + 1);
    EXPECT_FALSE(Files::instance()->pathExists(dir() + "photo-000001.png"));
    EXPECT_FALSE(Files::instance()->pathExists(dir() + "photo-000001-thumb.png"));
    std::vector<Files::Entry> entries;
    ASSERT_TRUE(Files::instance()->listDirectory(dir(), entries));
    EXPECT_EQ(entries.size(), size_t(2 * PhotoAlbum::kMaxPhotos + 1));  // pictures, thumbnails, the record
    album->reload();
    EXPECT_EQ(album->photos().size(), size_t(PhotoAlbum::kMaxPhotos));

    AlbumScene* s = openAlbum();
    ASSERT_EQ(s->cells.size(), size_t(PhotoAlbum::kMaxPhotos));
    const int first = s->loadedThumbnails();
    EXPECT_GE(first, 9);
    EXPECT_LE(first, 6 * AlbumScene::kColumns);
    EXPECT_NE(cellPicture(s, 0), nullptr);
    EXPECT_EQ(cellPicture(s, PhotoAlbum::kMaxPhotos - 1), nullptr);
    // Scrolled to the end: the oldest in, the newest let go.
    s->grid->setContentOffset(s->grid->maxContainerOffset());
    frames(10);
    EXPECT_EQ(cellPicture(s, 0), nullptr);
    EXPECT_NE(cellPicture(s, PhotoAlbum::kMaxPhotos - 1), nullptr);
    EXPECT_LE(s->loadedThumbnails(), 6 * AlbumScene::kColumns);
}

// What a writable folder's album is on disk: the record and the names of
// the files beside it, or the bytes of whatever stands in the folder's place.
std::string albumOnDisk(const std::string& writable) {
    const std::string dir = writable + "album";
    if (!Files::instance()->isDirectory(dir)) return "not a folder: " + readAll(dir);
    std::string s = readAll(dir + "/album.txt");
    std::vector<Files::Entry> entries;
    Files::instance()->listDirectory(dir + "/", entries);
    for (const auto& e : entries) s += "\n" + e.name;
    return s;
}

// Each bad case: what is done to an album of three photos, what the album
// then shows, the one line that tells of it, and whether a new photo is kept.
// A photo that is not kept leaves the album exactly as it was, with one
// line; where the trouble passes (the disk has room again) the album goes
// on.
TEST_F(Album, BadCasesLoseNothing) {
    struct Case {
        const char* name;
        std::function<void(const std::string& writable)> spoil;
        std::function<void()> mend;  // the trouble passes; none: it stays
        size_t photosShown;
        const char* logLine;
        bool keepsNewPhoto;
        int placeholderOf;  // the photo whose cell shows the placeholder, 0 for none
    };
    static rlimit fileSizeBefore{};
    const std::vector<Case> cases = {
        {"full disk",
         [](const std::string&) {
             // The writes fail as on a full disk: far below a picture,
             // above nothing else the case writes.
             signal(SIGXFSZ, SIG_IGN);
             getrlimit(RLIMIT_FSIZE, &fileSizeBefore);
             rlimit small = fileSizeBefore;
             small.rlim_cur = 1000;
             ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
         },
         [] { setrlimit(RLIMIT_FSIZE, &fileSizeBefore); }, 3,
         "album: the photo was not kept (cannot write the picture); the album is as it was", false, 0},
        {"damaged thumbnail",
         [](const std::string& w) { writeAll(w + "album/photo-000002-thumb.png", "not a picture"); }, nullptr, 3,
         "album: photo 2 has no readable thumbnail; a placeholder shows", true, 2},
        {"missing thumbnail", [](const std::string& w) { unlink((w + "album/photo-000003-thumb.png").c_str()); },
         nullptr, 3, "album: photo 3 has no readable thumbnail; a placeholder shows", true, 3},
        {"damaged record",
         [](const std::string& w) { writeAll(w + "album/album.txt", "salon photo album 1\nnext x\n\x01"); }, nullptr, 3,
         "album: the record was damaged", true, 0},
        {"missing record", [](const std::string& w) { unlink((w + "album/album.txt").c_str()); }, nullptr, 3,
         "album: no record; rebuilt from 3 photos", true, 0},
        {"folder is a file",
         [](const std::string& w) {
             salon_test::removeTree(w + "album/");
             writeAll(w + "album", "someone's file");
         },
         nullptr, 0, "is not a folder; the album shows empty", false, 0},
        {"folder cannot be read",
         [](const std::string& w) {
             salon_test::removeTree(w + "album/");
             ASSERT_EQ(symlink((w + "album").c_str(), (w + "album").c_str()), 0);
         },
         nullptr, 0, "the album shows empty", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh writable folder with three photos.
        writableDir = salon_test::makeTempDir("salon-album");
        Files::instance()->setWritablePath(writableDir);
        keep(3);
        ASSERT_EQ(album->photos().size(), 3u);
        logs.clear();
        c.spoil(writableDir);

        // The album shows what is there; a cell whose thumbnail is spoilt
        // shows the placeholder, every other its own thumbnail.
        AlbumScene* s = openAlbum();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->cells.size(), c.photosShown);
        for (int i = 0; i < int(s->cells.size()); ++i) {
            Texture* t = textureOf(cellPicture(s, i));
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->getPath().find("Album/placeholder.png") != std::string::npos,
                      s->photoNumberOfCell(i) == c.placeholderOf)
                << "cell " << i;
        }
        if (std::string(c.name) == "damaged record") {
            EXPECT_TRUE(Files::instance()->pathExists(dir() + "album.txt.damaged"));
            EXPECT_EQ(readAll(dir() + "album.txt").rfind("salon photo album 1\nnext ", 0), 0u);
        }

        // A new photo comes in.
        const std::string before = albumOnDisk(writableDir);
        int result = -1;
        album->addPhoto(plainPhoto(99), 1, "style=1,colour=none,crown=none,necklace=none",
                        [&result](bool ok) { result = ok; });
        frames(2);
        if (c.mend) c.mend();
        EXPECT_EQ(result, int(c.keepsNewPhoto));
        EXPECT_EQ(album->photos().size(), c.photosShown + c.keepsNewPhoto);
        if (!c.keepsNewPhoto) {
            EXPECT_EQ(logCount("album: the photo was not kept"), 1u);
            EXPECT_EQ(albumOnDisk(writableDir), before);
        }
        EXPECT_EQ(logCount(c.logLine), 1u);

        // Once the trouble has passed, the album goes on taking photos.
        if (c.mend || c.keepsNewPhoto) {
            const size_t n = album->photos().size();
            const int newest = album->newestNumber();
            keep(1);
            EXPECT_EQ(album->photos().size(), n + 1);
            EXPECT_GT(album->newestNumber(), newest);
        }
        unlink((writableDir + "album").c_str());
        salon_test::removeTree(writableDir);
    }
}

TEST_F(Album, ToTheGalleryOnlyThroughTheGrownUpGuard) {
    keep(2);
    GrownUpGuard::setOn(true);
    AlbumScene* s = openAlbum();
    tapNode(s->cells[0]);
    ASSERT_TRUE(s->isPhotoShown());
    const std::string picture = album->picturePath(album->photos().back());
    const std::string call = "AdsHandler.saveScreenshotToGallery(\"" + picture + "\")";
    mark();
    tapNode(s->exportButton);
    seconds(1.6f);
    GrownUpGuard* guard = GrownUpGuard::current();
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(callCount(call), 0u);
    Platform::backKey();  // cancelled: nothing sent
    seconds(2);
    EXPECT_EQ(GrownUpGuard::current(), nullptr);
    EXPECT_EQ(callCount(call), 0u);
    EXPECT_TRUE(s->isPhotoShown());

    tapNode(s->exportButton);
    seconds(1.6f);
    guard = GrownUpGuard::current();
    ASSERT_NE(guard, nullptr);
    VeltoParentalGateX* gate = guard->gate;
    if (gate->answer != 0)
        for (char d : std::to_string(gate->answer))
            gate->numericBtnCallback(gate->keypadItems->at<MenuItem>(size_t(d - '0')));
    gate->doneBtnCallback();
    frames(2);
    EXPECT_EQ(callCount(call), 1u);
    EXPECT_EQ(logCount("album: photo 2 sent to the gallery"), 1u);
    // The desktop's gallery: a copy under the writable folder.
    EXPECT_EQ(readAll(writableDir + "Pictures/photo-000002.png"), readAll(picture));
    EXPECT_FALSE(readAll(picture).empty());
}

TEST_F(Album, AMissingPictureShowsAPlaceholderBigAndCannotBeSent) {
    keep(2);
    unlink(album->picturePath(album->photos().back()).c_str());
    AlbumScene* s = openAlbum();
    tapNode(s->cells[0]);
    ASSERT_TRUE(s->isPhotoShown());
    EXPECT_NE(textureOf(s->bigPicture)->getPath().find("Album/placeholder.png"), std::string::npos);
    EXPECT_FALSE(s->exportButton->isVisible());
    EXPECT_EQ(logCount("album: photo 2 has no readable picture; a placeholder shows"), 1u);
    tapNode(s->closeButton);
    tapNode(s->cells[1]);
    EXPECT_EQ(textureOf(s->bigPicture)->pixels()[0], uint8_t(10));
    EXPECT_TRUE(s->exportButton->isVisible());
}

}  // namespace
