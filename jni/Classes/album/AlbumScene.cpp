/*
 * Builds the album screen from the photo list and switches it between a scrolling grid and one big
 * photo. Opening it rereads the album from storage, marks its photos as seen and creates a card
 * for each photo, without its thumbnail. The per-frame update then loads and drops thumbnails as
 * the grid scrolls. A cell's index ties everything together: it is the menu item's tag and the
 * position in both cells and cellData_, and shownIndex holds it while a photo is big. That index
 * also decides what the close button, the back key and the export button do.
 */
#include "album/AlbumScene.h"
#include <algorithm>
#include "album/PhotoAlbum.h"
#include "bridges/GoogleAnalyticsX.h"
#include "bridges/ScreenshotX.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "gate/GrownUpGuard.h"

using namespace eng;

namespace {

// In design-screen points (768 x 1024), inside the middle 576 that every
// phone shows.
constexpr float kPitchX = 176, kPitchY = 228;
constexpr float kHeaderY = 0.92f;  // of the height: close button, album sign, export
constexpr float kGridBottom = 0.04f, kGridTop = 0.85f;
constexpr float kButtonDX = 236;  // close and export, either side of the middle

// A picture from the album folder as a texture, if it decodes to the size
// expected of it; null for a missing, damaged or foreign file.
Texture* albumTexture(const std::string& path, int w, int h) {
    // The size check matters as much as the decoding: callers place the sprite unscaled, so a
    // picture of another size would not fit its card or the screen.
    Files* files = Files::instance();
    if (!files->isFileExist(path)) return nullptr;
    Image image;
    if (!image.initWithImageFile(path) || image.getWidth() != w || image.getHeight() != h) return nullptr;
    return Texture::createWithImage(&image, Director::instance()->getContentScaleFactor());
}

}  // namespace

Scene* AlbumScene::scene() { return sceneWith<AlbumScene>(); }

AlbumScene* AlbumScene::create() { return createWith<AlbumScene>(); }

// Needs the background to be set. A background 1536 wide gives 2, so a pitch of 176 design points
// becomes 352.
float AlbumScene::unit() const { return background->getContentSize().width / 768.0f; }

bool AlbumScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Album Screen");
    setBackground("MainMenu/bg.png");
    // Everything below is placed from this size, so setBackground has to come first.
    backgroundSize = background->getContentSize();
    const float W = backgroundSize.width, H = backgroundSize.height, u = unit();

    Sprite* sign = Sprite::create("MainMenu/button_album.png");
    sign->setPosition(0.5f * W, kHeaderY * H);
    background->addChild(sign, 2);

    closeButton = ImageItem::create("Album/close.png", "Album/close.png", bind(this, &AlbumScene::closeButtonCallback));
    closeButton->setPosition(0.5f * W - kButtonDX * u, kHeaderY * H);
    exportButton =
        ImageItem::create("Album/gallery.png", "Album/gallery.png", bind(this, &AlbumScene::exportButtonCallback));
    exportButton->setPosition(0.5f * W + kButtonDX * u, kHeaderY * H);
    // Hidden and disabled until showPhoto finds a readable picture; closePhoto puts it back to
    // this state.
    exportButton->setVisible(false);
    exportButton->setEnabled(false);
    exportButton->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.6f, 1.08f), ScaleTo::create(0.6f, 1.0f)})));
    bigMenu_ = Menu::create({closeButton, exportButton});
    bigMenu_->setPosition(0, 0);
    background->addChild(bigMenu_, 10);

    PhotoAlbum* album = PhotoAlbum::sharedPhotoAlbum();
    // The order counts: reload refreshes the list, markSeen stores the newest number in it, and
    // buildGrid makes its cells from it.
    album->reload();
    album->markSeen();
    buildGrid();
    scheduleUpdate();
    return true;
}

