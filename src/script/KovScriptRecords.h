#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {
class AssetHandle;
class SceneObject;
}  // namespace platform

namespace tundra {

class KovScriptChara;

// The first word of every command in a script file. The values are stored in the story
// assets: append only, never renumber.
enum ADV_DATA_KIND : int32_t {
    ADV_DATA_KIND_BG = 1,
    ADV_DATA_KIND_CHARA = 2,
    ADV_DATA_KIND_TEXT = 3,
    ADV_DATA_KIND_JUMP = 4,
    ADV_DATA_KIND_MOVE = 5,
    ADV_DATA_KIND_BWOI = 6,
    ADV_DATA_KIND_CHARA_MOVE = 7,
    ADV_DATA_KIND_CHARA_OFF = 8,
    ADV_DATA_KIND_CHARA_SET_FACE = 9,
    ADV_DATA_KIND_SET_FLAG = 10,
    ADV_DATA_KIND_CHECK_FLAG = 11,
    ADV_DATA_KIND_LOAD_BG = 12,
    ADV_DATA_KIND_LOAD_CHARA = 13,
    ADV_DATA_KIND_LOAD_WAIT = 14,
    ADV_DATA_KIND_FUNCTION = 15,
    ADV_DATA_KIND_CHARA_MOVE_WAIT = 16,
    ADV_DATA_KIND_CHARA_ROT = 17,
    ADV_DATA_KIND_CHARA_SCALE = 18,
};

// "TEXT", "CHARA_MOVE", ...; "?" for a word that is no command kind.
std::string_view AdvDataKindName(int32_t kind);

// Fade kinds of a BWOI command (stored in the script files).
enum ADV_BWOI : int32_t {
    ADV_BLACK_OUT = 0,
    ADV_BLACK_IN = 1,
    ADV_WHITE_OUT = 2,
    ADV_WHITE_IN = 3,
};

// Comparisons of the condition file: left = what the condition function measured,
// right = the condition's number. Any other value compares false.
enum ADV_CONDITON : int32_t {
    ADV_CONDITION_EQ = 1,
    ADV_CONDITION_NOT_EQ = 2,
    ADV_CONDITION_ABOVE = 3,
    ADV_CONDITION_ABOVE_EQ = 4,
    ADV_CONDITION_BELOW = 5,
    ADV_CONDITION_BELOW_EQ = 6,
};

// What a host function answers besides a label to jump to (0 or more).
enum KOV_SCRIPT_FUNCTION_RETURN : int32_t {
    ADV_FUNCTION_RETURN_STOP = -1,      // call me again next frame
    ADV_FUNCTION_RETURN_CONTINUE = -2,  // done, go on (so is any other negative value)
};

// Element 0 of a sound request sent to the sound function.
inline constexpr int32_t TEXT_SKIP_SE = 0;
inline constexpr int32_t BUTTON_SELECT_SE = 1;

// Command records

// One choice of a TEXT command: caption text id and the label it leads to.
struct KovScriptTextQ {
    int32_t text = 0;
    int32_t jump = 0;
    bool operator==(const KovScriptTextQ&) const = default;
};

struct KovScriptBg {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_BG;
    int32_t id = 0;
    bool operator==(const KovScriptBg&) const = default;
};

// y counts upwards here; the file counts it downwards.
struct KovScriptAdvChara {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_CHARA;
    int32_t id = 0;
    int32_t face = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const KovScriptAdvChara&) const = default;
};

// q is empty when the command offers no choices.
struct KovScriptText {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_TEXT;
    int32_t name = 0;
    int32_t text = 0;
    int32_t voice = 0;  // read and kept; nothing plays it
    std::vector<KovScriptTextQ> q;
    bool operator==(const KovScriptText&) const = default;
};

// A label; reaching it does nothing.
struct KovScriptJump {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_JUMP;
    int32_t id = 0;
    bool operator==(const KovScriptJump&) const = default;
};

struct KovScriptMove {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_MOVE;
    int32_t id = 0;
    bool operator==(const KovScriptMove&) const = default;
};

struct KovScriptBwoi {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_BWOI;
    int32_t flag = 0;  // ADV_BWOI
    int32_t time = 0;  // ms
    bool operator==(const KovScriptBwoi&) const = default;
};

// y counts upwards here; the file counts it downwards.
struct KovScriptCharaMove {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_CHARA_MOVE;
    int32_t id = 0;
    int32_t time = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const KovScriptCharaMove&) const = default;
};

struct KovScriptCharaOff {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_CHARA_OFF;
    int32_t id = 0;
    bool operator==(const KovScriptCharaOff&) const = default;
};

struct KovScriptCharaSetFace {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_CHARA_SET_FACE;
    int32_t id = 0;
    int32_t face = 0;
    bool operator==(const KovScriptCharaSetFace&) const = default;
};

struct KovScriptSetFlag {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_SET_FLAG;
    int32_t id = 0;
    int32_t flag = 0;  // 0 clears, anything else sets
    bool operator==(const KovScriptSetFlag&) const = default;
};

struct KovScriptCheckFlag {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_CHECK_FLAG;
    int32_t id = 0;
    int32_t jump = 0;
    bool operator==(const KovScriptCheckFlag&) const = default;
};

