/*
 * Checks the one save record behind GlobalData's static calls: its defaults, its flag bits, its
 * settings, and what a new game clears. Tests write through the setters or replace the whole
 * record, then read it back through the getters or as the bytes of GetSaveBin. Since the record is
 * shared by the whole process, the fixture puts in a default one before and after each test.
 */
#include <gtest/gtest.h>

#include "foundation/GlobalData.h"

using tundra::GlobalData;
using tundra::SaveData;

namespace {

// Where the flag bytes start in the serialized record. Flag n sits in byte n / 8 after this
// offset, at bit n % 8 counted from the lowest, so flag 159 is byte 19, mask 0x80.
constexpr size_t FLAG_OFFSET = 13;

class GlobalDataTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalData::SetSaveData(SaveData{}); }
    void TearDown() override { GlobalData::SetSaveData(SaveData{}); }
};

TEST_F(GlobalDataTest, FreshRecordHasNoFlags) {
    // Starts at the "no flag" value, which must read as unset too.
    for (int no = GlobalData::FLAG_ID_NON; no <= GlobalData::FLAG_MAX; ++no) {
        EXPECT_FALSE(GlobalData::IsFlag(GlobalData::FLAG_ID(no))) << no;
    }
    EXPECT_EQ(GlobalData::GetBgNo(), 1);
    EXPECT_TRUE(GlobalData::GetBGM());
    EXPECT_TRUE(GlobalData::GetSE());
    EXPECT_EQ(GlobalData::GetFps(), 1);
    EXPECT_FALSE(GlobalData::IsScriptSkip());
    EXPECT_FALSE(GlobalData::IsLangChange());
}

TEST_F(GlobalDataTest, SetFlagTouchesExactlyItsBit) {
    GlobalData::SetFlag(GlobalData::FLAG_ID_CLEAR);
    std::vector<uint8_t> expected = SaveData::SaveDataToByte(SaveData{});
    // Byte 8 with mask 0x04 is flag 8 * 8 + 2 = 66. Comparing the whole record also catches a
    // write to any other byte.
    expected[FLAG_OFFSET + 8] = 0x04;
    EXPECT_EQ(GlobalData::GetSaveBin(), expected);
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR));
    EXPECT_FALSE(GlobalData::IsFlag(GlobalData::FLAG_ID_BG005_SET_ITEM));
    EXPECT_FALSE(GlobalData::IsFlag(GlobalData::FLAG_ID_BG077_CLEAR));
}

// Room data uses -1 for "no flag", and a flag number read from damaged data may be
// anything: neither may reach memory outside the record's flag bytes.
TEST_F(GlobalDataTest, FlagsOutsideTheRecordAreHarmless) {
    // The values sit around the edges of the division by 8: -7 / 8 truncates to byte 0, which
    // exists, while -8 / 8 gives byte -1. At the other end 160 / 8 is byte 20, one past the last.
    const int outside[] = {GlobalData::FLAG_ID_NON, -7, -8, -1000, 160, 161, 1 << 20, INT32_MIN,
                           INT32_MAX};
    const std::vector<uint8_t> before = GlobalData::GetSaveBin();
    for (int no : outside) {
        GlobalData::SetFlag(GlobalData::FLAG_ID(no));
        EXPECT_FALSE(GlobalData::IsFlag(GlobalData::FLAG_ID(no))) << no;
    }
    EXPECT_EQ(GlobalData::GetSaveBin(), before);

    // The last bit the record holds is still an ordinary bit.
    GlobalData::SetFlag(GlobalData::FLAG_ID(159));
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID(159)));
    EXPECT_EQ(GlobalData::GetSaveBin()[FLAG_OFFSET + 19], 0x80);
}

TEST_F(GlobalDataTest, AidsAreAlwaysOpen) {
    // The stored values differ on purpose: the getters must answer true even where the record
    // holds false or 0.
    SaveData data;
    data.answer1 = false;
    data.answer2 = true;
    data.memoSave = 0;
    GlobalData::SetSaveData(data);
    EXPECT_TRUE(GlobalData::IsAnswerFlag(0));
    EXPECT_TRUE(GlobalData::IsAnswerFlag(1));
    EXPECT_TRUE(GlobalData::IsMemoSaveFlag());
}

TEST_F(GlobalDataTest, LanguageChoice) {
    GlobalData::SetLangChange(tundra::KOV_LANGUAGE_JA);
    EXPECT_TRUE(GlobalData::IsLangChange());
    EXPECT_EQ(GlobalData::GetLangChange(), tundra::KOV_LANGUAGE_JA);
    // Storing the "no language" value takes the choice back, so IsLangChange turns false again.
    GlobalData::SetLangChange(tundra::KOV_LANGUAGE_NON);
    EXPECT_FALSE(GlobalData::IsLangChange());
}

TEST_F(GlobalDataTest, NewGameKeepsSettings) {
    // Sound, music and frame rate get values other than the defaults, so a reset that restored
    // defaults would fail the checks below. The view and the two flags are progress and must go
    // back to a fresh game's.
    GlobalData::SetBGM(false);
    GlobalData::SetSE(false);
    GlobalData::SetFps(7);  // stored as given; clamping happens where it is applied
    GlobalData::SetScriptSkipFlag(true);
    GlobalData::SetLangChange(tundra::KOV_LANGUAGE_EN);
    GlobalData::SetBgNo(42);
    GlobalData::SetFlag(GlobalData::FLAG_ID_BG009_OPEN_LEFT_UP);
    GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_SP_002);

    GlobalData::ResetSaveData();

    EXPECT_FALSE(GlobalData::GetBGM());
    EXPECT_FALSE(GlobalData::GetSE());
    EXPECT_EQ(GlobalData::GetFps(), 7);
    EXPECT_TRUE(GlobalData::IsScriptSkip());
    EXPECT_EQ(GlobalData::GetLangChange(), tundra::KOV_LANGUAGE_EN);
    EXPECT_EQ(GlobalData::GetBgNo(), 1);
    EXPECT_FALSE(GlobalData::IsFlag(GlobalData::FLAG_ID_BG009_OPEN_LEFT_UP));
    EXPECT_FALSE(GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_SP_002));
}

TEST_F(GlobalDataTest, SetSaveDataReplacesTheRecord) {
    SaveData data;
    data.BgNo = 30;
    // Here the index is into the flag array itself, without FLAG_OFFSET: 12 * 8 + 5 = 101, and bit
    // 5 is 0x20.
    data.flag[12] = 0x20;  // flag 101
    GlobalData::SetSaveData(data);
    EXPECT_EQ(GlobalData::GetBgNo(), 30);
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_SP_002));
    EXPECT_EQ(GlobalData::GetSaveBin(), SaveData::SaveDataToByte(data));
}

}  // namespace
