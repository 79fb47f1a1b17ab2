#pragma once
#include "platform/core/Math.h"

namespace platform {

// How the camera maps the world onto the screen: the world origin at the screen centre,
// orthoSize world units from the centre to the top edge. Pixels here have their origin
// at the lower left (as touches are reported to the game).
struct ViewMapping {
    float screenWidth = 540;
    float screenHeight = 960;
    float orthoSize = 480;

    float PixelsPerUnit() const { return screenHeight / (2 * orthoSize); }
    Vec2 PixelToWorld(Vec2 p) const {
        const float k = 1 / PixelsPerUnit();
        return {(p.x - screenWidth / 2) * k, (p.y - screenHeight / 2) * k};
    }
    Vec2 WorldToPixel(Vec2 w) const {
        const float s = PixelsPerUnit();
        return {screenWidth / 2 + w.x * s, screenHeight / 2 + w.y * s};
    }
};

}  // namespace platform
