/*
 * Draws a rectangle filled with a flat colour, a sprite file's picture or a texture set in code.
 * SetSprite() and SetTexture() each clear the other's source, and an empty sprite name is what
 * tells GetTexture(), Draw() and AddToSignature() to look at `m_texture`.
 */
#include "platform/ui/Image.h"

#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"
#include "platform/gfx/FrameSignature.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"

namespace platform {

void Image::Describe(Schema& s) {
    s.Colour("m_color", m_color);
    s.String("m_sprite", m_sprite);
    s.Bool("m_raycastTarget", m_raycastTarget);
}

void Image::SetSprite(std::string assetFile) {
    m_sprite = std::move(assetFile);
    // The old `m_picture` may stay for now: GetTexture() compares names and replaces it at the
    // next use.
    m_texture.reset();
}

std::shared_ptr<Texture2D> Image::GetTexture() {
    if (m_sprite.empty()) return m_texture;
    if (!m_picture || m_pictureSprite != m_sprite) {
        m_picture = TextureCache::Picture(m_sprite);
        m_pictureSprite = m_sprite;
    }
    return m_picture->Texture();
}

void Image::SetTexture(std::shared_ptr<Texture2D> texture) {
    m_sprite.clear();
    m_picture.reset();
    m_pictureSprite.clear();
    m_texture = std::move(texture);
}

void Image::Draw(DrawContext& context) {
    Color c = m_color;
    c.a *= context.alpha;
    if (c.a <= 0) return;
    const Vec2 size = context.object.Local().size;
    if (m_sprite.empty() && !m_texture) {
        context.renderer.DrawQuad(context.world, {}, size, c);
        return;
    }
    // The local shared pointer keeps the texture alive through the draw call, even if the cache
    // lets it go. A sprite with an empty texture draws nothing rather than a flat rectangle.
    std::shared_ptr<Texture2D> texture = GetTexture();
    if (texture && !texture->Empty()) context.renderer.DrawQuad(context.world, {}, size, c, texture.get());
}

void Image::AddToSignature(FrameSignature& signature) const {
    signature.Add(m_color);
    // The sprite by name: the picture read for it follows from it.
    signature.Add(m_sprite);
    // Null for a sprite or a flat colour; the name and colour above tell those apart. The pointer
    // alone would miss new pixels in the same texture, hence the version.
    const Texture2D* texture = m_sprite.empty() ? m_texture.get() : nullptr;
    signature.Add(texture);
    if (texture) {
        signature.Add(uint64_t(texture->Width()));
        signature.Add(uint64_t(texture->Height()));
        signature.Add(texture->Version());  // pixels changed in code (the memo page)
    }
}

}  // namespace platform
