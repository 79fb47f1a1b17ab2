#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The keyhole of 6's door with key 3: the key turns, then the door opens on the way back.
class BG008 : public QuizBG {
public:
    void OnClick(int no) override;
};

}  // namespace tundra
