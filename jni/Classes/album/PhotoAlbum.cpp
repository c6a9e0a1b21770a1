/*
 * Keeps the salon photos as numbered PNG files with thumbnails, plus a text record that lists them
 * oldest first. A photo is drawn offscreen, whole or in shares, and its pixels go to addPhoto,
 * which queues them. startNext prepares one job, a background task writes the files, and the
 * completion function takes the new list into photos_. Reading goes through loadIfStale, which
 * reloads when the writable path has changed. reload trusts a record that parses completely and
 * otherwise rebuilds the list from the files in the folder.
 */
#include "album/PhotoAlbum.h"
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include "GameConfig.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "catalogue/BaseItem.h"
#include "catalogue/Crown.h"
#include "catalogue/Hair.h"
#include "catalogue/HairColor.h"
#include "catalogue/Necklace.h"
#include "salon/PrincessLook.h"

using namespace eng;

namespace {

bool& settingOn() {
    // Held in memory alone: it starts from the build's configuration, and a change by setEnabled
    // lasts until the process ends.
    static bool on = config::PHOTO_ALBUM;
    return on;
}

constexpr const char* kHeader = "salon photo album 1";
constexpr const char* kSeenKey = "PhotoAlbumSeen";
// The largest number six digits can hold; numberOfFile and parseRecord both insist on exactly six.
constexpr int kMaxNumber = 999999;
// A record of a full album is about 7 KB; anything far larger is not one.
constexpr size_t kMaxRecordBytes = size_t{64} * 1024;

// numbered(7, "-thumb.png") gives photo-000007-thumb.png. The zero padding keeps the length fixed,
// which numberOfFile relies on.
std::string numbered(int n, const char* tail) {
    char name[48];
    std::snprintf(name, sizeof name, "photo-%06d%s", n, tail);
    return name;
}

// The number of a picture or a thumbnail of the album (photo-, six
// digits, then .png or -thumb.png); 0 for any other name.
int numberOfFile(const std::string& name, bool* thumbnail) {
    // 16 is the length of the shortest valid name: 6 for the prefix, 6 digits and 4 for .png.
    // Number 0 cannot be told from a foreign name, which suits the numbering, as it starts at 1.
    if (name.size() < 16 || name.compare(0, 6, "photo-") != 0) return 0;
    for (int i = 6; i < 12; ++i)
        if (name[i] < '0' || name[i] > '9') return 0;
    const std::string tail = name.substr(12);
    if (tail != ".png" && tail != "-thumb.png") return 0;
    *thumbnail = tail != ".png";
    return std::stoi(name.substr(6, 6));
}

std::string utcDate(long long seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // A time that cannot be converted becomes the epoch, which still has the shape isDate
    // requires, so the record stays readable.
    if (!gmtime_r(&t, &tm)) return "1970-01-01T00:00:00Z";
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return out;
}

bool isDate(const std::string& d) {
    // Each d stands for a digit and the rest must match exactly. Only the shape is checked: month
    // 13 would pass.
    static const char* shape = "dddd-dd-ddTdd:dd:ddZ";
    if (d.size() != 20) return false;
    for (size_t i = 0; i < d.size(); ++i) {
        if (shape[i] == 'd' ? (d[i] < '0' || d[i] > '9') : d[i] != shape[i]) return false;
    }
    return true;
}

bool isLook(const std::string& look) {
    // Spaces are refused above all, because parseRecord splits a line at them. An empty look is
    // refused as well; the record writes it as a dash.
    if (look.empty() || look.size() > 80) return false;
    for (char c : look)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '=' || c == ',')) return false;
    return true;
}

std::string recordText(const std::vector<PhotoAlbum::Photo>& photos, int next) {
    // A line reads like "000007 2020-01-02T03:04:05Z 2 style=4,colour=none". The format is shared
    // with parseRecord, so the two must change together, and old records then need their header
    // kept readable.
    std::string out = std::string(kHeader) + "\nnext " + std::to_string(next) + "\n";
    for (const auto& p : photos) {
        char num[16];
        std::snprintf(num, sizeof num, "%06d", p.number);
        out += std::string(num) + " " + p.date + " " + std::to_string(p.princess) + " " +
               (p.look.empty() ? "-" : p.look) + "\n";
    }
    return out;
}

