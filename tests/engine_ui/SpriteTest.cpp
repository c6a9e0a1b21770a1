// Sprites, colour layers, textures and the texture cache.
#include "UiTestUtil.h"

using namespace eng;

namespace {

class SpriteTest : public salon_test::EngineTest {};

// A missing picture is not fatal: the caller still gets a sprite, of size 0 x 0 and with no
// texture, and drawing it makes no call.
TEST_F(SpriteTest, MissingFileGivesAnEmptySpriteAndALogLine) {
    Sprite* s = Sprite::create("Nowhere/none.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_TRUE(logged("Nowhere/none.png"));
    ui_test::RecordingRenderer r;
    s->draw(r, AffineTransform::identity(), 255);
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(SpriteTest, ContentSizeFollowsTheContentScaleAtLoad) {
    std::string a = ui_test::writePng(writableDir, "a.png", 64, 32, {1, 2, 3, 255});
    // A second file with the same size is needed because the first is already cached with scale 1
    // by the time the factor changes.
    std::string b = ui_test::writePng(writableDir, "b.png", 64, 32, {1, 2, 3, 255});
    Sprite* s1 = Sprite::create(a);
    EXPECT_EQ(s1->getContentSize(), Size(64, 32));
    EXPECT_EQ(s1->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Director::instance()->setContentScaleFactor(2);
    Sprite* s2 = Sprite::create(b);
    EXPECT_EQ(s2->getContentSize(), Size(32, 16));
    // The factor divides only the content size, 64 x 32 becoming 32 x 16; the texture keeps its
    // real pixel count.
    EXPECT_EQ(s2->getTexture()->pixelsWide(), 64);
    EXPECT_EQ(Sprite::create(a)->getContentSize(), Size(64, 32)) << "cached with the scale it was loaded at";
    // The director is shared by the whole program, so the factor is put back before the test ends.
    Director::instance()->setContentScaleFactor(1);
}

TEST_F(SpriteTest, DrawsOneTintedQuadWithFlipsAndBlend) {
    std::string a = ui_test::writePng(writableDir, "a.png", 40, 20, {255, 255, 255, 255});
    Sprite* s = Sprite::create(a);
    s->setPosition(100, 100);
    s->setColor(Color3B(10, 20, 30));
    s->setOpacity(128);
    ui_test::RecordingRenderer r;
    // visit applies the sprite's own position to the transform it is given, so the vertices come
    // out in the parent's space.
    s->visit(r, AffineTransform::identity(), 255);
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& v = r.calls[0].vertices;
    // Two triangles of three vertices each.
    ASSERT_EQ(v.size(), 6u);
    // bottom-left then bottom-right: the anchor puts the centre at (100, 100)
    EXPECT_EQ(Vec2(v[0].x, v[0].y), Vec2(80, 90));
    // A 40 x 20 picture centred at (100, 100) spans x 80 to 120 and y 90 to 110.
    EXPECT_EQ(Vec2(v[1].x, v[1].y), Vec2(120, 90));
    EXPECT_EQ(v[0].u, 0);
    // Picture rows are counted from the top while y grows upwards, so the bottom vertices carry v
    // = 1.
    EXPECT_EQ(v[0].v, 1) << "the image's top row is drawn at the top";
    // Tint and opacity travel in the vertex colour, opacity as its alpha; the texture's pixels are
    // not changed.
    EXPECT_EQ(v[0].color, Color4B(10, 20, 30, 128));
    EXPECT_EQ(r.calls[0].blend, Blend::Normal);

    s->setFlipX(true);
    s->setFlipY(true);
    s->setAdditive(true);
    // The recorder keeps adding to its list, so it is emptied before each new drawing.
    r.calls.clear();
    s->visit(r, AffineTransform::identity(), 255);
    ASSERT_EQ(r.calls.size(), 1u);
    // The flips swap the texture coordinates only: the first vertex had u 0 and v 1 and now has u
    // 1 and v 0.
    EXPECT_EQ(r.calls[0].vertices[0].u, 1);
    EXPECT_EQ(r.calls[0].vertices[0].v, 0);
    EXPECT_EQ(r.calls[0].blend, Blend::Additive);

    s->setOpacity(0);
    r.calls.clear();
    s->visit(r, AffineTransform::identity(), 255);
    // A fully transparent sprite makes no call at all, rather than one that shows nothing.
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(SpriteTest, ColourLayerDrawsItsRectangleWithItsOpacity) {
    ColorLayer* l = ColorLayer::create(Color4B(100, 110, 120, 200), 50, 60);
    l->setPosition(10, 20);
    ui_test::RecordingRenderer r;
    l->visit(r, AffineTransform::identity(), 255);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].texture, nullptr);
    const auto& v = r.calls[0].vertices;
    EXPECT_EQ(Vec2(v[0].x, v[0].y), Vec2(10, 20));
    // The layer's position is its bottom-left corner, unlike a sprite's, which is its centre: from
    // (10, 20) a size of 50 x 60 reaches (60, 80).
    EXPECT_EQ(Vec2(v[2].x, v[2].y), Vec2(60, 80));
    EXPECT_EQ(v[0].color, Color4B(100, 110, 120, 200));

    ColorLayer* hidden = ColorLayer::create(Color4B(100, 100, 100, 0));  // an invisible hit area
    // With no size given, the layer gets 768 x 1024.
    EXPECT_EQ(hidden->getContentSize(), Size(768, 1024));
    r.calls.clear();
    hidden->visit(r, AffineTransform::identity(), 255);
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(SpriteTest, ReloadReDecodesIntoTheSameTextures) {
    std::string path = ui_test::writePng(writableDir, "swap.png", 4, 4, {255, 0, 0, 255});
    Sprite* s = Sprite::create(path);
    // Kept to show that reloading fills this same object, so sprites holding it need no update.
    Texture* t = s->getTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixels()[0], 255);
    // Without this, the inequality checked after the reload could hold from the start and prove
    // nothing.
    t->backendGeneration = Texture::currentGeneration();  // as if the backend had made its handle

    // Red becomes blue under the same path. Pixels are stored as red, green, blue, alpha, so byte
    // 0 should fall to 0 and byte 2 rise to 255.
    ui_test::writePng(writableDir, "swap.png", 4, 4, {0, 0, 255, 255});
    TextureCache::instance()->reloadAllTextures();
    EXPECT_EQ(s->getTexture(), t);
    EXPECT_EQ(t->pixels()[0], 0);
    EXPECT_EQ(t->pixels()[2], 255);
    EXPECT_NE(t->backendGeneration, Texture::currentGeneration()) << "the backend must refresh its copy";

    // a file that disappeared keeps the last pixels and says so
    Files::instance()->removeFile(path);
    TextureCache::instance()->reloadAllTextures();
    // Still the blue of the last successful load: a failed reload must not empty the texture.
    EXPECT_EQ(t->pixels()[2], 255);
    EXPECT_TRUE(logged("cannot reload"));
}

TEST_F(SpriteTest, RemoveUnusedTexturesKeepsThoseInUse) {
    std::string used = ui_test::writePng(writableDir, "used.png", 2, 2, {1, 1, 1, 255});
    std::string idle = ui_test::writePng(writableDir, "idle.png", 2, 2, {1, 1, 1, 255});
    // This reference keeps the sprite, and through it the texture, alive over the frame below; the
    // other picture is held by the cache alone.
    Ref<Sprite> keep = Sprite::create(used);
    TextureCache* cache = TextureCache::instance();
    ASSERT_NE(cache->addImage(idle), nullptr);
    // Asking again for a cached path gives the same texture, not a second copy.
    EXPECT_EQ(cache->addImage(idle), cache->textureForKey(idle));
    frames(1);  // let the autorelease pool let go
    cache->removeUnusedTextures();
    EXPECT_NE(cache->textureForKey(used), nullptr);
    EXPECT_EQ(cache->textureForKey(idle), nullptr);

    // This picture was just dropped from the cache, so it has to be read from disk again and
    // registered under its path.
    keep->setTextureFromFile(idle);  // replacing reloads through the cache
    EXPECT_EQ(keep->getTexture(), cache->textureForKey(idle));
    EXPECT_EQ(keep->getContentSize(), Size(2, 2));
}

// Pictures decoded side by side land in the cache as one by one: each
// with its own pixels, size and the content scale of the moment; one
// already cached is kept, a repeated path decoded once, and a missing or
// damaged file logged and left out.
TEST_F(SpriteTest, AddImagesCachesEachPictureAsAddImageWould) {
    TextureCache* cache = TextureCache::instance();
    std::vector<std::string> paths;
    paths.reserve(6);
    // Widths run from 3 to 8 and red values from 0 to 50 in tens, so a picture stored under the
    // wrong path would show in both checks below.
    for (int i = 0; i < 6; ++i)
        paths.push_back(
            ui_test::writePng(writableDir, "p" + std::to_string(i) + ".png", 3 + i, 2, {uint8_t(10 * i), 7, 9, 255}));
    // Loaded while the scale is still 1, so the batch below must leave both the object and its
    // size alone.
    Texture* before = cache->addImage(paths[2]);
    const std::string damaged = writableDir + "damaged.png";
    // Just the eight-byte PNG signature with nothing after it: recognisable as a picture, but
    // impossible to decode.
    ASSERT_TRUE(Files::instance()->writeFile(damaged, "\x89PNG\r\n\x1a\n", 8));
    std::vector<std::string> asked = paths;
    // The list becomes p0, the missing file, p4, the damaged file, then p1 to p5. Of the nine
    // entries seven name good pictures, p4 twice, which is the count expected below.
    asked.insert(asked.begin() + 1, {"Nowhere/none.png", paths[4], damaged});
    Director::instance()->setContentScaleFactor(2);
    EXPECT_EQ(cache->addImages(asked), paths.size() + 1) << "the repeated one counts twice";
    Director::instance()->setContentScaleFactor(1);
    EXPECT_EQ(cache->textureForKey(paths[2]), before);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        Texture* t = cache->textureForKey(paths[size_t(i)]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->pixelsWide(), 3 + i);
        EXPECT_EQ(t->pixels()[0], 10 * i);
        EXPECT_EQ(t->getPath(), paths[size_t(i)]);
        // Picture 2 was cached at scale 1, so the halved size does not apply to it. For the
        // others, width 3 gives 1.5 and height 2 gives 1.
        if (i != 2) {
            EXPECT_EQ(t->getContentSize(), Size((3 + i) / 2.0f, 1));
        }
    }
    EXPECT_EQ(cache->textureForKey("Nowhere/none.png"), nullptr);
    EXPECT_EQ(cache->textureForKey(damaged), nullptr);
    EXPECT_TRUE(logged("cannot load image \"Nowhere/none.png\""));
    EXPECT_TRUE(logged("damaged.png"));
}

// A scene of one sprite showing the picture at path.
Scene* sceneShowing(const std::string& path) {
    Scene* s = Scene::create();
    s->addChild(Sprite::create(path));
    return s;
}

// Each scene change lets go of the pictures only the scene that left used,
// whether it was replaced at once or faded out; what the new scene and
// anyone else hold stays.
TEST_F(SpriteTest, ASceneChangeDropsWhatOnlyTheOldSceneUsed) {
    TextureCache* cache = TextureCache::instance();
    const std::string a = ui_test::writePng(writableDir, "a.png", 2, 2, {1, 1, 1, 255});
    const std::string b = ui_test::writePng(writableDir, "b.png", 2, 2, {2, 2, 2, 255});
    const std::string shared = ui_test::writePng(writableDir, "shared.png", 2, 2, {3, 3, 3, 255});
    const std::string held = ui_test::writePng(writableDir, "held.png", 2, 2, {4, 4, 4, 255});
    Director* d = Director::instance();
    Scene* first = sceneShowing(a);
    first->addChild(Sprite::create(shared));
    // Stands for an owner outside any scene: it keeps this texture in use after the scene showing
    // it has gone.
    Ref<Texture> holder(cache->addImage(held));
    first->addChild(Sprite::create(held));
    d->runWithScene(first);
    frames(1);

    Scene* second = sceneShowing(b);
    second->addChild(Sprite::create(shared));
    d->replaceScene(second);
    frames(2);
    // Only the first scene used this one. The shared picture survives because the second scene was
    // built, and had taken hold of it, before the first was let go.
    EXPECT_EQ(cache->textureForKey(a), nullptr);
    EXPECT_NE(cache->textureForKey(b), nullptr);
    EXPECT_NE(cache->textureForKey(shared), nullptr);
    EXPECT_NE(cache->textureForKey(held), nullptr);

    // The scene shown next is built before the change starts, so picture a, dropped above, is read
    // from disk again here.
    d->replaceScene(FadeTransition::create(0.5f, sceneShowing(a)));
    // The fade lasts about 30 frames, so this stops a third of the way through; the 30 frames
    // after it go well past the end.
    frames(10);
    EXPECT_NE(cache->textureForKey(b), nullptr) << "still shown under the fade";
    frames(30);
    EXPECT_EQ(cache->textureForKey(b), nullptr);
    // Neither the new scene nor anyone else uses the shared picture now, so it goes together with
    // b.
    EXPECT_EQ(cache->textureForKey(shared), nullptr);
    EXPECT_NE(cache->textureForKey(a), nullptr);
}

}  // namespace
