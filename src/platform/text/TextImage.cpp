#include "platform/text/TextImage.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gfx/Texture2D.h"
#include "platform/text/Font.h"

namespace platform {
namespace {

struct Placement {
    const GlyphBitmap* glyph;
    int x, y;  // top-left pixel of the glyph bitmap
    Color color;
};

}  // namespace

float TextImage::LineLeft(const TextLine& line, float boxWidth, HAlign h) {
    switch (h) {
    case HAlign::Left: return 0;
    case HAlign::Center: return (boxWidth - line.width) * 0.5f;
    case HAlign::Right: return boxWidth - line.width;
    }
    return 0;
}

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

TextImage TextImage::Draw(const RowLayout& row, const std::vector<TextLine>& lines, Vec2 box, Alignment alignment,
                          float scale) {
    TextImage image;
    if (scale <= 0) return image;

    // The render font of each run, looked up once.
    std::vector<Font*> fonts(row.runs.size(), nullptr);
    for (size_t r = 0; r < row.runs.size(); ++r) {
        const RichRun& run = row.runs[r];
        if (!run.isTag) fonts[r] = Font::Get(run.style.bold, int(std::lround(run.style.fontSize * scale)));
    }

    std::vector<Placement> placements;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    float top = FirstLineTop(lines, box.y, alignment.v);
    for (const TextLine& line : lines) {
        const float left = LineLeft(line, box.x, alignment.h);
        const int baseline = int(std::lround((top + line.metrics.ascent) * scale));
        for (size_t i = line.first; i < line.last; ++i) {
            const CharLayout& c = row.chars[i];
            if (c.inTag || !fonts[c.run]) continue;
            const Color color = row.runs[c.run].style.color;
            if (color.a <= 0) continue;
            const GlyphBitmap& g = fonts[c.run]->Glyph(c.codepoint);
            if (g.width == 0 || g.height == 0) continue;
            const int x = int(std::lround((left + c.x - line.x0) * scale)) + g.left;
            const int y = baseline - g.top;
            placements.push_back({&g, x, y, color});
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x + g.width);
            maxY = std::max(maxY, y + g.height);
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
                if (cov[gx] == 0) continue;
                // Straight-alpha "over": glyphs that touch (italic overhang, tight
                // kerning) blend instead of cutting into each other.
                const float sa = cov[gx] / 255.f * p.color.a;
                const float da = dst[3] / 255.f;
                const float oa = sa + da * (1 - sa);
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
    image.left = minX / scale;
    image.top = minY / scale;
    image.width = w / scale;
    image.height = h / scale;
    return image;
}

}  // namespace platform
