/*
 * Runs the texture cache under a real offscreen renderer: an Image is switched from picture to
 * picture while the budget holds three, and the tests check which pictures stay resident and that
 * the screen and the pixels read back match the files. The asset root, the cache with its budget
 * and the headless flag are shared by the whole process, so the fixtures set what they need first
 * and clear the cache and restore its budget afterwards. A second fixture adds scene files and
 * checks that the pictures they name are decoded before any draw, but not in a headless run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gfx/GfxArtefacts.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/system/Headless.h"
#include "platform/ui/Image.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr int kSide = 16;
constexpr int kPictures = 6;
// 16 * 16 * 4 = 1024 bytes, so the fixture's budget of three pictures is 3072.
constexpr size_t kPictureBytes = size_t(kSide) * kSide * 4;

std::string Name(int i) { return "p" + std::to_string(i) + ".png"; }

// Every picture different in every pixel, so a mix-up or a lost row shows.
Rgba8 PixelOf(int picture, int x, int y) {
    // x and y stop at 15 and the picture at 5, so the largest values are 240, 240 and 200 and
    // nothing wraps. Texel (3, 5) of picture 2 is {48, 80, 80, 253}.
    return {uint8_t(x * 16), uint8_t(y * 16), uint8_t(40 * picture), uint8_t(255 - picture)};
}

// The bytes in the order Texture2D::Pixels() uses, y counting up from the bottom row, so the two
// can be compared directly.
std::vector<uint8_t> FilePixels(int picture) {
    std::vector<uint8_t> out;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const Rgba8 c = PixelOf(picture, x, y);
            out.insert(out.end(), {c.r, c.g, c.b, c.a});
        }
    return out;
}

// One image filling a small screen, its sprite changed between frames the way a view
// changes; the cache holds three of the six pictures.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of this process's own: the suite's cases run side by side.
        dir = ArtefactDir() / ("cache-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (int i = 0; i < kPictures; ++i) {
            Texture2D t(kSide, kSide);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) t.SetPixel(x, y, PixelOf(i, x, y));
            ASSERT_TRUE(t.SavePng((dir / Name(i)).string()));
        }
        AssetRoot::Set(dir.string());
        // File names repeat from test to test, so an entry left in the cache would answer for the
        // new file of the same name.
        TextureCache::Clear();
        TextureCache::SetBudget(3 * kPictureBytes);
        RegisterGfxComponents(ComponentRegistry::Instance());
        auto r = SceneLoader::LoadText(R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
            {"name": "Shown", "size": [540, 960], "components": [{"type": "Image"}]}]})",
                                       "fixture", scene.Root());
        ASSERT_TRUE(r.ok) << r.error;
        image = scene.Root()->FindChild("Shown")->GetComponent<Image>();
        renderer = Renderer::Offscreen(54, 96);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        TextureCache::Clear();
        TextureCache::SetBudget(TextureCache::kDefaultBudgetBytes);
        // With an error code remove_all does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;

    // Draws one frame with the picture and returns the screen, not the texture. The draw is also
    // what makes the picture the most recently used one.
    std::vector<uint8_t> Show(int picture) {
        image->SetSprite(Name(picture));
        renderer->Render({scene.Root()});
        return renderer->ReadPixels();
    }
    // Asking must not load the picture again, or the tests that expect an evicted picture to stay
    // out could not hold.
    bool Resident(int picture) { return TextureCache::Picture(Name(picture))->IsResident(); }

    Scene scene{"Cache"};
    // Borrowed from the scene, which owns the component and lives as long as the fixture.
    Image* image = nullptr;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(TextureCacheTest, AFilePictureOnADeviceKeepsNoPixelsAndReadsThemBackAsTheyWere) {
    Show(0);
    std::shared_ptr<Texture2D> t = TextureCache::Get(Name(0));
    EXPECT_TRUE(t->IsFromFile());
    EXPECT_FALSE(t->HasPixelCopy());
    EXPECT_EQ(t->Width(), kSide);
    EXPECT_EQ(t->Height(), kSide);
    // Reading goes through a pointer to const because the non-const Pixels() hands out bytes that
    // can be written. The last check of this test expects that neither these reads nor the second
    // upload left a copy behind.
    const std::shared_ptr<const Texture2D> reader = t;
    const std::vector<uint8_t> back(reader->Pixels().begin(), reader->Pixels().end());
    EXPECT_EQ(back, FilePixels(0));
    EXPECT_EQ(reader->GetPixel(3, 5), PixelOf(0, 3, 5));

    // Another device uploads from the file again and shows the same.
    const std::vector<uint8_t> first = renderer->ReadPixels();
    renderer = Renderer::Offscreen(54, 96);
    EXPECT_EQ(Show(0), first);
    EXPECT_FALSE(t->HasPixelCopy());
}

TEST_F(TextureCacheTest, AnEvictedPictureComesBackIdenticalOnItsNextDraw) {
    const std::vector<uint8_t> before = Show(0);
    // Pictures 0, 1 and 2 fill the budget; drawing 3 needs room, and 0 was drawn longest ago.
    for (int i = 1; i <= 3; ++i) Show(i);
    ASSERT_FALSE(Resident(0)) << "the oldest picture should have made room";
    EXPECT_EQ(Show(0), before);
    EXPECT_TRUE(Resident(0));
    const std::shared_ptr<const Texture2D> back = TextureCache::Get(Name(0));
    EXPECT_EQ(std::vector<uint8_t>(back->Pixels().begin(), back->Pixels().end()), FilePixels(0));
}

TEST_F(TextureCacheTest, TheBudgetHoldsAndTheLeastRecentlyDrawnGoFirst) {
    // Picture 1 is drawn again after 3, so it outlives 2 and 3.
    for (int i : {0, 1, 2, 3, 1, 4, 5}) {
        Show(i);
        EXPECT_LE(TextureCache::ResidentBytes(), TextureCache::Budget()) << "after drawing " << i;
    }
    // Drawing 3 pushes out 0, the second draw of 1 makes it newer than 2 and 3, then 4 pushes out
    // 2 and 5 pushes out 3. That leaves 1, 4 and 5.
    for (auto [picture, resident] : {std::pair{0, false}, {1, true}, {2, false}, {3, false}, {4, true}, {5, true}})
        EXPECT_EQ(Resident(picture), resident) << "picture " << picture;
}

TEST_F(TextureCacheTest, APictureHeldOutsideTheCacheStaysTheSameTexture) {
    const std::shared_ptr<Texture2D> held = TextureCache::Get(Name(0));
    for (int i = 1; i < kPictures; ++i) Show(i);
    // Picture 0 was fetched before the other five were drawn and never drawn itself; only the
    // pointer held here keeps it from being evicted.
    EXPECT_TRUE(Resident(0));
    EXPECT_EQ(TextureCache::Get(Name(0)), held);
    // The held picture may come on top of a full budget: at most 3072 + 1024 bytes.
    EXPECT_LE(TextureCache::ResidentBytes(), TextureCache::Budget() + kPictureBytes);
}

TEST_F(TextureCacheTest, APictureWrittenInCodeIsNeverEvictedAndKeepsItsPixels) {
    const Rgba8 pen{1, 2, 3, 4};
    {
        // This pointer is gone at the end of the block, so what keeps the picture later is that it
        // was written to, not that somebody holds it.
        std::shared_ptr<Texture2D> written = TextureCache::Get(Name(0));
        written->SetPixel(2, 2, pen);
        written->Apply();
    }
    const std::vector<uint8_t> shown = Show(0);
    for (int i = 1; i < kPictures; ++i) Show(i);

    ASSERT_TRUE(Resident(0));
    const std::shared_ptr<Texture2D> t = TextureCache::Get(Name(0));
    EXPECT_FALSE(t->IsFromFile());
    EXPECT_TRUE(t->HasPixelCopy());
    EXPECT_EQ(t->GetPixel(2, 2), pen);
    // The neighbour still has the file's colour, so writing one pixel must first bring in all the
    // others.
    EXPECT_EQ(t->GetPixel(3, 2), PixelOf(0, 3, 2));
    EXPECT_EQ(Show(0), shown);

    // A picture made in code keeps its pixels through its draws too.
    auto made = std::make_shared<Texture2D>(2, 2);
    made->SetPixel(1, 1, pen);
    image->SetTexture(made);
    renderer->Render({scene.Root()});
    EXPECT_TRUE(made->HasPixelCopy());
    EXPECT_EQ(made->GetPixel(1, 1), pen);
}

}  // namespace

namespace {

// A scene file naming pictures 0 and 1, and through an include picture 2; picture 3 is
// named by nothing.
class TextureCachePrefetchTest : public TextureCacheTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The base goes first: it creates the folder these files are written to and makes it the
        // asset root.
        TextureCacheTest::SetUp();
        fs::create_directories(dir / "scenes" / "part");
        std::ofstream(dir / "scenes" / "Ahead.json") << R"({"objects": [
            {"name": "A", "components": [{"type": "Image", "m_sprite": "p0.png"}]},
            {"name": "B", "children": [{"name": "C", "components": [{"type": "Image", "m_sprite": "p1.png"}]}]},
            {"include": "part/More"}]})";
        // The include "part/More" means this file, with the scenes folder in front and .json
        // behind.
        std::ofstream(dir / "scenes" / "part" / "More.json")
            << R"({"objects": [{"name": "D", "components": [{"type": "Image", "m_sprite": "p2.png"}]}]})";
    }
    void TearDown() override {
        SetHeadless(false);
        TextureCacheTest::TearDown();
    }
};

TEST_P(TextureCachePrefetchTest, PicturesTheSceneNamesAreDecodedBeforeTheirFirstDraw) {
    const bool headless = GetParam();
    SetHeadless(headless);
    TextureCache::PrefetchScene("Ahead");
    // The files are deleted next, so a decode still running would find nothing to read.
    TextureCache::WaitForPrefetches();
    // Gone from the disk: only a picture decoded ahead can still be had.
    for (int i = 0; i < 4; ++i) fs::remove(dir / Name(i));
    for (int i = 0; i < 4; ++i) {
        const std::shared_ptr<Texture2D> t = TextureCache::Get(Name(i));
        // Pictures 0 to 2 are named by the scene or its include. For the rest Get() finds no file
        // and gives a texture of width 0, not null.
        const bool ahead = !headless && i < 3;
        ASSERT_EQ(t->Width(), ahead ? kSide : 0) << "picture " << i;
        if (ahead) {
            EXPECT_EQ(t->GetPixel(3, 5), PixelOf(i, 3, 5)) << "picture " << i;
        }
    }
    EXPECT_LE(TextureCache::ResidentBytes(), TextureCache::Budget());
}

INSTANTIATE_TEST_SUITE_P(WindowAndHeadless, TextureCachePrefetchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Headless" : "Window"; });

TEST_F(TextureCacheTest, PicturesDecodedAheadJoinTheBudget) {
    TextureCache::SetBudget(kPictureBytes);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Many.json") << R"(["p0.png", "p1.png", "p2.png", "p3.png"])";
    SetHeadless(false);
    TextureCache::PrefetchScene("Many");
    TextureCache::WaitForPrefetches();
    // The budget is checked after a draw, and picture 0, as the latest drawn, must be the one that
    // stays.
    Show(0);
    EXPECT_TRUE(Resident(0));
    EXPECT_LE(TextureCache::ResidentBytes(), TextureCache::Budget());
}

}  // namespace
