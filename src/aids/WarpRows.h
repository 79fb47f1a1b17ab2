#pragma once
#include "platform/core/Component.h"

namespace tundra {

// Holds the rows of the warp list against the top edge of the list's content. The game
// scene makes the content taller when more areas are open, and objects grow about their
// centre, so without this the first rows would slide up out of the list.
class WarpRows : public platform::Component {
public:
    void Start() override { Pin(); }
    void Update(float) override { Pin(); }
    void Pin();
};

}  // namespace tundra
