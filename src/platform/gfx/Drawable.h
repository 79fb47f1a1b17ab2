#pragma once
#include "platform/core/Math.h"

namespace platform {

class FrameSignature;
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
    // What Draw would show, apart from the object's transform and opacity, which the
    // renderer adds itself. A window redraws only when this changes; a drawable that does
    // not say is taken to change on every frame.
    virtual void AddToSignature(FrameSignature& signature) const;
};

}  // namespace platform
