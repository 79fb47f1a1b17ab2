/*
 * Lays out rich text, renders it to a picture and draws that picture as one quad. Draw() compares
 * the current settings with the key of the last picture and repeats the costly layout and
 * rendering only when they differ. GetAlignment() likewise parses the alignment string again only
 * after it has changed.
 */
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"
#include "platform/gfx/FrameSignature.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"

namespace platform {
namespace {

// The picture is drawn at the screen's pixels per design unit, rounded to a quarter
// octave, so a label pulsing in scale is drawn again a few times, not on every frame.
float RenderScale(float exact) {
    // Zero tells Draw() to skip the label; the logarithm below has no finite value for zero.
    if (exact <= 0 || !std::isfinite(exact)) return 0;
    const float steps = std::round(std::log2(exact) * 4) / 4;
    // Keeps the scale between 1/8 and 8. Steps lie a factor of about 1.19 apart: 1.05 becomes 1,
    // while 1.1 becomes 1.19.
    return std::exp2(std::clamp(steps, -3.f, 3.f));
}

}  // namespace

void TextLabel::Describe(Schema& s) {
    s.String("m_text", m_text);
    s.Int("m_fontSize", m_fontSize);
    s.Colour("m_color", m_color);
    s.String("m_alignment", m_alignment);
    s.Bool("m_bold", m_bold);
    s.Bool("m_raycastTarget", m_raycastTarget);
    s.Bool("m_wrap", m_wrap);
    s.Bool("m_bestFit", m_bestFit);
}

// Parses early, so an unknown alignment is logged at once and not at the first draw.
void TextLabel::Awake() { GetAlignment(); }

Alignment TextLabel::GetAlignment() {
    if (m_alignment != m_parsedFrom) {
        // Set before parsing, so a string that fails is not parsed again on every call.
        m_parsedFrom = m_alignment;
        if (!Alignment::Parse(m_alignment, m_parsedAlignment))
            Log::Once("TEXT", (Object() ? Object()->Path() : std::string("label")) + ": unknown alignment \"" +
                                  m_alignment + "\"; centring");
    }
    return m_parsedAlignment;
}

void TextLabel::SetAlignment(Alignment a) {
    // Both tables are indexed by the enum values and must keep their order. The string is rebuilt,
    // as in "topLeft", to agree with the parsed value.
    static constexpr const char* kV[] = {"top", "middle", "bottom"};
    static constexpr const char* kH[] = {"Left", "Center", "Right"};
    m_alignment = std::string(kV[int(a.v)]) + kH[int(a.h)];
    m_parsedFrom = m_alignment;
    m_parsedAlignment = a;
}

TextStyle TextLabel::Style() const {
    return {std::clamp(m_fontSize, 1, RichText::kMaxFontSize), m_bold, m_color};
}

TextStyle TextLabel::FittedStyle(std::string_view text) const {
    TextStyle style = Style();
    if (m_bestFit && Object()) {
        const Vec2 box = Object()->Local().size;
        style.fontSize = TextLayout::FitSize(style, text, box.x, box.y, m_wrap);
    }
    return style;
}

// Zero means no wrapping.
float TextLabel::WrapWidth() const { return m_wrap && Object() ? Object()->Local().size.x : 0; }

std::vector<TextLine> TextLabel::Lines() const {
    return TextLayout::Lines(TextLayout::Row(FittedStyle(m_text), m_text), WrapWidth());
}

RowLayout TextLabel::LayoutRow(std::string_view text) {
    RowLayout row = TextLayout::Row(FittedStyle(text), text);
    const float boxWidth = Object() ? Object()->Local().size.x : 0;
    const std::vector<TextLine> lines = TextLayout::Lines(row, 0);
    // Moves the origin from the box's left edge to its centre. `lines.front()` needs at least one
    // line, even for empty text.
    const float shift = TextImage::LineLeft(lines.front(), boxWidth, GetAlignment().h) - boxWidth * 0.5f;
    for (CharLayout& c : row.chars) c.x += shift;
    return row;
}

void TextLabel::Draw(DrawContext& context) {
    if (m_text.empty() || m_color.a <= 0) return;
    const Affine& w = context.world;
    // The root of the determinant is the mean scale of both axes: 2 by 2 gives 2, and rotation or
    // mirroring changes nothing.
    const float exact = context.renderer.PixelsPerUnit() * std::sqrt(std::fabs(w.a * w.d - w.b * w.c));
    const float scale = RenderScale(exact);
    if (scale <= 0) return;

    const Vec2 box = context.object.Local().size;
    // The unfitted style goes into the key, so an idle frame doesn't search for a fitting size.
    const TextStyle style = Style();
    const Alignment alignment = GetAlignment();
    // Compared in place: building a key would copy the text on every frame.
    const bool same = m_keyValid && m_key.text == m_text && m_key.style == style && m_key.alignment == alignment &&
                      m_key.wrap == m_wrap && m_key.box == box && m_key.scale == scale;
    if (!same) {
        const RowLayout row = TextLayout::Row(FittedStyle(m_text), m_text);
        m_image = TextImage::Draw(row, TextLayout::Lines(row, m_wrap ? box.x : 0), box, alignment, scale);
        m_key = {m_text, style, alignment, m_wrap, box, scale};
        m_keyValid = true;
        ++m_redraws;
    }
    // The key stays valid without a texture, so a label with no picture is not rendered again each
    // frame.
    if (!m_image.texture) return;
    // The image's left and top count from the box's top left corner, while the quad wants its
    // centre from the box's centre, y upward. In a 200 by 100 box, an image at left 10, top 20,
    // sized 60 by 30, is centred at (-60, 15).
    const Vec2 centre{-box.x * 0.5f + m_image.left + m_image.width * 0.5f,
                      box.y * 0.5f - m_image.top - m_image.height * 0.5f};
    // The text colour is already in the picture, so the quad is white. The context's alpha is
    // applied here and is not in the key, so fading needs no new picture.
    context.renderer.DrawQuad(w, centre, {m_image.width, m_image.height}, {1, 1, 1, context.alpha},
                              m_image.texture.get(), std::fabs(exact - scale) < 1e-4f);
}

void TextLabel::AddToSignature(FrameSignature& signature) const {
    signature.Add(m_text);
    signature.Add(uint64_t(m_fontSize));
    signature.Add(m_color);
    signature.Add(m_alignment);
    // Bold takes bit 0 and wrap bit 1, so the four combinations give 0 to 3 and stay distinct.
    signature.Add(uint64_t(m_bold) | uint64_t(m_wrap) << 1);
}

}  // namespace platform