// The record's photos, oldest first, and its next number; false for
// anything that is not exactly what recordText writes.
bool parseRecord(const std::vector<unsigned char>& bytes, std::vector<PhotoAlbum::Photo>& out, int& next) {
    out.clear();
    if (bytes.size() > kMaxRecordBytes) return false;
    std::string text(bytes.begin(), bytes.end());
    // Each line written ends in a newline, so a record cut off in the middle of a line is refused
    // here.
    if (text.find('\0') != std::string::npos || text.empty() || text.back() != '\n') return false;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    if (!std::getline(in, line) || line.compare(0, 5, "next ") != 0) return false;
    char* end = nullptr;
    long n = std::strtol(line.c_str() + 5, &end, 10);
    // next may be one past the largest number: that is the state after photo 999999, when addPhoto
    // refuses more.
    if (*end || n < 1 || n > kMaxNumber + 1 || line.size() == 5) return false;
    next = int(n);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string number, date, princess, look, extra;
        // Exactly four fields: a missing one fails the first test, a fifth the second.
        if (!(fields >> number >> date >> princess >> look) || (fields >> extra)) return false;
        if (number.size() != 6 || number.find_first_not_of("0123456789") != std::string::npos) return false;
        PhotoAlbum::Photo p;
        p.number = std::stoi(number);
        if (p.number < 1 || p.number >= next || (!out.empty() && p.number <= out.back().number)) return false;
        if (!isDate(date)) return false;
        p.date = date;
        if (princess.size() != 1 || princess[0] < '0' || princess[0] > '3') return false;
        p.princess = princess[0] - '0';
        if (look != "-" && !isLook(look)) return false;
        p.look = look == "-" ? "" : look;
        out.push_back(std::move(p));
    }
    // On any failure out may hold the photos read so far, so the caller has to discard it, as
    // reload does.
    return out.size() <= size_t(PhotoAlbum::kMaxPhotos);
}

// A quarter of the size in each direction, each pixel the mean of its 4 x 4.
std::vector<uint8_t> thumbnailOf(const std::vector<uint8_t>& px) {
    constexpr int W = PhotoAlbum::kPhotoWidth, k = W / PhotoAlbum::kThumbWidth;
    constexpr int TW = PhotoAlbum::kThumbWidth, TH = PhotoAlbum::kThumbHeight;
    std::vector<uint8_t> out(size_t(TW) * TH * 4);
    for (int y = 0; y < TH; ++y)
        for (int x = 0; x < TW; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < k; ++dy) {
                // Start of this block's row in the full picture: y * k + dy rows down and x * k
                // pixels in, at four bytes a pixel.
                const uint8_t* row = &px[(size_t(y * k + dy) * W + size_t(x * k)) * 4];
                // Walks the bytes of k pixels; the low two bits of dx pick the channel, so each
                // sum collects one of red, green, blue and alpha.
                for (int dx = 0; dx < k * 4; ++dx) sum[dx & 3] += row[dx];
            }
            // Adding half the divisor rounds to nearest: with k = 4, a sum of 1000 gives (1000 +
            // 8) / 16 = 63, where plain division would give 62.
            for (int c = 0; c < 4; ++c) out[(size_t(y) * TW + x) * 4 + c] = uint8_t((sum[c] + k * k / 2) / (k * k));
        }
    return out;
}

bool savePng(int w, int h, const std::vector<uint8_t>& px, const std::string& path) {
    Image img;  // on the worker: never autoreleased
    return img.initWithRGBA(w, h, px.data()) && img.saveToFile(path, true);
}

}  // namespace

PhotoAlbum* PhotoAlbum::sharedPhotoAlbum() {
    static PhotoAlbum* album = new PhotoAlbum();
    return album;
}

bool PhotoAlbum::isEnabled() { return settingOn(); }
void PhotoAlbum::setEnabled(bool on) { settingOn() = on; }

std::string PhotoAlbum::folder() const { return Files::instance()->getWritablePath() + kFolderName + "/"; }
std::string PhotoAlbum::picturePath(const Photo& p) const { return folder() + numbered(p.number, ".png"); }
std::string PhotoAlbum::thumbnailPath(const Photo& p) const { return folder() + numbered(p.number, "-thumb.png"); }

