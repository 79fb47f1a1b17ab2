#pragma once
#include "game/QuizBG.h"

namespace tundra {

// The right machine's game in the first playthrough: its scene data plays it and the
// view reacts to nothing, as the plain base does.
class BG085 final : public QuizBG {};

}  // namespace tundra
