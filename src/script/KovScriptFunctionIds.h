#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace tundra {

// The host functions a story calls with FUNCTION commands, in one place for the scenes
// that register them and the story compiler that writes the calls.
// The ids are written into compiled story files: never renumber.
struct KovScriptFunctionIds {
    // Offered by every scene (ParentScene::ScriptInit).
    enum SCRIPT_FUNCTION_ID : int32_t {
        SCRIPT_FUNC_CHARA_ORDER = 1,
        SCRIPT_FUNC_CHARA_ANIM = 2,
        SCRIPT_FUNC_CHECK_ANIM = 5,
        SCRIPT_FUNC_CHANGE_SCENE = 6,
        SCRIPT_FUNC_START_BGM = 14,
        SCRIPT_FUNC_STOP_BGM = 15,
        SCRIPT_FUNC_START_SE = 16,
        SCRIPT_FUNC_CHECK_LANGUAGE_JP = 17,
        SCRIPT_FUNC_CHECK_GOOGLE = 18,
        SCRIPT_FUNC_PLEASE_REVIEW = 20,
    };
    // Added by the game scene, which owns the objects they drive.
    enum GAME_SCRIPT_FUNCTION_ID : int32_t {
        SCRIPT_FUNC_SET_CHARA_ALPHA = 19,
        SCRIPT_FUNC_START_MASK = 21,
        SCRIPT_FUNC_CHECK_MASK = 22,
        SCRIPT_FUNC_MASK_OFF = 23,
        SCRIPT_FUNC_ANIM = 24,
        SCRIPT_FUNC_CHECK_SCENE_ANIM = 25,
        SCRIPT_FUNC_OPENING_ANIM = 26,
        SCRIPT_FUNC_CHANGE_BG = 27,
        SCRIPT_FUNC_BG_CHANGE = 28,
    };
};

// How a story source spells a call instead of `call N ...`: the command words and one
// letter per argument, 'c' a character name, 'n' a number, 'l' a label. One function may
// have several rows (different argument counts); the first row of a count is the one a
// dump prints.
struct StoryFunction {
    std::string_view words;  // space separated
    int32_t id;
    std::string_view params;
};

inline constexpr std::array<StoryFunction, 19> kStoryFunctions = {{
    {"front", KovScriptFunctionIds::SCRIPT_FUNC_CHARA_ORDER, "c"},              // bring a character to the front
    {"anim", KovScriptFunctionIds::SCRIPT_FUNC_CHARA_ANIM, "cn"},               // start animation n of a character
    {"wait anim", KovScriptFunctionIds::SCRIPT_FUNC_CHECK_ANIM, "cn"},          // wait until it has played
    {"music", KovScriptFunctionIds::SCRIPT_FUNC_START_BGM, "n"},                // fade music n in
    {"music stop", KovScriptFunctionIds::SCRIPT_FUNC_STOP_BGM, ""},             // fade the music out
    {"sound", KovScriptFunctionIds::SCRIPT_FUNC_START_SE, "n"},                 // play sound n now
    {"sound", KovScriptFunctionIds::SCRIPT_FUNC_START_SE, "nn"},                // ... after a delay in ms
    {"if japanese jump", KovScriptFunctionIds::SCRIPT_FUNC_CHECK_LANGUAGE_JP, "l"},  // the game speaks Japanese
    {"if progress jump", KovScriptFunctionIds::SCRIPT_FUNC_CHECK_GOOGLE, "l"},  // story scene 7 has been seen
    {"review", KovScriptFunctionIds::SCRIPT_FUNC_PLEASE_REVIEW, ""},            // ask for a store review, wait
    // Game scene only
    {"alpha", KovScriptFunctionIds::SCRIPT_FUNC_SET_CHARA_ALPHA, "cnn"},  // fade a character to 0..255 over ms
    {"mask start", KovScriptFunctionIds::SCRIPT_FUNC_START_MASK, ""},     // show the story mask and play it
    {"wait mask", KovScriptFunctionIds::SCRIPT_FUNC_CHECK_MASK, ""},      // wait until the mask has played
    {"mask off", KovScriptFunctionIds::SCRIPT_FUNC_MASK_OFF, ""},         // hide the mask again
    {"scene anim", KovScriptFunctionIds::SCRIPT_FUNC_ANIM, "n"},          // start scene animation n
    {"scene anim", KovScriptFunctionIds::SCRIPT_FUNC_ANIM, "nn"},         // ... in its variant m
    {"wait scene anim", KovScriptFunctionIds::SCRIPT_FUNC_CHECK_SCENE_ANIM, "n"},  // wait until it has played
    {"opening anim", KovScriptFunctionIds::SCRIPT_FUNC_OPENING_ANIM, "n"},  // opening animation n on background 101
    {"view", KovScriptFunctionIds::SCRIPT_FUNC_CHANGE_BG, "n"},             // switch the game to room view n
}};

}  // namespace tundra
