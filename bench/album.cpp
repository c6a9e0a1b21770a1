// The photo album's costs on the software renderer (headless): keeping a
// photo at the end of a flash, split into the main thread's share (drawing
// the framed look off screen in shares, one a frame after the flash ends:
// the whole photo, one share, and the worst of those frames next to the
// same frames with the album off) and the worker's (encoding and writing
// the picture, its thumbnail and the record), the bytes a photo takes on
// disk, and a frame of the album scene with 100 photos with the memory it
// holds.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>
#include <jni.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "album/AlbumScene.h"
#include "album/PhotoAlbum.h"
#include "catalogue/Crown.h"
#include "catalogue/Hair.h"
#include "catalogue/HairColor.h"
#include "catalogue/Necklace.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "eng/Engine.h"
#include "eng/Platform.h"
#include "salon/EndGameScene.h"

using namespace eng;

namespace {

std::string g_dir;

void startOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    char tmpl[] = "/tmp/salon-bench-album-XXXXXX";
    g_dir = mkdtemp(tmpl) ? std::string(tmpl) + "/" : "/tmp/";
    Files::instance()->setWritablePath(g_dir);
    PlatformOptions o;
    // ALBUM_BENCH_SIZE=WxH: another window (the photo keeps its size).
    o.width = 576;
    o.height = 768;
    if (const char* size = std::getenv("ALBUM_BENCH_SIZE")) {
        int w = 0, h = 0;
        if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            o.width = w;
            o.height = h;
        }
    }
    Platform::start(o);
    // The game's launch, as the phone's renderer entry makes it.
    using RendererInit = void (*)(JNIEnv*, jclass, jint, jint);
    if (auto init =
            reinterpret_cast<RendererInit>(dlsym(RTLD_DEFAULT, "Java_org_salonengine_EngineRenderer_nativeInit")))
        init(nullptr, nullptr, o.width, o.height);
    Platform::runFrames(2);
    std::atexit([] {
        Platform::shutdown();
        std::string cmd = "rm -rf '" + g_dir + "'";
        if (std::system(cmd.c_str()) != 0) {}
    });
}

long long folderBytes() {
    std::vector<Files::Entry> entries;
    Files::instance()->listDirectory(g_dir + "album", entries);
    long long n = 0;
    for (const auto& e : entries) n += e.size;
    return n;
}

EndGameScene* endScene() {
    startOnce();
    GameManager* gm = GameManager::sharedGameManager();
    gm->selectedCharacter = 2;
    gm->player->hairStyle = gm->hairStyles->at<Hair>(3);
    gm->player->hairColor = gm->hairColors->at<HairColor>(2);
    gm->player->crown = gm->crowns->at<Crown>(6);
    gm->player->necklace = gm->necklaces->at<Necklace>(1);
    Scene* s = EndGameScene::scene();
    Director::instance()->replaceScene(s);
    Platform::runFrames(200);  // the first flash and its photo are over
    BackgroundTasks::instance()->dispatch();
    return dynamic_cast<EndGameScene*>(s->getChildren().front());
}

// The framed look drawn off screen whole, for comparison.
void BM_PhotoDrawOffScreen(benchmark::State& state) {
    EndGameScene* scene = endScene();
    const Rect area = scene->background->nodeToWorldTransform().applyToRect(scene->frame->boundingBox());
    std::vector<uint8_t> px;
    for (auto _ : state) {
        PhotoAlbum::drawPhoto(scene->background, area, px);
        benchmark::DoNotOptimize(px.data());
    }
}

// What drawing off screen costs before anything is drawn: the image made,
// cleared and read back.
void BM_PhotoEmptyImage(benchmark::State& state) {
    endScene();
    std::vector<uint8_t> px;
    for (auto _ : state) {
        Director::instance()->getRenderer()->drawToImage(
            PhotoAlbum::kPhotoWidth, PhotoAlbum::kPhotoHeight, Color4B(255, 255, 255, 255), [](Renderer&) {}, px);
        benchmark::DoNotOptimize(px.data());
    }
}

// For comparison: a frame of the end scene with the frame shown.
void BM_EndSceneFrame(benchmark::State& state) {
    endScene();
    for (auto _ : state) Platform::frame();
}

// What each frame after the flash pays instead: one of the bands the end
// scene draws the photo in, one a frame.
void BM_PhotoPartOffScreen(benchmark::State& state) {
    EndGameScene* scene = endScene();
    const Rect area = scene->background->nodeToWorldTransform().applyToRect(scene->frame->boundingBox());
    std::unique_ptr<OffscreenImage> image = PhotoAlbum::startPhoto();
    int part = 0;
    for (auto _ : state) {
        PhotoAlbum::drawPhotoPart(scene->background, area, *image, part, EndGameScene::kPhotoParts);
        part = (part + 1) % EndGameScene::kPhotoParts;
    }
}

