// The photo album, opened from the main menu's album button: a scrollable
// grid of thumbnails, newest first, that loads only the thumbnails in view
// (a few a frame) and lets go of those scrolled away; a tap shows a photo
// big, with a button that sends it to the phone's gallery once a grown-up
// has answered the gate. The close button or the back key closes the big
// photo, and then the album. Without words: a child cannot read yet.
#pragma once
#include <string>
#include <vector>
#include "core/BaseScene.h"

class AlbumScene : public BaseScene {
public:
    static constexpr int kColumns = 3;
    // Thumbnails decoded per frame at most, so scrolling never stalls.
    static constexpr int kLoadsPerFrame = 3;

    static eng::Scene* scene();
    static AlbumScene* create();
    bool init() override;
    void update(float dt) override;
    // Closes the big photo if one is shown, else leaves for the main menu.
    void keyBackClicked() override;

    void closeButtonCallback(eng::Object* sender = nullptr);
    void cellCallback(eng::Object* sender);
    void exportButtonCallback(eng::Object* sender = nullptr);
    // index: into the cells, newest first.
    void showPhoto(int index);
    void closePhoto();
    bool isPhotoShown() const { return shownIndex >= 0; }

    // The thumbnails decoded now (visible ones and a row either side).
    int loadedThumbnails() const;
    // The photo a cell shows, newest first.
    int photoNumberOfCell(int index) const;

    eng::ScrollView* grid = nullptr;
    eng::Menu* cellMenu = nullptr;
    std::vector<eng::MenuItem*> cells;  // newest first
    eng::MenuItem* closeButton = nullptr;
    eng::MenuItem* exportButton = nullptr;  // with a big photo whose picture could be read
    eng::Sprite* bigPicture = nullptr;
    eng::Sprite* emptyHint = nullptr;  // an empty album
    int shownIndex = -1;

private:
    struct Cell {
        int number;
        std::string thumbnail, picture;
        eng::Sprite* shown = nullptr;  // the thumbnail or the placeholder, while loaded
        bool reported = false;         // its damage has been logged
    };
    void buildGrid();
    void updateThumbnails(int budget);
    void loadThumbnail(size_t i);
    float unit() const;  // one design-screen point in background points
    std::vector<Cell> cellData_;
    eng::Menu* bigMenu_ = nullptr;
};
