#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/gfx/Drawable.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class CachedPicture;
class Texture2D;

// Fills its object's rectangle with a flat colour or with a picture tinted by the colour;
// the colour's alpha is the image's opacity. With `m_raycastTarget` it catches taps over
// its rectangle, handled or not (a tap blocker is a transparent image).
class Image : public Component, public Drawable, public RaycastTarget {
public:
    void Describe(Schema& s) override;
    void Draw(DrawContext& context) override;
    void AddToSignature(FrameSignature& signature) const override;
    bool IsRaycastTarget() const override { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

    Color GetColor() const { return m_color; }
    void SetColor(Color c) { m_color = c; }

    // The picture file, relative to the asset root; empty for a flat colour.
    const std::string& Sprite() const { return m_sprite; }
    void SetSprite(std::string assetFile);
    // The picture shown, read on first use: the sprite's texture or one set in code; null
    // for a flat colour. A sprite that could not be read gives an empty texture and the
    // image draws nothing. A sprite's texture is the cache's: the image does not keep it,
    // so the cache may let it go while the image is not drawn and read it again after.
    std::shared_ptr<Texture2D> GetTexture();
    // Shows a picture made in code (the sprite file is then forgotten); null: flat colour.
    void SetTexture(std::shared_ptr<Texture2D> texture);

private:
    Color m_color;
    std::string m_sprite;
    bool m_raycastTarget = true;

    std::shared_ptr<Texture2D> m_texture;  // set in code; null while a sprite is shown
    std::shared_ptr<CachedPicture> m_picture;
    std::string m_pictureSprite;  // the sprite m_picture stands for
};

}  // namespace platform