struct KovScriptFunction {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_FUNCTION;
    int32_t funcNo = 0;
    std::vector<int32_t> argArray;
    bool operator==(const KovScriptFunction&) const = default;
};

struct KovScriptCharaMoveWait {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_CHARA_MOVE_WAIT;
    bool operator==(const KovScriptCharaMoveWait&) const = default;
};

struct KovScriptCharaRot {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_CHARA_ROT;
    int32_t id = 0;
    int32_t time = 0;
    int32_t r = 0;  // degrees
    bool operator==(const KovScriptCharaRot&) const = default;
};

// Whole-number scales, 1 being the natural size; unlike positions, nothing is flipped.
struct KovScriptCharaScale {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_CHARA_SCALE;
    int32_t id = 0;
    int32_t time = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const KovScriptCharaScale&) const = default;
};

// One command of the command list. The alternatives are the kinds that stay in the list
// after reading; the LOAD kinds act while reading and leave no record.
using ADV_DATA_CLASS =
    std::variant<KovScriptBg, KovScriptAdvChara, KovScriptText, KovScriptJump, KovScriptMove,
                 KovScriptBwoi, KovScriptCharaMove, KovScriptCharaOff, KovScriptCharaSetFace,
                 KovScriptSetFlag, KovScriptCheckFlag, KovScriptFunction, KovScriptCharaMoveWait,
                 KovScriptCharaRot, KovScriptCharaScale>;

inline ADV_DATA_KIND KindOf(const ADV_DATA_CLASS& command) {
    return std::visit([](const auto& record) { return record.kind; }, command);
}

// Words of a script file that act while it is read and leave no command record.
struct KovScriptLoadBg {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_LOAD_BG;
    int32_t id = 0;
    bool operator==(const KovScriptLoadBg&) const = default;
};

struct KovScriptLoadChara {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_LOAD_CHARA;
    int32_t id = 0;
    bool operator==(const KovScriptLoadChara&) const = default;
};

struct KovScriptLoadWait {
    static constexpr ADV_DATA_KIND kind = ADV_DATA_KIND_LOAD_WAIT;
    bool operator==(const KovScriptLoadWait&) const = default;
};

// A word whose value is no command kind: it takes one word and is dropped.
struct KovScriptOtherWord {
    int32_t word = 0;
    bool operator==(const KovScriptOtherWord&) const = default;
};

// Anything a script file can hold, in the order of its words: what the compiler writes
// and the dump prints.
using KovScriptFileCommand =
    std::variant<KovScriptBg, KovScriptAdvChara, KovScriptText, KovScriptJump, KovScriptMove,
                 KovScriptBwoi, KovScriptCharaMove, KovScriptCharaOff, KovScriptCharaSetFace,
                 KovScriptSetFlag, KovScriptCheckFlag, KovScriptLoadBg, KovScriptLoadChara,
                 KovScriptLoadWait, KovScriptFunction, KovScriptCharaMoveWait, KovScriptCharaRot,
                 KovScriptCharaScale, KovScriptOtherWord>;

// Running changes of a character, made when a move, turn or scale command executes and
// removed when they have played out. Start values are whole numbers.
struct KovScriptMoveCharaPos {
    int32_t id = 0;
    int32_t time = 0;  // ms
    int32_t sx = 0, sy = 0;
    int32_t ex = 0, ey = 0;
    float deltaTime = 0;  // seconds
};

struct KovScriptMoveCharaRot {
    int32_t id = 0;
    int32_t time = 0;
    int32_t sr = 0, er = 0;
    float deltaTime = 0;
};

struct KovScriptMoveCharaScale {
    int32_t id = 0;
    int32_t time = 0;
    int32_t sx = 0, sy = 0;
    int32_t ex = 0, ey = 0;
    float deltaTime = 0;
};

// A speaker name or message text by number.
struct StringIdData {
    int32_t id = 0;
    std::string text;
    bool operator==(const StringIdData&) const = default;
};

// A character or background the engine knows. obj stays null while its asset is still
// being instantiated; resLoadFlag says the engine loaded it and must release it, through
// the load's handle.
struct ScriptCharaData {
    int32_t id = 0;
    platform::SceneObject* obj = nullptr;
    KovScriptChara* chara = nullptr;
    bool resLoadFlag = false;
    platform::SceneObject* parent = nullptr;
    std::shared_ptr<platform::AssetHandle> handle;
};

struct ScriptBgData {
    int32_t id = 0;
    platform::SceneObject* obj = nullptr;
    bool resLoadFlag = false;
    platform::SceneObject* parent = nullptr;
    std::shared_ptr<platform::AssetHandle> handle;
};

// The first registered entry with this id, or null. Scripts that ship name only
// registered characters, so a miss is a content fault: it is logged once per command
// kind and id, and the command that asked then does nothing.
ScriptCharaData* FindScriptChara(std::span<ScriptCharaData> list, int32_t id,
                                 ADV_DATA_KIND command);
ScriptBgData* FindScriptBg(std::span<ScriptBgData> list, int32_t id);

// One condition of a condition file as the condition function receives it.
struct ConditonFuncData {
    int32_t f = 0;  // what to measure
    int32_t c = 0;  // ADV_CONDITON
    int32_t n = 0;  // the number to compare with
    bool operator==(const ConditonFuncData&) const = default;
};

}  // namespace tundra
