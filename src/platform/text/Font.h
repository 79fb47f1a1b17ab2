#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// A glyph's coverage, placed relative to the pen: column 0 lies `left` pixels right of the
// pen, row 0 `top` pixels above the baseline. Empty for glyphs without ink (spaces).
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;  // width * height, top row first
};

// One font file opened at one pixel size. Fonts are opened on first use and kept for
// the run; advances and glyph pictures are cached as they are asked for, so laying out
// the same text again touches SDL_ttf no more.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The game font (regular or bold) at a pixel size; nullptr when its file cannot be
    // opened, which is logged once per file. Sizes are clamped to 1..kMaxPixelSize.
    static Font* Get(bool bold, int pixelSize);
    // Any font file (a path, not relative to the asset root).
    static Font* Open(const std::string& path, int pixelSize);
    // The game font files, relative to the asset root.
    static void SetFiles(std::string regular, std::string bold);
    static std::string FilePath(bool bold);
    // Closes every font and lets go of SDL_ttf (fonts open again on next use).
    static void CloseAll();

    int PixelSize() const { return m_pixelSize; }
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }  // positive: pixels below the baseline
    int LineSkip() const { return m_lineSkip; }

    int Advance(char32_t cp);
    int Kerning(char32_t previous, char32_t cp);
    const GlyphBitmap& Glyph(char32_t cp);

    static constexpr int kMaxPixelSize = 1024;

private:
    Font(TTF_Font* font, int pixelSize);

    TTF_Font* m_font;
    int m_pixelSize;
    int m_ascent = 0, m_descent = 0, m_lineSkip = 0;
    std::unordered_map<char32_t, int> m_advances;
    std::unordered_map<char32_t, GlyphBitmap> m_glyphs;
};

}  // namespace platform
