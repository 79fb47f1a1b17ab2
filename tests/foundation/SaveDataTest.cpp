/*
 * Pins down the 37-byte image of a SaveData record: where each field sits, what a fresh record
 * looks like, and how foreign or broken images are read. FreshImage is the reference written out
 * by hand; tests change single bytes of it and compare with what SaveDataToByte and
 * SaveDataFromByte make of the record. Too few bytes give no record, while enough bytes give one
 * even if their content is odd.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/GlobalData.h"
#include "foundation/KovMain.h"
#include "foundation/SaveData.h"

using tundra::GlobalData;
using tundra::SaveData;

namespace {

// Layout by offset: 0 version (1000 is E8 03), 4 BgNo, 8 bgm, 9 se, 10 fps, 11 the bits for
// answer1, answer2 and scriptSkip, 12 memoSave, 13 the 20 flag bytes, 33 langChange. That is 13 +
// 20 + 4 = 37 bytes, with numbers stored lowest byte first.
std::vector<uint8_t> FreshImage() {
    std::vector<uint8_t> image = {0xE8, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01,
                                  0x00, 0x00};
    image.insert(image.end(), 20, 0x00);
    image.insert(image.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    return image;
}

// Compares field by field, so a failure names the field. A field added to SaveData must be added
// here too, or the round trips will not notice its loss.
void ExpectSameFields(const SaveData& a, const SaveData& b) {
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.BgNo, b.BgNo);
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.bgm, b.bgm);
    EXPECT_EQ(a.se, b.se);
    EXPECT_EQ(a.langChange, b.langChange);
    EXPECT_EQ(a.answer1, b.answer1);
    EXPECT_EQ(a.answer2, b.answer2);
    EXPECT_EQ(a.scriptSkip, b.scriptSkip);
    EXPECT_EQ(a.memoSave, b.memoSave);
    EXPECT_EQ(a.fps, b.fps);
}

TEST(SaveDataTest, FreshRecordImageAndBack) {
    EXPECT_EQ(SaveData::SaveDataByteSize(), 37);
    const std::vector<uint8_t> image = SaveData::SaveDataToByte(SaveData{});
    EXPECT_EQ(image, FreshImage());
    std::optional<SaveData> back = SaveData::SaveDataFromByte(image);
    ASSERT_TRUE(back);
    ExpectSameFields(*back, SaveData{});
}

TEST(SaveDataTest, EveryFieldRoundTrips) {
    SaveData data;
    // The values differ from the defaults. A negative number covers the sign, the first and last
    // flag bytes cover both ends of the array, and answer2 stays false so that a swap with answer1
    // would show.
    data.BgNo = -123456;
    data.flag[0] = 0x81;
    data.flag[19] = 0x5A;
    data.bgm = false;
    data.se = false;
    data.langChange = tundra::KOV_LANGUAGE_EN;
    data.answer1 = true;
    data.scriptSkip = true;
    data.memoSave = 0xC3;
    data.fps = 3;
    std::optional<SaveData> back = SaveData::SaveDataFromByte(SaveData::SaveDataToByte(data));
    ASSERT_TRUE(back);
    ExpectSameFields(*back, data);
}

TEST(SaveDataTest, FlagBitsLandAtTheirOffsets) {
    struct Case {
        GlobalData::FLAG_ID flag;
        size_t offset;
        uint8_t byte;
    };
    // A flag sits in byte 13 + flag / 8 under the mask 1 << flag % 8. Offset 13 + 8 with 0x04 thus
    // means flag 8 * 8 + 2 = 66, and offset 25 with 0x20 means 12 * 8 + 5 = 101. Moving an enum
    // value would change the meaning of existing saves.
    const Case cases[] = {
        {GlobalData::FLAG_ID_BG067_CLEAR, 13, 0x01},
        {GlobalData::FLAG_ID_CLEAR, 13 + 8, 0x04},
        {GlobalData::FLAG_ID_SCRIPT_SP_002, 25, 0x20},
    };
    for (const Case& c : cases) {
        SaveData data;
        tundra::KovMain::SetBitArray(data.flag, c.flag);
        std::vector<uint8_t> expected = FreshImage();
        expected[c.offset] = c.byte;
        EXPECT_EQ(SaveData::SaveDataToByte(data), expected) << "flag " << c.flag;
    }
}

TEST(SaveDataTest, FpsKeepsItsLowByte) {
    SaveData data;
    // 0x1FF needs nine bits and the image has one byte for it, so 511 is stored as 255.
    data.fps = 0x1FF;
    EXPECT_EQ(SaveData::SaveDataToByte(data)[10], 0xFF);
}

// What a file image reads as: none, or a record whose fields the check looks at.
struct ImageCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
    // Runs only for accepted images, so rejected cases can leave it null.
    std::function<void(const SaveData&)> check;
};

// Works on its own copy, so calls can be nested and the caller's image stays as it was. The offset
// must lie inside the image.
std::vector<uint8_t> With(std::vector<uint8_t> image, size_t offset, uint8_t value) {
    image[offset] = value;
    return image;
}

TEST(SaveDataTest, ReadingImages) {
    std::vector<uint8_t> oversized = FreshImage();
    oversized[4] = 42;
    oversized.insert(oversized.end(), {0x01, 0x02, 0x03});
    std::vector<uint8_t> truncated = FreshImage();
    truncated.pop_back();
    // The version bytes become 07 03 00 80, which is not 1000. The record is still read, and its
    // version comes back as 1000.
    std::vector<uint8_t> otherVersion = With(With(FreshImage(), 0, 0x07), 3, 0x80);
    otherVersion[4] = 9;

    const ImageCase cases[] = {
        {"empty", {}, false, nullptr},
        {"truncated by one", truncated, false, nullptr},
        {"a single byte", {0xE8}, false, nullptr},
        {"oversized, tail ignored", oversized, true,
         [](const SaveData& d) {
             EXPECT_EQ(d.BgNo, 42);
             EXPECT_EQ(d.langChange, tundra::KOV_LANGUAGE_NON);
         }},
        {"other version read anyway", otherVersion, true,
         [](const SaveData& d) {
             EXPECT_EQ(d.version, 1000);
             EXPECT_EQ(d.BgNo, 9);
         }},
        {"reserved bits ignored", With(FreshImage(), 11, 0x1F), true,
         [](const SaveData& d) {
             EXPECT_TRUE(d.answer1 && d.answer2 && d.scriptSkip);
             // 0x1F sets five bits, but only the lower three carry fields; writing the record
             // again drops the other two.
             EXPECT_EQ(SaveData::SaveDataToByte(d)[11], 0x07);
         }},
        {"only answer2", With(FreshImage(), 11, 0x02), true,
         [](const SaveData& d) {
             EXPECT_FALSE(d.answer1);
             EXPECT_TRUE(d.answer2);
             EXPECT_FALSE(d.scriptSkip);
         }},
        {"any non-zero byte is on", With(With(FreshImage(), 8, 0x02), 9, 0x00), true,
         [](const SaveData& d) {
             EXPECT_TRUE(d.bgm);
             EXPECT_FALSE(d.se);
             // Reading takes 0x02 as on, and writing turns it into a plain 1.
             EXPECT_EQ(SaveData::SaveDataToByte(d)[8], 0x01);
         }},
        {"fps unsigned", With(FreshImage(), 10, 0xFF), true,
         [](const SaveData& d) { EXPECT_EQ(d.fps, 255); }},
        {"garbage", std::vector<uint8_t>(37, 0xA5), true,
         [](const SaveData& d) {
             EXPECT_EQ(d.BgNo, int32_t(0xA5A5A5A5u));
             EXPECT_EQ(d.memoSave, 0xA5);
             EXPECT_EQ(d.flag[19], 0xA5);
             // The number matches no language and is still kept as it is, so code that uses
             // langChange cannot count on a known value.
             EXPECT_EQ(int32_t(d.langChange), int32_t(0xA5A5A5A5u));
             // 0xA5 is 1010 0101 in binary: bits 0 and 2 are set and bit 1 is not.
             EXPECT_TRUE(d.answer1);
             EXPECT_FALSE(d.answer2);
             EXPECT_TRUE(d.scriptSkip);
         }},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<SaveData> data = SaveData::SaveDataFromByte(c.bytes);
        // Leaves the test on a mismatch, before an image accepted by mistake could call an empty
        // check.
        ASSERT_EQ(data.has_value(), c.accepted);
        if (data) c.check(*data);
    }
}

TEST(SaveDataTest, ResetKeepsSettingsAndExtras) {
    SaveData data;
    data.BgNo = 55;
    data.flag.fill(0xFF);
    data.answer1 = true;
    data.answer2 = true;
    data.memoSave = 9;
    data.bgm = false;
    data.se = false;
    data.fps = 0;
    data.scriptSkip = true;
    data.langChange = tundra::KOV_LANGUAGE_JA;
    // Copied after all the changes, so apart from the two fields set back below, each field must
    // keep its value through the reset.
    SaveData expected = data;
    expected.BgNo = 1;
    expected.flag.fill(0);

    data.ResetSaveData();
    ExpectSameFields(data, expected);
}

}  // namespace
