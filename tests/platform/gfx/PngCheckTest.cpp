// The chunk walk that pictures from outside pass before any decoder sees them. The
// fixtures in fixtures/png are files that froze or swamped the decoder:
//   bkgd-cut.png    41 bytes: signature, a 1x1 IHDR, then a bKGD that claims 65,542 bytes
//   gama-cut.png    a 1x1 IHDR, then a gAMA of 4 bytes with the file ending after its type
//   text-cut.png    a tEXt of 20 bytes cut after eleven
//   huge-16384.png  every chunk whole with right CRCs, declaring 16384 x 16384 RGBA
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/GfxArtefacts.h"
#include "platform/gfx/PngCheck.h"
#include "platform/gfx/Texture2D.h"

using namespace platform;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Fixture(const std::string& name) { return ReadBytes(std::string(TUNDRA_TEST_FIXTURES) + "/png/" + name); }

// A real file written by the PNG encoder.
Bytes Encoded(int width, int height) {
    Texture2D t(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) t.SetPixel(x, y, {uint8_t(x * 40), uint8_t(y * 60), 90, 255});
    const std::string name = "check_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    const std::string file = (ArtefactDir() / name).string();
    EXPECT_TRUE(t.SavePng(file));
    return ReadBytes(file);
}

// The file's chunks, each with its length, type and CRC, after the 8-byte signature.
std::vector<Bytes> Chunks(const Bytes& png) {
    std::vector<Bytes> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length =
            size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        chunks.emplace_back(png.begin() + std::ptrdiff_t(at), png.begin() + std::ptrdiff_t(at + 12 + length));
        at += 12 + length;
    }
    return chunks;
}

std::string Type(const Bytes& chunk) { return std::string(chunk.begin() + 4, chunk.begin() + 8); }

Bytes Join(const Bytes& png, const std::vector<Bytes>& chunks) {
    Bytes out(png.begin(), png.begin() + 8);
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

constexpr PictureLimits kBannerLike{2160, 2160u * 1080};

TEST(PngCheckTest, FilesThatFrozeOrSwampedTheDecoderAreRefusedWithTheReason) {
    struct Case {
        const char* file;
        std::string error;
    } cases[] = {
        {"bkgd-cut.png", "chunk bKGD at byte 33 claims 65542 bytes and a CRC, 0 are left"},
        {"gama-cut.png", "chunk gAMA at byte 33 claims 4 bytes and a CRC, 0 are left"},
        {"text-cut.png", "chunk tEXt at byte 33 claims 20 bytes and a CRC, 11 are left"},
        {"huge-16384.png", "declares 16384x16384 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes bytes = Fixture(c.file);
        ASSERT_FALSE(bytes.empty());
        PngCheck::Result r = PngCheck::Check(bytes, kBannerLike);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.width, 0u);
    }
    // Structure alone does not refuse the large one: only the size does.
    EXPECT_TRUE(PngCheck::Check(Fixture("huge-16384.png"), PictureLimits{}).ok);
}

TEST(PngCheckTest, EveryChunkMustBeWholeRightAndInOrder) {
    const Bytes good = Encoded(4, 3);
    const std::vector<Bytes> chunks = Chunks(good);
    ASSERT_GE(chunks.size(), 3u);
    ASSERT_EQ(Type(chunks.front()), "IHDR");
    ASSERT_EQ(Type(chunks.back()), "IEND");

    std::vector<Bytes> withoutData, headerLater = chunks, twoHeaders = chunks;
    for (const Bytes& c : chunks)
        if (Type(c) != "IDAT") withoutData.push_back(c);
    std::swap(headerLater[0], headerLater[1]);
    twoHeaders.insert(twoHeaders.begin() + 1, chunks.front());
    Bytes wrongCrc = good;
    wrongCrc[8 + chunks[0].size() + 8] ^= 0x01;  // the first data byte of the second chunk
    Bytes trailing = good;
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};

    struct Case {
        const char* name;
        Bytes bytes;
        std::string error;  // empty: accepted
    } cases[] = {
        {"as written", good, ""},
        {"bytes after IEND", trailing, ""},
        {"no IEND", Bytes(good.begin(), good.end() - 12), "ends without IEND"},
        {"a flipped bit", wrongCrc, "has a wrong CRC"},
        {"IHDR not first", Join(good, headerLater), "does not start with IHDR"},
        {"IHDR twice", Join(good, twoHeaders), "has a second IHDR"},
        {"no image data", Join(good, withoutData), "has no image data"},
        {"another format", gif, "not a PNG file"},
        {"nothing", {}, "not a PNG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngCheck::Result r = PngCheck::Check(c.bytes, kBannerLike);
        EXPECT_EQ(r.ok, c.error.empty()) << r.error;
        if (c.error.empty()) {
            EXPECT_EQ(r.width, 4u);
            EXPECT_EQ(r.height, 3u);
        } else {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
    }
}

TEST(PngCheckTest, SizeLimitsHoldPerSideAndInAll) {
    struct Case {
        int width, height;
        PictureLimits limits;
        bool ok;
    } cases[] = {
        {8, 2, {8, 16}, true},     // both bounds met exactly
        {9, 1, {8, 100}, false},   // one side too long
        {1, 9, {8, 100}, false},
        {4, 4, {8, 15}, false},    // each side fits, the area does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        PngCheck::Result r = PngCheck::Check(Encoded(c.width, c.height), c.limits);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (!c.ok) {
            EXPECT_NE(r.error.find("declares"), std::string::npos) << r.error;
        }
    }
}

}  // namespace
