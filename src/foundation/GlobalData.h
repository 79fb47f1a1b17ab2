#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/SaveData.h"
#include "text/KovLanguage.h"

namespace tundra {

class KovJsonFile;

// The one current save record and the loaded texts, shared by every scene. Scenes keep
// no copy of progress; they ask here each time. Main thread only: file jobs get a
// byte image, never this store.
class GlobalData {
public:
    // Values are bit positions in save.bin: append only, never renumber.
    enum FLAG_ID : int32_t {
        FLAG_ID_NON = -1,  // no flag; reads false and is never stored
        FLAG_ID_BG067_CLEAR = 0,
        FLAG_ID_BG009_OPEN_RIGHT_DOWN = 1,
        FLAG_ID_BG009_ITEM_RIGHT_DOWN = 2,
        FLAG_ID_BG061_CLEAR = 3,
        FLAG_ID_BG009_OPEN_LEFT_UP = 4,
        FLAG_ID_BG009_ITEM_LEFT_UP = 5,
        FLAG_ID_BG010_SET_ITEM = 6,
        FLAG_ID_BG062_CLEAR = 7,
        FLAG_ID_BG009_OPEN_RIGHT_UP = 8,
        FLAG_ID_BG009_ITEM_RIGHT_UP = 9,
        FLAG_ID_SET_BRUSH = 10,
        FLAG_ID_BG004_SET_ITEM = 11,
        FLAG_ID_BG065_CLEAR = 12,
        FLAG_ID_BG009_OPEN_RIGHT_CENTER = 13,
        FLAG_ID_BG009_ITEM_RIGHT_CENTER = 14,
        FLAG_ID_BG013_SET_ITEM = 15,
        FLAG_ID_BG011_CLEAR = 16,
        FLAG_ID_BG073_CLEAR = 17,
        FLAG_ID_BG031_OPEN_LEFT = 18,
        FLAG_ID_BG031_ITEM_LEFT = 19,
        FLAG_ID_BG074_CLEAR = 20,
        FLAG_ID_BG031_OPEN_RIGHT = 21,
        FLAG_ID_BG031_ITEM_RIGHT = 22,
        FLAG_ID_BG029_SET_ITEM = 23,
        FLAG_ID_BG028_CLEAR_LEFT = 24,
        FLAG_ID_BG030_SET_ITEM = 25,
        FLAG_ID_BG028_CLEAR_RIGHT = 26,
        FLAG_ID_BG064_CLEAR = 27,
        FLAG_ID_BG009_OPEN_CENTER_CENTER = 28,
        FLAG_ID_BG009_ITEM_CENTER_CENTER = 29,
        FLAG_ID_BG068_CLEAR = 30,
        FLAG_ID_BG012_OPEN_RIGHT = 31,
        FLAG_ID_BG012_ITEM_RIGHT = 32,
        FLAG_ID_BG027_SET_ITEM = 33,
        FLAG_ID_BG026_CLEAR = 34,
        FLAG_ID_BG075_CLEAR = 35,
        FLAG_ID_BG033_CLEAR = 36,
        FLAG_ID_BG033_ITEM = 37,
        FLAG_ID_BG076_CLEAR = 38,
        FLAG_ID_BG043_CLEAR = 39,
        FLAG_ID_BG043_SET_ITEM = 40,
        FLAG_ID_BG063_CLEAR = 41,
        FLAG_ID_BG009_OPEN_LEFT_CENTER = 42,
        FLAG_ID_BG009_ITEM_LEFT_CENTER = 43,
        FLAG_ID_BG069_CLEAR = 44,
        FLAG_ID_BG012_OPEN_CENTER = 45,
        FLAG_ID_BG012_ITEM_CENTER = 46,
        FLAG_ID_BG008_SET_ITEM = 47,
        FLAG_ID_BG006_CLEAR = 48,
        FLAG_ID_BG070_CLEAR = 49,
        FLAG_ID_BG012_OPEN_LEFT = 50,
        FLAG_ID_BG012_ITEM_LEFT = 51,
        FLAG_ID_SET_DAISHA1 = 52,
        FLAG_ID_SET_DAISHA2 = 53,
        FLAG_ID_BG006_SET_ITEM = 54,
        FLAG_ID_BG066_CLEAR = 55,
        FLAG_ID_BG009_OPEN_LEFT_DOWN = 56,
        FLAG_ID_BG009_ITEM_LEFT_DOWN = 57,
        FLAG_ID_BG072_CLEAR = 58,
        FLAG_ID_BG016_OPEN_RIGHT = 59,
        FLAG_ID_BG016_ITEM_RIGHT = 60,
        FLAG_ID_BG053_SET_ITEM = 61,
        FLAG_ID_BG071_CLEAR = 62,
        FLAG_ID_BG016_OPEN_LEFT = 63,
        FLAG_ID_BG016_ITEM_LEFT = 64,
        FLAG_ID_BG005_SET_ITEM = 65,
        FLAG_ID_CLEAR = 66,  // the ending has been reached; "...2" flags belong after it
        FLAG_ID_BG077_CLEAR = 67,
        FLAG_ID_BG009_OPEN_LEFT_UP2 = 68,
        FLAG_ID_BG009_ITEM_LEFT_UP2 = 69,
        FLAG_ID_BG078_CLEAR = 70,
        FLAG_ID_BG009_OPEN_LEFT_DOWN2 = 71,
        FLAG_ID_BG009_ITEM_LEFT_DOWN2 = 72,
        FLAG_ID_BG079_CLEAR = 73,
        FLAG_ID_BG009_OPEN_RIGHT_DOWN2 = 74,
        FLAG_ID_BG009_ITEM_RIGHT_DOWN2 = 75,
        FLAG_ID_BG080_CLEAR = 76,
        FLAG_ID_BG012_OPEN_LEFT2 = 77,
        FLAG_ID_BG012_ITEM_LEFT2 = 78,
        FLAG_ID_BG081_CLEAR = 79,
        FLAG_ID_BG012_OPEN_CENTER2 = 80,
        FLAG_ID_BG012_ITEM_CENTER2 = 81,
        FLAG_ID_BG082_CLEAR = 82,
        FLAG_ID_BG012_OPEN_RIGHT2 = 83,
        FLAG_ID_BG012_ITEM_RIGHT2 = 84,
        FLAG_ID_BG083_CLEAR = 85,
        FLAG_ID_BG031_OPEN_LEFT2 = 86,
        FLAG_ID_BG031_ITEM_LEFT2 = 87,
        FLAG_ID_BG086_CLEAR = 88,
        FLAG_ID_BG028_CLEAR_CARD = 89,
        FLAG_ID_BG028_ITEM = 90,
        FLAG_ID_BG001_ITEM = 91,
        FLAG_ID_BG025_ITEM = 92,
        FLAG_ID_BG036_ITEM = 93,
        FLAG_ID_SCRIPT_001 = 94,
        FLAG_ID_SCRIPT_002 = 95,
        FLAG_ID_SCRIPT_003 = 96,
        FLAG_ID_SCRIPT_004 = 97,
        FLAG_ID_SCRIPT_005 = 98,  // reserved: no story sets it, the bit stays taken
        FLAG_ID_SCRIPT_006 = 99,  // reserved likewise
        FLAG_ID_SCRIPT_SP_001 = 100,
        FLAG_ID_SCRIPT_SP_002 = 101,
        FLAG_MAX = 102,  // count of flags, never set
    };
    static_assert(FLAG_MAX <= GLOBAL_DATA_CONST::FLAG_MAX, "flags must fit in the save record");

