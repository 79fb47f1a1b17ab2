#pragma once

namespace tundra {

class GLOBAL_DATA_CONST {
public:
    static constexpr const char* SAVE_DATA_FILE_NAME = "save.bin";
    // Bit capacity of the flag bytes in the save record (20 bytes).
    static constexpr int FLAG_MAX = 160;
    // Store page opened when the player agrees to review the game. Placeholder until
    // the store listing exists; it must stay an https address.
    static constexpr const char* REVIEW_SITE =
        "https://play.google.com/store/apps/details?id=com.example.tundra";
};

}  // namespace tundra
