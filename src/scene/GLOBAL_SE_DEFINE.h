#pragma once
#include <cstdint>
#include <string>

namespace tundra {

// Sound effect numbers: indexes into the main object's effect list, so the clip table in
// GLOBAL_SE_DEFINE.cpp must list them in this order.
enum GLOBAL_SE_DEFINE : int32_t {
    GLOBAL_SE_NON_NO = -1,  // no effect; playing it does nothing
    GLOBAL_SE_OK_NO = 0,    // confirm
    GLOBAL_SE_CANCEL_NO = 1,  // cancel, close
    GLOBAL_SE_CURSOR_NO = 2,  // cursor, small step
    GLOBAL_SE_PAGE_NO = 3,    // page of dialogue
    GLOBAL_SE_CLEAR_NO = 4,   // puzzle solved
    GLOBAL_SE_HIKIDASHI_CLOSE_NO = 5,  // drawer closes
    GLOBAL_SE_HIKIDASHI_OPEN_NO = 6,   // drawer opens
    GLOBAL_SE_KEY_NO = 7,
    GLOBAL_SE_COIN_NO = 8,
    GLOBAL_SE_WARAI_NO = 9,    // laughter
    GLOBAL_SE_DAISHA_NO = 10,  // cart
    GLOBAL_SE_HIKIDO_KINZOKU_NO = 11,  // metal sliding door
    GLOBAL_SE_HIKIDO_NO = 12,          // sliding door
    GLOBAL_SE_ICE_DOOR_NO = 13,
    GLOBAL_SE_BOMB_NO = 14,
    GLOBAL_SE_PEN_NO = 15,
    GLOBAL_SE_TORI_NO = 16,  // bird
    GLOBAL_SE_PI_NO = 17,    // beep
    GLOBAL_SE_WATER_NO = 18,
    GLOBAL_SE_SHOOT_NO = 19,
    GLOBAL_SE_ENEMY_NO = 20,
    GLOBAL_SE_GAMECLEAR_NO = 21,
    GLOBAL_SE_GAMEOVER_NO = 22,
    GLOBAL_SE_BIKKURI_NO = 23,  // surprise
    GLOBAL_SE_QUESTION_NO = 24,
    GLOBAL_SE_BRUSH_NO = 25,
};
inline constexpr int GLOBAL_SE_COUNT = 26;  // effects 0..25

// The clip of an effect as a path in the asset folder ("audio/ok.wav"); empty for a
// number outside 0..25.
std::string GlobalSeClipPath(int seNo);

}  // namespace tundra