    // Progress. Flags are only ever cleared all together, by ResetSaveData.
    static void SetFlag(FLAG_ID no);
    static bool IsFlag(FLAG_ID no);
    static void SetBgNo(int no);
    static int GetBgNo();
    static void ResetSaveData();

    // Both answer sets and every memo feature are always open.
    static bool IsAnswerFlag(int no);
    static bool IsMemoSaveFlag();

    // Settings
    static void SetBGM(bool on);
    static bool GetBGM();
    static void SetSE(bool on);
    static bool GetSE();
    static void SetFps(int fps);  // stored as given; the scene base clamps and applies it
    static int GetFps();
    static void SetScriptSkipFlag(bool skip);
    static bool IsScriptSkip();
    static void SetLangChange(KOV_LANGUAGE language);
    static bool IsLangChange();
    static KOV_LANGUAGE GetLangChange();

    // Once-per-run marker, not saved.
    static void SetTitleFirst();
    static bool IsTitleFirst();

    // The record and its file image.
    static std::vector<uint8_t> GetSaveBin();
    static void SetSaveData(const SaveData& data);

    // String tables. The main table (asset "string") is read once and kept, so the
    // lists can be rebuilt in another language without loading it again.
    struct StringData {
        std::variant<std::string, int> id;  // a string id; a number for help texts
        std::string data;
    };
    // Starts loading the main table; a second call drops the lists and loads it anew.
    static void Init();
    // False while the table is loading; true from the call that builds the lists on,
    // also when the table turned out missing or empty.
    static bool IsLoad();
    // Stores the choice in the save record and rebuilds both lists in it;
    // KOV_LANGUAGE_NON goes back to the device language. Before the table is built
    // only the choice is made, and the first build uses it.
    static void ChangeLanguage(KOV_LANGUAGE lang);
    // The text of the first entry with this id; empty when there is none.
    static std::string GetStringData(std::string_view id);
    // The same over the help texts ("ST_HELP012" is help text 12).
    static std::string GetHelpStringData(int id);

private:
    static void BuildStringLists(const KovJsonFile& file);

    static inline SaveData g_saveData;
    static inline bool g_titleFirst = true;
    static std::unique_ptr<KovJsonFile> g_stringDataFile;        // while loading
    static std::unique_ptr<KovJsonFile> g_stringDataFileTaihi;  // once built
    static std::vector<StringData> g_stringData;
    static std::vector<StringData> g_helpStringData;
};

}  // namespace tundra
