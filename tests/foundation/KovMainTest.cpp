/*
 * Checks KovMain's static helpers for bit arrays, little-endian numbers, number text and day
 * arithmetic, mostly through tables of inputs and expected results. The helpers that write change
 * the caller's array in place, so a test hands them a copy or compares the whole array afterwards,
 * which also shows that neighbouring bytes stay as they were. Much of the weight lies on positions
 * outside the array, where reads give false or 0 and writes do nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/KovMain.h"

using tundra::KovMain;

namespace {

// One bit number tried on one array, with the whole array expected after setting and after
// clearing that bit.
struct ByteBitCase {
    std::vector<uint8_t> bytes;
    int no;
    bool isSet;
    std::vector<uint8_t> afterSet;
    std::vector<uint8_t> afterUnset;
};

TEST(KovMainTest, ByteBitArray) {
    // Bits count from the lowest bit of byte 0. Bit 10 is byte 10 / 8 = 1, bit 10 % 8 = 2, so its
    // mask is 0x04; bit 15 is the top bit of byte 1, 0x80.
    const ByteBitCase cases[] = {
        {{0x00, 0x04}, 10, true, {0x00, 0x04}, {0x00, 0x00}},
        {{0x00, 0x00}, 7, false, {0x80, 0x00}, {0x00, 0x00}},
        {{0xFF, 0x00}, 0, true, {0xFF, 0x00}, {0xFE, 0x00}},
        {{0x00, 0x00}, 15, false, {0x00, 0x80}, {0x00, 0x00}},
        // -1 means "no flag": byte 0 with a shift past its width, never touched.
        {{0xFF, 0x00}, -1, false, {0xFF, 0x00}, {0xFF, 0x00}},
        {{0x00, 0x00}, -1, false, {0x00, 0x00}, {0x00, 0x00}},
        {{0xFF, 0xFF}, -7, false, {0xFF, 0xFF}, {0xFF, 0xFF}},
        // Outside the array: reads false, writes nothing.
        {{0xFF, 0xFF}, 16, false, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {{0xFF, 0xFF}, -8, false, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {{0xFF, 0xFF}, 1 << 30, false, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {{}, 0, false, {}, {}},
    };
    for (const ByteBitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bit " << c.no);
        EXPECT_EQ(KovMain::GetBitArray(c.bytes, c.no), c.isSet);
        std::vector<uint8_t> set = c.bytes;
        KovMain::SetBitArray(set, c.no);
        EXPECT_EQ(set, c.afterSet);
        // Clearing starts from the original bytes again, not from the result of setting.
        std::vector<uint8_t> unset = c.bytes;
        KovMain::UnsetBitArray(unset, c.no);
        EXPECT_EQ(unset, c.afterUnset);
    }
}

struct WordBitCase {
    std::vector<int32_t> words;
    int no;
    bool isSet;
    std::vector<int32_t> afterSet;
    std::vector<int32_t> afterUnset;
};

TEST(KovMainTest, WordBitArray) {
    // Here 32 bits go to a word: bit 32 is the lowest bit of word 1, and bit 31 is the sign bit of
    // word 0, so setting it in 0 gives INT32_MIN. With two words, 64 is the first number past the
    // end and -33 is already outside at the front.
    const WordBitCase cases[] = {
        {{0, 1}, 32, true, {0, 1}, {0, 0}},
        {{0, 0}, 31, false, {INT32_MIN, 0}, {0, 0}},
        {{-1, 0}, 5, true, {-1, 0}, {-1 & ~32, 0}},
        // The word form takes -1 as bit 31 of word 0.
        {{INT32_MIN, 0}, -1, true, {INT32_MIN, 0}, {0, 0}},
        {{-1, -1}, 64, false, {-1, -1}, {-1, -1}},
        {{-1, -1}, -33, false, {-1, -1}, {-1, -1}},
    };
    for (const WordBitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bit " << c.no);
        EXPECT_EQ(KovMain::GetBitArray(c.words, c.no), c.isSet);
        std::vector<int32_t> set = c.words;
        KovMain::SetBitArray(set, c.no);
        EXPECT_EQ(set, c.afterSet);
        std::vector<int32_t> unset = c.words;
        KovMain::UnsetBitArray(unset, c.no);
        EXPECT_EQ(unset, c.afterUnset);
    }
}

TEST(KovMainTest, ReadsLittleEndianUnsignedBytes) {
    const std::vector<uint8_t> ff = {0xFF, 0xFF, 0xFF, 0xFF};
    // Bytes of 0xFF show up sign extension: a byte taken as signed would give -1 here. Only the
    // four-byte form may be negative, as it fills the whole int.
    EXPECT_EQ(KovMain::GetByteToShort(ff, 0), 65535);
    EXPECT_EQ(KovMain::GetByteTo3Byte(ff, 0), 16777215);
    EXPECT_EQ(KovMain::GetByteToInt(ff, 0), -1);

    const std::vector<uint8_t> bin = {0x00, 0x78, 0x56, 0x34, 0x92};
    // From index 1 the bytes are 78 56 34 92, lowest first, which makes 0x92345678. Its top bit is
    // set, so the int is negative.
    EXPECT_EQ(KovMain::GetByteToInt(bin, 1), int32_t(0x92345678u));
    EXPECT_EQ(KovMain::GetByteTo3Byte(bin, 2), 0x923456);
    EXPECT_EQ(KovMain::GetByteToShort(bin, 3), 0x9234);
    // Past the end: 0 rather than a read outside the array.
    EXPECT_EQ(KovMain::GetByteToInt(bin, 2), 0);
    EXPECT_EQ(KovMain::GetByteToShort(bin, -1), 0);
}

TEST(KovMainTest, WritesLittleEndian) {
    std::vector<uint8_t> bin(6, 0xAA);
    // 1000 is 0x3E8, stored as E8 03 00 00 at indexes 1 to 4. The 0xAA on either side must
    // survive.
    KovMain::SetByteFromInt(bin, 1000, 1);
    EXPECT_EQ(bin, (std::vector<uint8_t>{0xAA, 0xE8, 0x03, 0x00, 0x00, 0xAA}));
    // This overlaps the number before it: -2 is FE FF FF FF and goes to indexes 2 to 5, the last
    // place where four bytes still fit.
    KovMain::SetByteFromInt(bin, -2, 2);
    EXPECT_EQ(bin, (std::vector<uint8_t>{0xAA, 0xE8, 0xFE, 0xFF, 0xFF, 0xFF}));
    std::vector<uint8_t> before = bin;
    KovMain::SetByteFromInt(bin, 7, 3);  // would run past the end
    // Nothing is written at all, not even the three bytes that would have fitted.
    EXPECT_EQ(bin, before);
}

struct NumberCase {
    int num, zero, radix;
    const char* text;
};

TEST(KovMainTest, KovNumberString) {
    // The second number is the width: shorter values get leading zeros, and larger ones become the
    // largest that fits, radix^zero - 1. So 1234 in three decimal digits is 999, and 64 in two
    // octal digits is 77, which is 63. Width 0 leaves no text.
    const NumberCase cases[] = {
        {7, 3, 10, "007"},       {1234, 3, 10, "999"},  {255, 2, 16, "ff"},
        {300, 2, 16, "ff"},      {5, 0, 10, ""},        {0, 1, 10, "0"},
        {5, 4, 2, "0101"},       {9, 2, 8, "11"},       {64, 2, 8, "77"},
        {10, 1, 16, "a"},        {999, 3, 10, "999"},   {1000, 3, 10, "999"},
        // Wide enough that radix^zero passes every int: the value is shown in full.
        {2147483647, 12, 10, "002147483647"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(KovMain::KovNumberString(c.num, c.zero, c.radix), c.text)
            << c.num << ", " << c.zero << ", " << c.radix;
    }
}

TEST(KovMainTest, KovAddDaysMovesWholeDays) {
    using namespace std::chrono;
    // 2024 is a leap year, so two days on from 28 February passes the 29th and ends on 1 March.
    const system_clock::time_point t = sys_days{year{2024} / February / 28} + hours{13};
    EXPECT_EQ(KovMain::KovAddDays(t, 2), sys_days{year{2024} / March / 1} + hours{13});
    // 28 February is day 31 + 28 = 59 of its year, so 59 days back is the last day of the year
    // before, still at 13:00.
    EXPECT_EQ(KovMain::KovAddDays(t, -59), sys_days{year{2023} / December / 31} + hours{13});
}

}  // namespace