// The reference is to the live list, which a reload or a finished addPhoto replaces; copy what has
// to last.
const std::vector<PhotoAlbum::Photo>& PhotoAlbum::photos() {
    loadIfStale();
    return photos_;
}

bool PhotoAlbum::isUsable() {
    loadIfStale();
    return usable_;
}

int PhotoAlbum::newestNumber() {
    loadIfStale();
    return photos_.empty() ? 0 : photos_.back().number;
}

// Numbers rise with each photo kept, so comparing the newest with the last one seen is enough. A
// missing setting counts as 0, so a first photo is unseen.
bool PhotoAlbum::hasUnseenPhoto() { return newestNumber() > SettingsStore::instance()->getInteger(kSeenKey, 0); }

void PhotoAlbum::markSeen() {
    const int newest = newestNumber();
    // Compares for difference, not for greater, so the mark also goes down. If 12 was seen and the
    // album is now empty, 0 is stored and a new photo 1 counts as unseen.
    if (newest != SettingsStore::instance()->getInteger(kSeenKey, 0))
        SettingsStore::instance()->setInteger(kSeenKey, newest);
}

void PhotoAlbum::loadIfStale() {
    if (loadedVersion_ != Files::instance()->writablePathVersion()) reload();
}

void PhotoAlbum::reload() {
    Files* files = Files::instance();
    loadedVersion_ = files->writablePathVersion();
    // Starts from an empty, unusable album, so that each early return below leaves a consistent
    // state.
    photos_.clear();
    next_ = 1;
    usable_ = false;
    const std::string dir = folder();
    // The folder's path without its closing slash, for the calls that take the directory itself.
    const std::string bare = dir.substr(0, dir.size() - 1);
    std::vector<Files::Entry> entries;
    if (!files->listDirectory(bare, entries)) {
        if (!files->pathExists(bare)) {
            // No folder yet is a normal empty album: it accepts photos, and the background task
            // creates the folder.
            usable_ = true;  // made with the first photo
            return;
        }
        if (files->isDirectory(bare))
            log("album: cannot read the album folder %s; the album shows empty", bare.c_str());
        else log("album: %s is not a folder; the album shows empty and no photo is kept", bare.c_str());
        return;
    }
    usable_ = true;

    // What the folder holds, by number: the picture, the thumbnail, the
    // picture's date.
    struct OnDisk {
        bool picture = false, thumbnail = false;
        long long modified = 0;
    };
    std::map<int, OnDisk> present;
    bool haveRecord = false;
    for (const auto& e : entries) {
        if (e.isDirectory) continue;
        if (e.name == kRecordName) {
            haveRecord = true;
            continue;
        }
        bool thumb = false;
        if (int n = numberOfFile(e.name, &thumb)) {
            auto& f = present[n];
            (thumb ? f.thumbnail : f.picture) = true;
            // The picture's date wins in whichever order the two files are listed; the thumbnail's
            // is a stand-by for when no picture has given one.
            if (!thumb || !f.modified) f.modified = e.modifiedSeconds;
        }
    }
    // The map is sorted by number, so its last key is the highest. It counts files the record does
    // not name, too.
    const int highest = present.empty() ? 0 : present.rbegin()->first;

    bool intact = false;
    if (haveRecord) {
        bool ok = false;
        std::vector<unsigned char> bytes = files->getFileData(dir + kRecordName, &ok);
        // Assigned only after the whole record has parsed; a failed parse leaves leftovers in
        // photos_, which the rebuild below clears.
        intact = ok && parseRecord(bytes, photos_, next_);
    }
    if (intact) {
        // Files the record does not name are what an add or a trim left
        // when it was cut off before or after the record was replaced.
        size_t removed = 0;
        for (const auto& [n, f] : present) {
            // The init-capture n = n is needed because a lambda in C++17 cannot capture a
            // structured binding directly.
            bool named = std::any_of(photos_.begin(), photos_.end(), [n = n](const Photo& p) { return p.number == n; });
            if (named) continue;
            // Each line adds 1 only if the file was there and its removal succeeded, so the log
            // counts files, not photos.
            removed += f.picture && files->removeFile(dir + numbered(n, ".png"));
            removed += f.thumbnail && files->removeFile(dir + numbered(n, "-thumb.png"));
        }
        if (removed) log("album: removed %zu files no photo of the album owns", removed);
        // If the record says next 8 but a file numbered 9 was found, numbering goes on at 10.
        next_ = std::max(next_, highest + 1);
        return;
    }
    if (!haveRecord && present.empty()) return;

    // Rebuilt from the pictures present: the look is not known any more,
    // the date is the picture's.
    photos_.clear();
    // Going through the map gives ascending numbers, the order parseRecord demands when this
    // rebuilt record is read back.
    for (const auto& [n, f] : present) {
        Photo p;
        p.number = n;
        p.date = utcDate(f.modified);
        photos_.push_back(p);
    }
    // Drops from the front, so the newest kMaxPhotos stay.
    if (photos_.size() > size_t(kMaxPhotos)) photos_.erase(photos_.begin(), photos_.end() - kMaxPhotos);
    next_ = highest + 1;
    if (haveRecord) {
        const std::string aside = dir + kRecordName + ".damaged";
        // The new name is no photo name, so later loads ignore it. rename replaces an existing
        // file here, so only the latest damaged record is kept.
        std::rename((dir + kRecordName).c_str(), aside.c_str());
        log("album: the record was damaged (kept as %s); rebuilt from %zu photos", aside.c_str(), photos_.size());
    } else {
        log("album: no record; rebuilt from %zu photos", photos_.size());
    }
    const std::string text = recordText(photos_, next_);
    if (!files->writeFile(dir + kRecordName, text.data(), text.size()))
        log("album: the rebuilt record could not be written; it is rebuilt again next time");
}

