#include "scene/GLOBAL_SE_DEFINE.h"

#include <iterator>

namespace tundra {
namespace {

// The one list of the game's effect clips, by GLOBAL_SE_DEFINE number. The sounds are
// generated at build time from assets/audio/NAME.sfx.
constexpr const char* kSeClips[] = {
    "audio/ok.wav",               // GLOBAL_SE_OK_NO
    "audio/cancel.wav",           // GLOBAL_SE_CANCEL_NO
    "audio/cursor.wav",           // GLOBAL_SE_CURSOR_NO
    "audio/page.wav",             // GLOBAL_SE_PAGE_NO
    "audio/clear.wav",            // GLOBAL_SE_CLEAR_NO
    "audio/drawer_close.wav",     // GLOBAL_SE_HIKIDASHI_CLOSE_NO
    "audio/drawer_open.wav",      // GLOBAL_SE_HIKIDASHI_OPEN_NO
    "audio/key.wav",              // GLOBAL_SE_KEY_NO
    "audio/coin.wav",             // GLOBAL_SE_COIN_NO
    "audio/laugh.wav",            // GLOBAL_SE_WARAI_NO
    "audio/cart.wav",             // GLOBAL_SE_DAISHA_NO
    "audio/metal_door.wav",       // GLOBAL_SE_HIKIDO_KINZOKU_NO
    "audio/sliding_door.wav",     // GLOBAL_SE_HIKIDO_NO
    "audio/ice_door.wav",         // GLOBAL_SE_ICE_DOOR_NO
    "audio/bomb.wav",             // GLOBAL_SE_BOMB_NO
    "audio/pen.wav",              // GLOBAL_SE_PEN_NO
    "audio/bird.wav",             // GLOBAL_SE_TORI_NO
    "audio/beep.wav",             // GLOBAL_SE_PI_NO
    "audio/water.wav",            // GLOBAL_SE_WATER_NO
    "audio/shoot.wav",            // GLOBAL_SE_SHOOT_NO
    "audio/enemy.wav",            // GLOBAL_SE_ENEMY_NO
    "audio/game_clear.wav",       // GLOBAL_SE_GAMECLEAR_NO
    "audio/game_over.wav",        // GLOBAL_SE_GAMEOVER_NO
    "audio/surprise.wav",         // GLOBAL_SE_BIKKURI_NO
    "audio/question.wav",         // GLOBAL_SE_QUESTION_NO
    "audio/brush.wav",            // GLOBAL_SE_BRUSH_NO
};
static_assert(std::size(kSeClips) == GLOBAL_SE_COUNT, "one clip for every GLOBAL_SE_DEFINE number");
static_assert(GLOBAL_SE_BRUSH_NO == GLOBAL_SE_COUNT - 1, "GLOBAL_SE_COUNT follows the last effect");

}  // namespace

std::string GlobalSeClipPath(int seNo) {
    if (seNo < 0 || seNo >= GLOBAL_SE_COUNT) return {};
    return kSeClips[seNo];
}

}  // namespace tundra
