#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/gfx/Drawable.h"
#include "platform/text/TextImage.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

// Rich text (<color=#rrggbb>, <b>, <size=n>) in its object's rectangle: wrapped to the
// rectangle's width unless `m_wrap` is off, aligned by `m_alignment` (see Alignment::Parse),
// in the game font at `m_fontSize` design pixels, or smaller when `m_bestFit` is on and the
// text would overflow its rectangle at that size (TextLayout::FitSize). The drawn picture
// is kept until the text, the settings, the rectangle or the screen scale change, so an
// idle frame lays out and renders nothing.
class TextLabel : public Component, public Drawable, public RaycastTarget {
public:
    void Describe(Schema& s) override;
    void Awake() override;
    void Draw(DrawContext& context) override;
    void AddToSignature(FrameSignature& signature) const override;
    bool IsRaycastTarget() const override { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    Color GetColor() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    bool IsBold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }
    bool Wraps() const { return m_wrap; }
    void SetWrap(bool wrap) { m_wrap = wrap; }
    bool BestFit() const { return m_bestFit; }
    // Off for rows whose breaking is done elsewhere (the story window's), which must keep
    // the size they were measured at.
    void SetBestFit(bool on) { m_bestFit = on; }
    Alignment GetAlignment();
    void SetAlignment(Alignment a);

    // The label's font settings: the base that tags change.
    TextStyle Style() const;
    // The style `text` is drawn in: Style() at the size that fits the rectangle.
    TextStyle FittedStyle(std::string_view text) const;
    // `text` laid out as this label would place it on one unbroken row, pen positions
    // measured from the centre of the label's rectangle (so a left-aligned row starts at
    // minus half the width).
    RowLayout LayoutRow(std::string_view text);
    // The lines the current text breaks into at the current width, in its fitted style.
    std::vector<TextLine> Lines() const;

    // How often the text picture has been made; it changes only when something shown changes.
    int RedrawCount() const { return m_redraws; }

private:
    struct Key {
        std::string text;
        TextStyle style;
        Alignment alignment;
        bool wrap = true;
        Vec2 box;
        float scale = 0;
    };

    float WrapWidth() const;

    std::string m_text;
    int m_fontSize = 28;
    Color m_color;
    std::string m_alignment = "center";
    bool m_bold = false;
    bool m_raycastTarget = false;
    bool m_wrap = true;
    bool m_bestFit = true;

    Alignment m_parsedAlignment;
    std::string m_parsedFrom = "center";
    Key m_key;
    bool m_keyValid = false;
    TextImage m_image;
    int m_redraws = 0;
};

}  // namespace platform