void AlbumScene::buildGrid() {
    const float W = backgroundSize.width, H = backgroundSize.height, u = unit();
    const std::vector<PhotoAlbum::Photo>& photos = PhotoAlbum::sharedPhotoAlbum()->photos();
    const Size view(kColumns * kPitchX * u, (kGridTop - kGridBottom) * H);
    grid = ScrollView::create(view);
    grid->setDirection(ScrollDirection::Vertical);
    grid->setPosition(0.5f * W - view.width / 2, kGridBottom * H);
    background->addChild(grid, 5);

    if (photos.empty()) {
        // Nothing yet: the camera that fills it, gently breathing.
        emptyHint = Sprite::create("EndScene/menu_icon_gallery.png");
        emptyHint->setPosition(0.5f * W, 0.5f * H);
        emptyHint->setScale(1.6f);
        emptyHint->runAction(
            RepeatForever::create(Sequence::create({ScaleTo::create(0.8f, 1.75f), ScaleTo::create(0.8f, 1.6f)})));
        background->addChild(emptyHint, 5);
    }

    // Rounds up to whole rows: 7 photos in 3 columns give (7 + 2) / 3 = 3. The content is at least
    // as tall as the view, so a short album still starts at the top edge.
    const int rows = int((photos.size() + kColumns - 1) / kColumns);
    const float contentHeight = std::max(view.height, rows * kPitchY * u);
    grid->setContentSize(Size(view.width, contentHeight));
    cellMenu = Menu::create();
    for (size_t i = 0; i < photos.size(); ++i) {
        // The album lists oldest first and the grid newest first: with 7 photos, cell 0 takes
        // photos[6] and cell 6 takes photos[0].
        const PhotoAlbum::Photo& p = photos[photos.size() - 1 - i];
        Sprite* card = Sprite::create("Album/cell.png");
        MenuItem* item = SpriteItem::create(card, nullptr, bind(this, &AlbumScene::cellCallback));
        item->setTag(int(i));
        const int col = int(i) % kColumns, row = int(i) / kColumns;
        // Heights count up from the bottom, so rows are measured down from the content's top. At
        // unit 1, cell 4 is column 1, row 1: x = 1.5 x 176 = 264, y = contentHeight - 342.
        item->setPosition((col + 0.5f) * kPitchX * u, contentHeight - (row + 0.5f) * kPitchY * u);
        cellMenu->addChild(item);
        cells.push_back(item);
        // Number and paths are copied, so the cells do not point into the album's list, which a
        // later reload or added photo replaces.
        cellData_.push_back({p.number, PhotoAlbum::sharedPhotoAlbum()->thumbnailPath(p),
                             PhotoAlbum::sharedPhotoAlbum()->picturePath(p)});
    }
    cellMenu->setPosition(0, 0);
    grid->addChild(cellMenu);
    // Row 0 lies at the top of the content, so the grid opens at its minimum offset to show the
    // newest photos first.
    grid->setContentOffset(grid->minContainerOffset());
}

int AlbumScene::photoNumberOfCell(int index) const {
    return index >= 0 && size_t(index) < cellData_.size() ? cellData_[size_t(index)].number : 0;
}

int AlbumScene::loadedThumbnails() const {
    int n = 0;
    for (const Cell& c : cellData_) n += c.shown != nullptr;
    return n;
}

void AlbumScene::update(float) { updateThumbnails(kLoadsPerFrame); }

// Cells within a row of the view keep their thumbnails; the rest let go.
void AlbumScene::updateThumbnails(int budget) {
    if (!grid || cells.empty()) return;
    const Rect view = grid->viewRectInWorld();
    // One row's height turned into world units by the grid's vertical scale, because the cell
    // centres below are compared in world space.
    const float margin = kPitchY * unit() * grid->nodeToWorldTransform().d;
    const float low = view.minY() - margin, high = view.maxY() + margin;
    for (size_t i = 0; i < cells.size(); ++i) {
        const float y = cells[i]->convertToWorldSpace(Vec2(0, cells[i]->getContentSize().height / 2)).y;
        const bool wanted = y >= low && y <= high;
        Cell& c = cellData_[i];
        // Loading uses up the budget and letting go does not. With 12 cells wanted and 3 loads a
        // frame, the view fills in 4 frames, newest first.
        if (wanted && !c.shown && budget > 0) {
            loadThumbnail(i);
            --budget;
        } else if (!wanted && c.shown) {
            c.shown->removeFromParent();
            c.shown = nullptr;
        }
    }
}

