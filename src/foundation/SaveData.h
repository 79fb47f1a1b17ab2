#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/GLOBAL_DATA_CONST.h"
#include "text/KovLanguage.h"

namespace tundra {

// All progress and settings of the game, and its fixed 37-byte image in save.bin.
// Field order and defaults are those of a new game.
class SaveData {
public:
    static constexpr int FLAG_BYTE_SIZE = GLOBAL_DATA_CONST::FLAG_MAX / 8;
    static constexpr int32_t VERSION = 1000;

    int32_t version = VERSION;
    int32_t BgNo = 1;  // room view to resume at
    std::array<uint8_t, FLAG_BYTE_SIZE> flag{};
    bool bgm = true;
    bool se = true;
    KOV_LANGUAGE langChange = KOV_LANGUAGE_NON;
    bool answer1 = false;  // stored and carried through, never set by the game
    bool answer2 = false;  // likewise
    bool scriptSkip = false;
    uint8_t memoSave = 0;  // likewise
    int32_t fps = 1;       // frame-rate index, limited where it is applied

    // Little-endian 32-bit packing of the file image (bytes outside bin are left alone;
    // a read past the end gives 0). SetByteToInt is the reader despite its name.
    static void SetByteFromInt(std::span<uint8_t> bin, int32_t set, int bin_no);
    static int32_t SetByteToInt(std::span<const uint8_t> bin, int bin_no);

    static constexpr int SaveDataByteSize() { return 37; }
    static std::vector<uint8_t> SaveDataToByte(const SaveData& data);
    // None when bin is shorter than the image. Nothing else is checked: the version
    // bytes are ignored and so is anything after the image.
    static std::optional<SaveData> SaveDataFromByte(std::span<const uint8_t> bin);

    // A new game: back to view 1 with no flags. Settings and the stored extras stay.
    void ResetSaveData();
};

}  // namespace tundra