// The frame a flash ends in and those that draw the photo's bands (their
// updates, a band drawn off screen each, the frames drawn): the frames that
// would hitch if keeping a photo cost too much. Each iteration presses the
// photo button, lets the flash run untimed and takes the worst of those
// frames. (Headless, the frame after them waits for the worker, so that
// results land on the same frame in every run: not a cost a phone pays.)
// Argument 0: the album off, for comparison.
void BM_FlashEndFrames(benchmark::State& state) {
    EndGameScene* scene = endScene();
    PhotoAlbum::setEnabled(state.range(0) != 0);
    for (auto _ : state) {
        scene->takeSnapshootCallback(nullptr);
        double worst = 0;
        int timed = 0;
        for (int i = 0; i < 200 && timed <= EndGameScene::kPhotoParts + 1; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            Platform::frame();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (timed > 0 || scene->frame->isVisible()) {
                worst = std::max(worst, seconds);
                ++timed;
            }
        }
        state.SetIterationTime(worst);
        BackgroundTasks::instance()->waitForWork();
        BackgroundTasks::instance()->dispatch();
    }
    PhotoAlbum::setEnabled(true);
}

// The worker's share: the two PNGs and the record, written atomically.
void BM_KeepPhotoWorker(benchmark::State& state) {
    EndGameScene* scene = endScene();
    const long long before = folderBytes();
    const size_t photosBefore = PhotoAlbum::sharedPhotoAlbum()->photos().size();
    for (auto _ : state) {
        state.PauseTiming();
        scene->keepPhoto();
        scene->finishPhoto();
        state.ResumeTiming();
        BackgroundTasks::instance()->waitForWork();
        state.PauseTiming();
        BackgroundTasks::instance()->dispatch();
        state.ResumeTiming();
    }
    // Over the photos added, the record's growth included; an album at its
    // cap (other benchmarks before this one kept photos) lets the oldest
    // go as each comes, so there the newest photo's two files are counted.
    PhotoAlbum* album = PhotoAlbum::sharedPhotoAlbum();
    const size_t added = album->photos().size() - photosBefore;
    if (added > 0) {
        state.counters["bytes_per_photo"] = double(folderBytes() - before) / double(added);
    } else if (!album->photos().empty()) {
        const PhotoAlbum::Photo& p = album->photos().back();
        state.counters["bytes_per_photo"] = double(Files::instance()->getFileData(album->picturePath(p)).size() +
                                                   Files::instance()->getFileData(album->thumbnailPath(p)).size());
    }
}

// The process's resident memory now, in bytes (0 where it cannot be read).
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// A frame of the album with 100 photos, scrolled through it, and what the
// album adds to the process's resident memory at most (the scene, its cells
// and the thumbnails loaded, decoded pixels and the renderer's copies), over
// the scene it replaces.
void BM_AlbumFrame100(benchmark::State& state) {
    startOnce();
    PhotoAlbum* album = PhotoAlbum::sharedPhotoAlbum();
    std::vector<uint8_t> px(size_t(PhotoAlbum::kPhotoWidth) * PhotoAlbum::kPhotoHeight * 4, 200);
    for (size_t i = 0; album->photos().size() < size_t(PhotoAlbum::kMaxPhotos); ++i) {
        for (size_t k = 0; k < px.size(); k += 4) px[k] = uint8_t(i * 2);
        album->addPhoto(px, 1, "style=1,colour=none,crown=none,necklace=none");
        BackgroundTasks::instance()->waitForWork();
        BackgroundTasks::instance()->dispatch();
    }
    Director::instance()->replaceScene(Scene::create());
    Platform::runFrames(5);
    const double before = residentBytes();
    double most_resident = before;
    Scene* s = AlbumScene::scene();
    Director::instance()->replaceScene(s);
    auto* scene = dynamic_cast<AlbumScene*>(s->getChildren().front());
    Platform::runFrames(30);
    state.counters["resident_growth_bytes_open"] = residentBytes() - before;
    float y = scene->grid->minContainerOffset().y, step = 12;
    int most = 0, frames = 0;
    for (auto _ : state) {
        // Down and back up at a finger's speed, so thumbnails come and go.
        y += step;
        if (y > scene->grid->maxContainerOffset().y || y < scene->grid->minContainerOffset().y) step = -step;
        scene->grid->setContentOffset(Vec2(0, y));
        Platform::frame();
        most = std::max(most, scene->loadedThumbnails());
        if (++frames % 16 == 0) {
            state.PauseTiming();
            most_resident = std::max(most_resident, residentBytes());
            state.ResumeTiming();
        }
    }
    state.counters["resident_growth_bytes_at_most"] = most_resident - before;
    state.counters["thumbnails_loaded_at_most"] = most;
    state.counters["thumbnail_bytes_at_most"] =
        double(most) * PhotoAlbum::kThumbWidth * PhotoAlbum::kThumbHeight * 4 * 2;  // pixels kept + the renderer's copy
}

BENCHMARK(BM_EndSceneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoEmptyImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoDrawOffScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoPartOffScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlashEndFrames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_KeepPhotoWorker)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AlbumFrame100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