// Builds text such as style=4,colour=none,crown=2,necklace=none. A part without a number reads
// none; without a player the whole text is empty and the record gets a dash.
std::string PhotoAlbum::currentLook() {
    Player* p = GameManager::sharedGameManager()->player;
    auto part = [](const char* name, const BaseItem* item) {
        std::string n = PrincessLook::numberOf(item);
        return std::string(name) + "=" + (n.empty() ? "none" : n);
    };
    if (!p) return "";
    return part("style", p->hairStyle) + "," + part("colour", p->hairColor) + "," + part("crown", p->crown) + "," +
           part("necklace", p->necklace);
}

namespace {
// The transform that puts the world rectangle `area` onto the photo.
AffineTransform photoTransform(Node* root, const Rect& area) {
    AffineTransform view;
    // Scales the area to the photo's size, then shifts it: the area's left edge lands at 0 and its
    // right edge at kPhotoWidth, and the same holds for the height.
    view.a = PhotoAlbum::kPhotoWidth / area.size.width;
    view.d = PhotoAlbum::kPhotoHeight / area.size.height;
    view.tx = -area.minX() * view.a;
    view.ty = -area.minY() * view.d;
    // Only the parent's transform goes in, since visit adds the root's own; using the root's here
    // would apply it twice.
    const AffineTransform parentToWorld =
        root->getParent() ? root->getParent()->nodeToWorldTransform() : AffineTransform::identity();
    return view.concat(parentToWorld);
}

// Passes on the draws of one share of a drawing, and every clip, so that a
// drawing split into shares lands exactly as it would whole: each picture
// is drawn whole, in its turn, in one of them. Draws go to share
// floor(shares x the area drawn before them / the whole area), so that the
// shares cost about the same. Without `to` it only sums the areas.
class ShareOfDrawing : public Renderer {
public:
    ShareOfDrawing(Renderer* to, int share, int shares, double wholeArea)
        : to_(to), share_(share), shares_(shares), whole_(wholeArea) {}
    double area() const { return area_; }