// Expects an index valid in both cells and cellData_, and a cell with nothing shown;
// updateThumbnails checks both.
void AlbumScene::loadThumbnail(size_t i) {
    Cell& c = cellData_[i];
    Sprite* s = nullptr;
    if (Texture* t = albumTexture(c.thumbnail, PhotoAlbum::kThumbWidth, PhotoAlbum::kThumbHeight)) {
        s = Sprite::createWithTexture(t);
    } else {
        // The placeholder counts as shown too, so an unreadable file is not decoded again each
        // frame. It is tried again after scrolling away and back, but logged once.
        if (!c.reported) log("album: photo %d has no readable thumbnail; a placeholder shows", c.number);
        c.reported = true;
        s = Sprite::create("Album/placeholder.png");
    }
    const Size card = cells[i]->getContentSize();
    s->setPosition(card.width / 2, card.height / 2 + 4 * unit());
    cells[i]->addChild(s, 1);
    c.shown = s;
}

void AlbumScene::cellCallback(Object* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    // The tap is ignored while a photo is big, so showPhoto never starts over an earlier
    // bigPicture from here.
    if (!item || isPhotoShown()) return;
    SoundManager::sharedSoundManager()->playButtonClick();
    showPhoto(item->getTag());
}

void AlbumScene::showPhoto(int index) {
    if (index < 0 || size_t(index) >= cellData_.size()) return;
    const Cell& c = cellData_[size_t(index)];
    // From here isPhotoShown is true. The grid is hidden, its scrolling stopped and its menu
    // disabled as a set, and closePhoto undoes all three.
    shownIndex = index;
    grid->setVisible(false);
    grid->setTouchEnabled(false);
    cellMenu->setEnabled(false);
    const float W = backgroundSize.width, H = backgroundSize.height;
    Texture* t = albumTexture(c.picture, PhotoAlbum::kPhotoWidth, PhotoAlbum::kPhotoHeight);
    if (t) {
        bigPicture = Sprite::createWithTexture(t);
    } else {
        // The big view still opens with the enlarged placeholder, so the tap has a visible result,
        // but export stays off.
        log("album: photo %d has no readable picture; a placeholder shows", c.number);
        bigPicture = Sprite::create("Album/placeholder.png");
        bigPicture->setScale(3.0f);
    }
    bigPicture->setPosition(0.5f * W, 0.45f * H);
    background->addChild(bigPicture, 6);
    // Only a picture that is there can go to the gallery.
    exportButton->setVisible(t != nullptr);
    exportButton->setEnabled(t != nullptr);
}

void AlbumScene::closePhoto() {
    if (!isPhotoShown()) return;
    // Resetting the index is what makes the next close or back press leave the album rather than
    // close a photo.
    shownIndex = -1;
    if (bigPicture) bigPicture->removeFromParent();
    bigPicture = nullptr;
    exportButton->setVisible(false);
    exportButton->setEnabled(false);
    grid->setVisible(true);
    grid->setTouchEnabled(true);
    cellMenu->setEnabled(true);
}

void AlbumScene::closeButtonCallback(Object*) {
    SoundManager::sharedSoundManager()->playButtonClick();
    if (isPhotoShown()) closePhoto();
    else SceneTable::goBack(SceneId::Album);
}

void AlbumScene::keyBackClicked() {
    if (isPhotoShown()) closePhoto();
    else SceneTable::goBack(SceneId::Album);
}

void AlbumScene::exportButtonCallback(Object*) {
    if (!isPhotoShown()) return;
    SoundManager::sharedSoundManager()->playButtonClick();
    // Counted before the gate, so the event covers taps whose gate is then cancelled.
    GoogleAnalyticsX::GA_sendEvent("UI Navigation", "Button Clicked", "Album Gallery Clicks");
    const Cell& c = cellData_[size_t(shownIndex)];
    // The lambda takes its own path and number and no pointer to the scene, so it does not need
    // the cell or shownIndex when it runs.
    const std::string path = c.picture;
    const int number = c.number;
    GrownUpGuard::run([path, number] {
        log("album: photo %d sent to the gallery", number);
        ScreenshotX::saveScreenshotToGallery(path.c_str(), PhotoAlbum::kPhotoWidth, PhotoAlbum::kPhotoHeight);
    });
}
