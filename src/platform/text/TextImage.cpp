/*
 * Turns a laid-out row and its lines into one straight-alpha picture. Draw works in two passes:
 * the first walks the lines top to bottom, places each glyph bitmap in output pixels and grows a
 * bounding box; the second allocates a texture of just that size and blends the bitmaps in. Layout
 * stays in design units until a position is rounded to pixels, and the box is divided by the scale
 * again at the end.
 */
#include "platform/text/TextImage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "platform/gfx/Texture2D.h"
#include "platform/text/Font.h"
#include "platform/text/TextAnalysis.h"

namespace platform {
namespace {

// Holds a borrowed bitmap pointer between the two passes of Draw, so the font's glyphs must stay
// in place until the blending is done.
struct Placement {
    const GlyphBitmap* glyph;
    int x, y;  // top-left pixel of the glyph bitmap
    Color color;
};

bool IsBlank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

}  // namespace

float TextImage::LineLeft(const TextLine& line, float boxWidth, HAlign h) {
    // A right-to-left paragraph starts at the other edge: "left" means where reading begins.
    if (line.rightToLeft && h != HAlign::Center) h = h == HAlign::Left ? HAlign::Right : HAlign::Left;
    switch (h) {
    case HAlign::Left: return 0;
    case HAlign::Center: return (boxWidth - line.width) * 0.5f;
    case HAlign::Right: return boxWidth - line.width;
    }
    return 0;
}

// Goes negative when the lines are taller than the box: 60 units of text in a box of 40 start at
// -10 for Middle and -20 for Bottom, so the overflow is kept.
float TextImage::FirstLineTop(const std::vector<TextLine>& lines, float boxHeight, VAlign v) {
    float total = 0;
    for (const TextLine& l : lines) total += l.metrics.lineHeight;
    switch (v) {
    case VAlign::Top: return 0;
    case VAlign::Middle: return (boxHeight - total) * 0.5f;
    case VAlign::Bottom: return boxHeight - total;
    }
    return 0;
}

std::vector<size_t> TextImage::VisualClusters(const RowLayout& row, const TextLine& line) {
    std::vector<size_t> clusters;
    std::vector<uint8_t> levels;
    bool mixed = false;
    for (size_t i = line.first; i < line.last && i < row.chars.size(); ++i) {
        const CharLayout& c = row.chars[i];
        if (c.inTag || !c.clusterStart || c.codepoint == '\n') continue;
        clusters.push_back(i);
        levels.push_back(c.level);
        mixed = mixed || c.level != 0;
    }
    // Trailing blanks must go while the list is still in reading order; after reordering, those of
    // a right-to-left line could stand elsewhere. Both lists shrink together because levels[k]
    // belongs to clusters[k].
    while (!clusters.empty() && IsBlank(row.chars[clusters.back()].codepoint)) {
        clusters.pop_back();
        levels.pop_back();
    }
    // With every level 0, reading order already is the visual order.
    if (!mixed) return clusters;
    std::vector<size_t> visual;
    visual.reserve(clusters.size());
    for (int k : TextAnalysis::VisualOrder(levels)) visual.push_back(clusters[size_t(k)]);
    return visual;
}

TextImage TextImage::Draw(const RowLayout& row, const std::vector<TextLine>& lines, Vec2 box, Alignment alignment,
                          float scale) {
    TextImage image;
    if (scale <= 0) return image;

    // The render fonts of each run and slot, looked up once.
    std::map<std::pair<uint32_t, uint16_t>, Font*> fonts;
    const auto fontOf = [&](uint32_t run, uint16_t slot) {
        const auto key = std::make_pair(run, slot);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        const TextStyle& style = row.runs[run].style;
        // A null font is stored too, so a failed lookup is not repeated for each glyph.
        return fonts[key] = Font::Get(style.bold, int(std::lround(style.fontSize * scale)), slot);
    };

    std::vector<Placement> placements;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    float top = FirstLineTop(lines, box.y, alignment.v);
    for (const TextLine& line : lines) {
        const float left = LineLeft(line, box.x, alignment.h);
        // Rounded once per line, so all its glyphs share one pixel baseline.
        const int baseline = int(std::lround((top + line.metrics.ascent) * scale));
        // Advances are summed afresh here because CharLayout::x follows reading order, which
        // differs from the visual order in mixed text.
        float pen = 0;
        for (size_t i : VisualClusters(row, line)) {
            const CharLayout& c = row.chars[i];
            const Color color = row.runs[c.run].style.color;
            // Fully transparent text adds no glyphs but still moves the pen, so what follows keeps
            // its place.
            for (uint32_t k = c.glyphBegin; k < c.glyphEnd && color.a > 0; ++k) {
                const GlyphLayout& glyph = row.glyphs[k];
                Font* font = fontOf(c.run, glyph.slot);
                if (!font) continue;
                const GlyphBitmap& g = font->GlyphById(glyph.glyph);
                if (g.width == 0 || g.height == 0) continue;
                const int x = int(std::lround((left + pen + glyph.x) * scale)) + g.left;
                // Pixel y grows downwards while glyph.y points up, hence the subtraction.
                const int y = baseline - int(std::lround(glyph.y * scale)) - g.top;
                placements.push_back({&g, x, y, color});
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x + g.width);
                maxY = std::max(maxY, y + g.height);
            }
            pen += c.advance;
        }
        top += line.metrics.lineHeight;
    }
    if (placements.empty()) return image;

    const int w = maxX - minX, h = maxY - minY;
    auto texture = std::make_shared<Texture2D>(w, h);
    if (texture->Empty()) return image;
    auto pixels = texture->Pixels();
    for (const Placement& p : placements) {
        const GlyphBitmap& g = *p.glyph;
        const float cr = p.color.r * 255.f, cg = p.color.g * 255.f, cb = p.color.b * 255.f;
        for (int gy = 0; gy < g.height; ++gy) {
            // Texture rows run from the bottom.
            const int ty = h - 1 - (p.y - minY + gy);
            uint8_t* dst = &pixels[(size_t(ty) * w + (p.x - minX)) * 4];
            const uint8_t* cov = &g.alpha[size_t(gy) * g.width];
            for (int gx = 0; gx < g.width; ++gx, dst += 4) {
                // Skipping zero coverage also keeps oa above 0 for the divisions below, as
                // transparent colours were never placed.
                if (cov[gx] == 0) continue;
                // Straight-alpha "over": glyphs that touch (italic overhang, tight
                // kerning) blend instead of cutting into each other.
                const float sa = cov[gx] / 255.f * p.color.a;
                const float da = dst[3] / 255.f;
                const float oa = sa + da * (1 - sa);
                // Share of the old colour that still shows. Half-opaque ink on an opaque pixel
                // gives sa = 0.5, keep = 0.5, oa = 1, an even mix; on an empty pixel keep is 0 and
                // the ink colour is stored undimmed.
                const float keep = da * (1 - sa);
                dst[0] = uint8_t(std::lround((cr * sa + dst[0] * keep) / oa));
                dst[1] = uint8_t(std::lround((cg * sa + dst[1] * keep) / oa));
                dst[2] = uint8_t(std::lround((cb * sa + dst[2] * keep) / oa));
                dst[3] = uint8_t(std::lround(oa * 255.f));
            }
        }
    }
    texture->Apply();
    image.texture = std::move(texture);
    // Back to design units: minX = -3 at scale 2 gives left = -1.5.
    image.left = minX / scale;
    image.top = minY / scale;
    image.width = w / scale;
    image.height = h / scale;
    return image;
}

}  // namespace platform
