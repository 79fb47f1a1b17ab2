/*
 * Names command kinds for messages and finds registered characters and backgrounds by id, scanning
 * from the front and returning a pointer into the caller's list.
 */
#include "script/KovScriptRecords.h"

#include <array>

#include "platform/core/Log.h"

namespace tundra {
namespace {
// The index is the kind's value: entry 12 is LOAD_BG, and entry 0 stands for anything out of
// range.
constexpr std::array<std::string_view, 19> kKindNames = {
    "?",          "BG",        "CHARA",      "TEXT",       "JUMP",          "MOVE",
    "BWOI",       "CHARA_MOVE", "CHARA_OFF", "CHARA_SET_FACE", "SET_FLAG", "CHECK_FLAG",
    "LOAD_BG",    "LOAD_CHARA", "LOAD_WAIT", "FUNCTION",   "CHARA_MOVE_WAIT", "CHARA_ROT",
    "CHARA_SCALE",
};
// An appended kind needs a name, a larger array size, and a new upper bound both here and in
// AdvDataKindName.
static_assert(kKindNames.size() == ADV_DATA_KIND_CHARA_SCALE + 1);
}  // namespace

std::string_view AdvDataKindName(int32_t kind) {
    if (kind < 1 || kind > ADV_DATA_KIND_CHARA_SCALE) return kKindNames[0];
    return kKindNames[size_t(kind)];
}

ScriptCharaData* FindScriptChara(std::span<ScriptCharaData> list, int32_t id,
                                 ADV_DATA_KIND command) {
    for (ScriptCharaData& entry : list)
        if (entry.id == id) return &entry;
    platform::Log::Once("SCRIPT", std::string(AdvDataKindName(command)) + " names character " +
                                      std::to_string(id) +
                                      ", which is not registered; the command does nothing");
    return nullptr;
}

// A miss returns null without logging.
ScriptBgData* FindScriptBg(std::span<ScriptBgData> list, int32_t id) {
    for (ScriptBgData& entry : list)
        if (entry.id == id) return &entry;
    return nullptr;
}

}  // namespace tundra
