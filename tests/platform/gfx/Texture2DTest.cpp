/*
 * Checks a picture as its callers see it: RGBA bytes with the bottom row first, written to PNG
 * files whose top row comes first, and read back from disk or from memory. Each way of loading
 * reports failure differently. Loading by path logs a line and gives an empty texture, decoding
 * bytes gives an empty texture, and the polled job ends with a null texture and an error text.
 * Cases that need a file write it to the artefact folder under a name no other case here uses.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/core/Log.h"
#include "gfx/GfxArtefacts.h"
#include "platform/gfx/Texture2D.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

TEST(Texture2DTest, PixelsReadBackAsWrittenInRowsFromTheBottom) {
    Texture2D t(3, 2);
    EXPECT_EQ(t.Pixels().size(), 3u * 2 * 4);
    EXPECT_EQ(t.GetPixel(2, 1), (Rgba8{0, 0, 0, 0}));  // starts transparent
    t.SetPixel(0, 0, {10, 20, 30, 40});
    t.SetPixel(2, 1, {200, 150, 100, 255});
    EXPECT_EQ(t.GetPixel(0, 0), (Rgba8{10, 20, 30, 40}));
    EXPECT_EQ(t.GetPixel(2, 1), (Rgba8{200, 150, 100, 255}));
    // Pixel (x, y) is at (x + y * width) * 4.
    EXPECT_EQ(t.Pixels()[(2 + 1 * 3) * 4 + 0], 200);
    // Pixels() exposes the stored bytes themselves: index (1 + 0 * 3) * 4 + 1 = 5 is the green
    // byte of texel (1, 0), and GetPixel must see the change.
    t.Pixels()[(1 + 0 * 3) * 4 + 1] = 77;
    EXPECT_EQ(t.GetPixel(1, 0).g, 77);

    // Outside the picture nothing is read or written.
    const std::vector<uint8_t> before(t.Pixels().begin(), t.Pixels().end());
    // One step past each edge. Without a range check (3, 0) would still land inside the buffer,
    // since 3 + 0 * 3 = 3 is the index of texel (0, 1), so both coordinates have to be tested, not
    // just the final index.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        t.SetPixel(x, y, {1, 2, 3, 4});
        EXPECT_EQ(t.GetPixel(x, y), (Rgba8{}));
    }
    // GetPixel answers transparent black for these coordinates whatever was stored, so only the
    // comparison of the whole buffer shows a stray write.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), t.Pixels().begin()));
}

TEST(Texture2DTest, SizesOutOfRangeGiveAnEmptyTexture) {
    // Zero, negative, and a size that is positive both ways but too wide.
    for (auto [w, h] : {std::pair{0, 5}, {5, -1}, {100000, 2}}) {
        Texture2D t(w, h);
        EXPECT_TRUE(t.Empty());
        EXPECT_EQ(t.Pixels().size(), 0u);
    }
}

TEST(Texture2DTest, PngRoundTripKeepsPixelsAndOrientation) {
    const fs::path file = ArtefactDir() / "roundtrip.png";
    Texture2D t(3, 2);
    t.SetPixel(0, 0, {255, 0, 0, 255});
    // Half transparent on purpose: a save that multiplied colour by alpha would bring this back as
    // green 128 instead of 255.
    t.SetPixel(1, 0, {0, 255, 0, 128});
    t.SetPixel(2, 1, {0, 0, 255, 255});
    ASSERT_TRUE(t.SavePng(file.string()));
    auto back = Texture2D::LoadPng(file.string());
    // The sizes come first because the three-iterator std::equal below trusts the second buffer to
    // be as long as the first.
    ASSERT_EQ(back->Width(), 3);
    ASSERT_EQ(back->Height(), 2);
    EXPECT_TRUE(std::equal(t.Pixels().begin(), t.Pixels().end(), back->Pixels().begin()));
}

TEST(Texture2DTest, ThePictureTopRowIsTheHighestRow) {
    // A file written by another program: top row red, bottom row blue.
    const fs::path file = ArtefactDir() / "top_red.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    auto* p = static_cast<uint8_t*>(s->pixels);
    for (int x = 0; x < 2; ++x) {
        uint8_t* top = p + x * 4;
        // SDL gives the length of a row in bytes as the pitch, which may be more than the 2 * 4
        // bytes the pixels take, so the second row is found through it.
        uint8_t* bottom = p + s->pitch + x * 4;
        top[0] = 255, top[1] = 0, top[2] = 0, top[3] = 255;
        bottom[0] = 0, bottom[1] = 0, bottom[2] = 255, bottom[3] = 255;
    }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
    auto t = Texture2D::LoadPng(file.string());
    // File row r becomes texture row height - 1 - r: red from row 0 lands at y = 1, blue from row
    // 1 at y = 0.
    EXPECT_EQ(t->GetPixel(0, 1), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(t->GetPixel(1, 0), (Rgba8{0, 0, 255, 255}));
}

TEST(Texture2DTest, AFileThatCannotBeReadIsLoggedAndGivesAnEmptyTexture) {
    const fs::path bad = ArtefactDir() / "not_a_picture.png";
    { std::FILE* f = std::fopen(bad.string().c_str(), "wb"); std::fputs("text", f); std::fclose(f); }
    Log::StartCapture();
    auto missing = Texture2D::LoadPng("/no/such/dir/picture.png");
    auto broken = Texture2D::LoadPng(bad.string());
    const std::string log = Log::StopCapture();
    // A failed load still returns an object, so callers can use the pointer without a null check
    // and ask Empty() instead.
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(missing->Empty());
    EXPECT_TRUE(broken->Empty());
    EXPECT_NE(log.find("GFX: cannot load picture \"/no/such/dir/picture.png\""), std::string::npos) << log;
    EXPECT_NE(log.find("not_a_picture.png"), std::string::npos) << log;
}

}  // namespace

namespace {

// Pictures from a server arrive as bytes: a good one decodes, bad headers give an empty
// texture.
TEST(Texture2DTest, PicturesDecodeFromMemoryAndBadHeadersGiveNothing) {
    const fs::path file = ArtefactDir() / "decode.png";
    Texture2D small(4, 3);
    small.SetPixel(1, 1, {10, 20, 30, 255});
    ASSERT_TRUE(small.SavePng(file.string()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});

    auto decoded = Texture2D::DecodePng(bytes, "small");
    EXPECT_EQ(decoded->Width(), 4);
    EXPECT_EQ(decoded->Height(), 3);

    // The same file claiming 100000 x 3 in its header (its CRC no longer fits either), a
    // truncated header, and no PNG at all.
    std::vector<uint8_t> huge = bytes;
    // In a PNG the width is a big-endian number at bytes 16 to 19: 0x000186A0 is 100000. The
    // height after it stays 3.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
    // Twenty bytes end just after the width, so the height is missing.
    const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + 20);
    // Everything but the signature looks right: IHDR stands at byte 12 and 4 x 3 follows at byte
    // 16. Code that read the size without checking the first eight bytes would accept it.
    const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 'I', 'H', 'D', 'R',
                                         0,   0,   0,   4,   0,   0,   0, 3};
    const std::vector<std::vector<uint8_t>> bad = {huge, truncated, notPng};
    for (const auto& b : bad) EXPECT_EQ(Texture2D::DecodePng(b, "bad")->Width(), 0);
}

}  // namespace

namespace {

// Polls once a millisecond and returns the job whether it ended or the time ran out, so callers
// must check IsEnd() before they read the result.
std::shared_ptr<const PngDecodeJob> Settled(std::shared_ptr<const PngDecodeJob> job) {
    // Guards against a hang only.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!job->IsEnd() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return job;
}

// The banner's way: bytes in, a job polled until it ends; the job logs nothing, its
// caller writes the one line.
TEST(Texture2DTest, PicturesDecodeOnAWorkerOrAreRefusedWithAReason) {
    const fs::path file = ArtefactDir() / "async.png";
    // Red reaches 200 and green 180, so no value wraps and no two texels are alike; alpha runs
    // from 255 down to 251.
    Texture2D sent(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) sent.SetPixel(x, y, {uint8_t(x * 50), uint8_t(y * 60), 7, uint8_t(255 - x)});
    ASSERT_TRUE(sent.SavePng(file.string()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});

    Log::StartCapture();
    auto good = Settled(Texture2D::DecodePngAsync(bytes, {}));
    ASSERT_TRUE(good->IsEnd());
    std::shared_ptr<Texture2D> shown = good->GetTexture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(good->GetError(), "");
    ASSERT_EQ(shown->Width(), 5);
    ASSERT_EQ(shown->Height(), 4);
    EXPECT_TRUE(std::equal(sent.Pixels().begin(), sent.Pixels().end(), shown->Pixels().begin()));

    const PictureLimits banner{2160, 2160u * 1080};
    for (const char* name : {"bkgd-cut.png", "gama-cut.png", "text-cut.png", "huge-16384.png"}) {
        SCOPED_TRACE(name);
        std::ifstream fixture(std::string(TUNDRA_TEST_FIXTURES) + "/png/" + name, std::ios::binary);
        std::vector<uint8_t> bad(std::istreambuf_iterator<char>(fixture), {});
        // An unreadable fixture gives no bytes, and a refusal of those would say nothing about the
        // damaged picture the case is named after.
        ASSERT_FALSE(bad.empty());
        auto job = Settled(Texture2D::DecodePngAsync(bad, banner));
        ASSERT_TRUE(job->IsEnd());
        EXPECT_EQ(job->GetTexture(), nullptr);
        EXPECT_NE(job->GetError(), "");
    }
    // The capture covers the good picture and all the refused ones, and each job was waited for,
    // so a line written by the worker would be in it.
    EXPECT_EQ(Log::StopCapture(), "");
}

}  // namespace