    // Frame calls do nothing, because the image being drawn into is managed by whoever started the
    // drawing; only clips and draws are passed on.
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    bool saveFrame(const std::string&) override { return false; }
    void resetGraphicsState() override {}
    void pushClip(const Rect& r) override {
        // Clips go to every share, whatever draws fall into it, so the pushes and pops stay
        // paired.
        if (to_) to_->pushClip(r);
    }
    void popClip() override {
        if (to_) to_->popClip();
    }
    void drawTriangles(Texture* texture, const Vertex* v, int count, Blend blend) override {
        // When only summing, to_ is null and mine returns false, so the pointer is not used.
        if (mine(v, count)) to_->drawTriangles(texture, v, count, blend);
    }
    void drawQuad(Texture* texture, const Vertex v[4], Blend blend) override {
        if (mine(v, 4)) to_->drawQuad(texture, v, blend);
    }

private:
    // Counts the draw's area (its bounds within the photo) and tells
    // whether it belongs to this share.
    bool mine(const Vertex* v, int count) {
        if (count <= 0) return false;
        float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
        for (int i = 1; i < count; ++i) {
            x0 = std::min(x0, v[i].x);
            x1 = std::max(x1, v[i].x);
            y0 = std::min(y0, v[i].y);
            y1 = std::max(y1, v[i].y);
        }
        // Clamped to the photo, so a draw wholly outside it adds no area. It is still given to a
        // share and passed on.
        const double w =
            std::clamp(x1, 0.0f, float(PhotoAlbum::kPhotoWidth)) - std::clamp(x0, 0.0f, float(PhotoAlbum::kPhotoWidth));
        const double h = std::clamp(y1, 0.0f, float(PhotoAlbum::kPhotoHeight)) -
                         std::clamp(y0, 0.0f, float(PhotoAlbum::kPhotoHeight));
        const double before = area_;
        // One draw with broken coordinates would otherwise turn the running sum, and every later
        // share, into NaN.
        if (std::isfinite(w * h)) area_ += w * h;
        if (!to_) return false;
        // With 4 shares and a whole of 1000, a draw that begins after 500 goes to share 2. One
        // that begins at 1000 would compute 4 and is held to 3. If the whole is 0, everything goes
        // to share 0.
        const int share = whole_ > 0 ? std::min(shares_ - 1, int(shares_ * before / whole_)) : 0;
        return share == share_;
    }
    Renderer* to_;
    int share_, shares_;
    double whole_, area_ = 0;
};
}  // namespace

bool PhotoAlbum::drawPhoto(Node* root, const Rect& area, std::vector<uint8_t>& rgba) {
    rgba.clear();
    Renderer* r = Director::instance()->getRenderer();
    std::unique_ptr<OffscreenImage> image = startPhoto();
    // startPhoto returns null without a renderer, and the chain stops there, so r is not used when
    // it is null. One share of one is the whole drawing.
    return image && drawPhotoPart(root, area, *image, 0, 1) && r->readImage(*image, rgba);
}

std::unique_ptr<OffscreenImage> PhotoAlbum::startPhoto() {
    Renderer* r = Director::instance()->getRenderer();
    // The image starts opaque white, so whatever the tree does not cover comes out white.
    return r ? r->createImage(kPhotoWidth, kPhotoHeight, Color4B(255, 255, 255, 255)) : nullptr;
}

bool PhotoAlbum::drawPhotoPart(Node* root, const Rect& area, OffscreenImage& image, int part, int parts) {
    Renderer* r = Director::instance()->getRenderer();
    // Written as "not greater than zero" so that a NaN size is refused as well as zero or negative
    // ones, before photoTransform divides by it.
    if (!root || !r || !(area.size.width > 0) || !(area.size.height > 0) || parts < 1 || part < 0 || part >= parts)
        return false;
    const AffineTransform toImage = photoTransform(root, area);
    // The whole area first (a walk through the tree that draws nothing).
    ShareOfDrawing sum(nullptr, 0, 1, 0);
    // Measured afresh on each call, in the same order as the drawing below. The tree and the area
    // must therefore stay the same from part 0 to the last, or a picture could land in two shares
    // or in none.
    root->visit(sum, toImage, 255);
    const double whole = sum.area();
    return r->drawIntoImage(image, Rect(0, 0, float(kPhotoWidth), float(kPhotoHeight)),
                            [root, &toImage, part, parts, whole](Renderer& out) {
                                ShareOfDrawing share(&out, part, parts, whole);
                                root->visit(share, toImage, 255);
                            });
}

