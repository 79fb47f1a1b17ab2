#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The keyhole of 26's door with key 2: the key turns, then the door opens on the way back.
class BG027 : public QuizBG {
public:
    void OnClick(int no) override;
};

}  // namespace tundra
