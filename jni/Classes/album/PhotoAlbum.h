// The photo album in the writable folder: every finished look the end
// scene's camera takes, as a picture, a thumbnail and a line of the album's
// record (date, princess, look). Pictures are encoded and written on the
// background worker, one photo at a time; the record is replaced last, so a
// photo is in the album exactly when the record names it, and a crash or a
// full disk part way through leaves the album as it was. A damaged or
// missing record is rebuilt from the pictures present; an album folder that
// is not a folder, or cannot be read, shows an empty album and is never
// written to.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "eng/Engine.h"

class PhotoAlbum {
public:
    static constexpr int kMaxPhotos = 100;
    // Three quarters of the design screen, and a quarter of that.
    static constexpr int kPhotoWidth = 576, kPhotoHeight = 768;
    static constexpr int kThumbWidth = 144, kThumbHeight = 192;
    static constexpr const char* kFolderName = "album";
    static constexpr const char* kRecordName = "album.txt";

    struct Photo {
        int number = 0;    // names its files; grows with every photo
        std::string date;  // UTC, "2026-12-25T16:46:38Z"
        int princess = 0;  // 1 to 3; 0 when not known (a rebuilt record)
        std::string look;  // "style=4,colour=3,crown=7,necklace=none"; "" when not known
    };

    static PhotoAlbum* sharedPhotoAlbum();
    // The build setting PHOTO_ALBUM; tests switch it.
    static bool isEnabled();
    static void setEnabled(bool on);

    // The photos, oldest first, read from the writable folder on first use
    // and again whenever that folder has changed.
    const std::vector<Photo>& photos();
    // Reads the folder again now.
    void reload();
    // The folder can hold photos (it is one, or can be made).
    bool isUsable();
    std::string folder() const;
    std::string picturePath(const Photo& p) const;
    std::string thumbnailPath(const Photo& p) const;
    // The newest photo's number, 0 for an empty album.
    int newestNumber();
    // A photo came in since the album was last opened.
    bool hasUnseenPhoto();
    void markSeen();

    // Draws `root` as it stands, with its children, into a photo-sized
    // image of the world rectangle `area` (stretched to fill it).
    static bool drawPhoto(eng::Node* root, const eng::Rect& area, std::vector<uint8_t>& rgba);
    // The same in shares: a photo-sized off-screen image, then share `part`
    // of `parts` drawn into it (each picture of the tree whole, in one share,
    // the shares of about the same area), so that the shares drawn one
    // after the other give exactly the whole.
    static std::unique_ptr<eng::OffscreenImage> startPhoto();
    static bool drawPhotoPart(eng::Node* root, const eng::Rect& area, eng::OffscreenImage& image, int part, int parts);
    // Keeps a photo of kPhotoWidth x kPhotoHeight RGBA pixels. done, if
    // given, runs on the main thread once it is in the album (true) or has
    // been given up (false); either way one log line says which.
    void addPhoto(std::vector<uint8_t> rgba, int princess, const std::string& look,
                  std::function<void(bool)> done = nullptr);
    // Photos handed to addPhoto and not yet finished.
    size_t photosInProgress() const { return queue_.size(); }

    // The look of the player record as "style=N,colour=N,crown=N,necklace=N"
    // (none for an empty part).
    static std::string currentLook();

private:
    struct Pending {
        std::vector<uint8_t> rgba;
        int princess;
        std::string look;
        std::function<void(bool)> done;
    };
    void loadIfStale();
    void startNext();
    std::vector<Photo> photos_;
    int next_ = 1;
    bool usable_ = false;
    unsigned long loadedVersion_ = ~0ul;
    std::vector<Pending> queue_;  // front: being written
};
