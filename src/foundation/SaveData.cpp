/*
 * Turns a save record into a fixed-size byte image and back, and resets the progress part of a
 * record. Writer and reader share one table of offsets, so a field moved there moves for both.
 * 32-bit numbers go through KovMain's little-endian packing, while switches and small settings
 * take one byte or one bit.
 */
#include "foundation/SaveData.h"

#include <algorithm>

#include "foundation/KovMain.h"

namespace tundra {
namespace {
// Offsets in the file image.
constexpr int OFFSET_VERSION = 0;
constexpr int OFFSET_BG_NO = 4;
constexpr int OFFSET_BGM = 8;
constexpr int OFFSET_SE = 9;
constexpr int OFFSET_FPS = 10;
constexpr int OFFSET_BITS = 11;
constexpr int OFFSET_MEMO_SAVE = 12;
constexpr int OFFSET_FLAG = 13;
constexpr int OFFSET_LANG = OFFSET_FLAG + SaveData::FLAG_BYTE_SIZE;
// The flag block must come to 20 bytes: 13 + 20 puts the language at 33, and its four bytes end at
// 37. A change to FLAG_MAX that alters this stops the build here instead of shifting the language
// in existing saves.
static_assert(OFFSET_LANG + 4 == SaveData::SaveDataByteSize());

constexpr uint8_t BIT_ANSWER1 = 0x01;
constexpr uint8_t BIT_ANSWER2 = 0x02;
constexpr uint8_t BIT_SCRIPT_SKIP = 0x04;
}  // namespace

void SaveData::SetByteFromInt(std::span<uint8_t> bin, int32_t set, int bin_no) {
    KovMain::SetByteFromInt(bin, set, bin_no);
}

int32_t SaveData::SetByteToInt(std::span<const uint8_t> bin, int bin_no) {
    return KovMain::GetByteToInt(bin, bin_no);
}

std::vector<uint8_t> SaveData::SaveDataToByte(const SaveData& data) {
    std::vector<uint8_t> bin(size_t(SaveDataByteSize()), 0);
    // The version is written as the one this program knows, whatever the record holds.
    SetByteFromInt(bin, VERSION, OFFSET_VERSION);
    SetByteFromInt(bin, data.BgNo, OFFSET_BG_NO);
    bin[OFFSET_BGM] = data.bgm ? 1 : 0;
    bin[OFFSET_SE] = data.se ? 1 : 0;
    // Keeps only the low byte, so an index of 256 would be read back as 0.
    bin[OFFSET_FPS] = uint8_t(data.fps);
    // answer1 and scriptSkip together give 0x01 | 0x04 = 0x05; the upper five bits are written as
    // 0 and ignored by the reader.
    bin[OFFSET_BITS] = uint8_t((data.answer1 ? BIT_ANSWER1 : 0) | (data.answer2 ? BIT_ANSWER2 : 0) |
                               (data.scriptSkip ? BIT_SCRIPT_SKIP : 0));
    bin[OFFSET_MEMO_SAVE] = data.memoSave;
    std::copy(data.flag.begin(), data.flag.end(), bin.begin() + OFFSET_FLAG);
    SetByteFromInt(bin, data.langChange, OFFSET_LANG);
    return bin;
}

std::optional<SaveData> SaveData::SaveDataFromByte(std::span<const uint8_t> bin) {
    if (bin.size() < size_t(SaveDataByteSize())) return std::nullopt;
    SaveData data;
    data.BgNo = SetByteToInt(bin, OFFSET_BG_NO);
    data.bgm = bin[OFFSET_BGM] != 0;
    data.se = bin[OFFSET_SE] != 0;
    data.fps = bin[OFFSET_FPS];
    data.answer1 = (bin[OFFSET_BITS] & BIT_ANSWER1) != 0;
    data.answer2 = (bin[OFFSET_BITS] & BIT_ANSWER2) != 0;
    data.scriptSkip = (bin[OFFSET_BITS] & BIT_SCRIPT_SKIP) != 0;
    data.memoSave = bin[OFFSET_MEMO_SAVE];
    std::copy_n(bin.begin() + OFFSET_FLAG, FLAG_BYTE_SIZE, data.flag.begin());
    data.langChange = KOV_LANGUAGE(SetByteToInt(bin, OFFSET_LANG));
    return data;
}

void SaveData::ResetSaveData() {
    BgNo = 1;
    flag.fill(0);
}

}  // namespace tundra