// Takes the pixels by value so they can be moved through to the background task without another
// copy. A refused photo gets done(false) before this call returns; an accepted one hears after its
// files are written or have failed.
void PhotoAlbum::addPhoto(std::vector<uint8_t> rgba, int princess, const std::string& look,
                          std::function<void(bool)> done) {
    loadIfStale();
    const char* refusal = nullptr;
    if (!usable_) refusal = "the album folder cannot be used";
    else if (rgba.size() != size_t(kPhotoWidth) * kPhotoHeight * 4) refusal = "the picture has the wrong size";
    else if (next_ > kMaxNumber) refusal = "the album has run out of numbers";
    if (refusal) {
        log("album: the photo was not kept (%s); the album is as it was", refusal);
        if (done) done(false);
        return;
    }
    queue_.push_back({std::move(rgba), princess, look, std::move(done)});
    // A job stays at the front of the queue until its completion runs, so a size of 1 means that
    // no other photo is being written.
    if (queue_.size() == 1) startNext();
}

// One photo at a time, so that each one's record is built on the last.
void PhotoAlbum::startNext() {
    Pending& job = queue_.front();
    Photo photo;
    photo.number = next_;
    photo.date = utcDate(Clock::now().sec);
    // Anything outside 1 to 3 becomes 0, since parseRecord would call the whole record damaged
    // over a value above 3.
    photo.princess = job.princess >= 1 && job.princess <= 3 ? job.princess : 0;
    // A look the record could not hold is left out and the photo is kept all the same.
    photo.look = isLook(job.look) ? job.look : "";

    struct Work {
        std::vector<uint8_t> rgba;
        std::string dir, picture, thumbnail, record;
        std::vector<std::string> dropped;
        std::string error;
    };
    auto work = std::make_shared<Work>();
    work->rgba = std::move(job.rgba);
    work->dir = folder();
    work->picture = picturePath(photo);
    work->thumbnail = thumbnailPath(photo);
    // Works on a copy, so photos_ keeps matching the old record until the new one has been
    // written.
    auto after = std::make_shared<std::vector<Photo>>(photos_);
    after->push_back(photo);
    // Over the limit, the oldest photo leaves the list and both its files are noted, to be removed
    // once the record no longer names them.
    while (after->size() > size_t(kMaxPhotos)) {
        work->dropped.push_back(picturePath(after->front()));
        work->dropped.push_back(thumbnailPath(after->front()));
        after->erase(after->begin());
    }
    work->record = recordText(*after, photo.number + 1);

    // The first function works in the background and touches only work and the files; photos_,
    // next_ and queue_ are left to the second. The order of writing is the safeguard: picture and
    // thumbnail before the record that names them, dropped files after it. An interruption then
    // leaves files without an entry, not entries without files.
    BackgroundTasks::instance()->post(
        [work] {
            Files* files = Files::instance();
            const std::string record = work->dir + kRecordName;
            if (!files->createDirectory(work->dir.substr(0, work->dir.size() - 1))) {
                work->error = "cannot make the album folder";
            } else if (!savePng(kPhotoWidth, kPhotoHeight, work->rgba, work->picture)) {
                work->error = "cannot write the picture";
            } else if (!savePng(kThumbWidth, kThumbHeight, thumbnailOf(work->rgba), work->thumbnail)) {
                work->error = "cannot write the thumbnail";
            } else if (!files->writeFile(record, work->record.data(), work->record.size())) {
                work->error = "cannot write the record";
            }
            if (!work->error.empty()) {
                // Not in the record, so not in the album: nothing to keep.
                files->removeFile(work->picture);
                files->removeFile(work->thumbnail);
                return;
            }
            for (const auto& path : work->dropped) files->removeFile(path);
        },
        [this, work, after, photo] {
            const bool ok = work->error.empty();
            if (ok) {
                photos_ = *after;
                // Moved on only after success, so after a failure the next photo takes the same
                // number.
                next_ = photo.number + 1;
                log("album: photo %d kept (%zu in the album)", photo.number, photos_.size());
            } else {
                log("album: the photo was not kept (%s); the album is as it was", work->error.c_str());
            }
            // Taken out before the erase, which destroys the job that holds it.
            std::function<void(bool)> done = std::move(queue_.front().done);
            queue_.erase(queue_.begin());
            if (done) done(ok);
            if (!queue_.empty()) startNext();
        });
}
