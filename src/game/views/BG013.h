#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The keyhole of 11's door with key 1: the key turns, then the door opens on the way back.
class BG013 : public QuizBG {
public:
    void OnClick(int no) override;
};

}  // namespace tundra
