#pragma once
#include "BuildSettings.h"

namespace tundra {

class GLOBAL_DATA_CONST {
public:
    static constexpr const char* SAVE_DATA_FILE_NAME = "save.bin";
    // Bit capacity of the flag bytes in the save record (20 bytes).
    static constexpr int FLAG_MAX = 160;
    // Store page opened when the player agrees to review the game; a build setting, and
    // empty (nothing is opened) until the store listing exists.
    static constexpr const char* REVIEW_SITE = BuildSettings::REVIEW_SITE;
};

}  // namespace tundra
