#pragma once
#include "platform/core/Math.h"

namespace platform {

class Renderer;
class SceneObject;

struct DrawContext {
    Renderer& renderer;
    SceneObject& object;
    const Affine& world;  // the object's world matrix
    float alpha;          // the group opacity of the object and its ancestors
};

// A component that draws itself over its object's rectangle. The renderer calls Draw
// once per frame for each enabled drawable on an active object, in hierarchy order.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(DrawContext& context) = 0;
};

}  // namespace platform
