#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/text/TextLayout.h"

namespace platform {

class Texture2D;

// Laid-out text drawn into a picture, and where the picture sits: design units from the
// top-left corner of the text's box, y down. The picture covers the ink only, which may
// reach outside the box (text taller than its label overflows, as labels do).
struct TextImage {
    std::shared_ptr<Texture2D> texture;  // null when nothing is visible
    float left = 0, top = 0, width = 0, height = 0;

    // Each glyph at its laid-out pen position times `scale` (output pixels per design
    // unit), rendered at the font size times `scale` so text stays sharp on any screen.
    static TextImage Draw(const RowLayout& row, const std::vector<TextLine>& lines, Vec2 box, Alignment alignment,
                          float scale);
    // Where line `line` begins, from the box's left edge, for this alignment.
    static float LineLeft(const TextLine& line, float boxWidth, HAlign h);
    // The first characters of the clusters of a line, in the order they are seen left to
    // right (bidirectional runs reordered); trailing spaces, which are not drawn and not
    // counted in the line's width, are left out.
    static std::vector<size_t> VisualClusters(const RowLayout& row, const TextLine& line);
    static float FirstLineTop(const std::vector<TextLine>& lines, float boxHeight, VAlign v);
};

}  // namespace platform
