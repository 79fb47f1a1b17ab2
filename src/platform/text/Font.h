#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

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

// One font file opened at one pixel size, through FreeType (pictures, hinted advances)
// and HarfBuzz (shaping). Fonts are opened on first use and kept for the run; glyph
// pictures are cached as they are asked for, so drawing the same text again touches
// FreeType no more.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Font `slot` of the current locale's fallback list (TextLocale), regular or bold, at
    // a pixel size; nullptr past the list's end or when its file cannot be opened, which
    // is logged once per file. Sizes are clamped to 1..kMaxPixelSize.
    static Font* Get(bool bold, int pixelSize, size_t slot = 0);
    static size_t SlotCount();
    // Any font file (a path, not relative to the asset root).
    static Font* Open(const std::string& path, int pixelSize);
    // Makes one family the whole fallback list of the current locale.
    static void SetFiles(std::string regular, std::string bold);
    static std::string FilePath(bool bold, size_t slot = 0);
    // Closes every font and lets go of FreeType (fonts open again on next use).
    static void CloseAll();

    int PixelSize() const { return m_pixelSize; }
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }  // positive: pixels below the baseline
    int LineSkip() const { return m_lineSkip; }

    // 0 when the font has no glyph for the code point.
    uint32_t GlyphIndex(char32_t cp);
    bool Has(char32_t cp) { return GlyphIndex(cp) != 0; }
    const GlyphBitmap& GlyphById(uint32_t glyph);
    hb_font_t* Shaper() const { return m_hb; }

    static constexpr int kMaxPixelSize = 1024;

private:
    Font(FT_Face face, int pixelSize);

    static hb_font_t* CachedAdvances(Font* font, hb_font_t* parent);
    static int AdvanceOf(Font* font, hb_font_t* parent, uint32_t glyph);

    FT_Face m_face;
    hb_font_t* m_ft = nullptr;  // HarfBuzz over FreeType
    hb_font_t* m_hb = nullptr;  // the same, with advances remembered
    std::unordered_map<uint32_t, int> m_advances;
    int m_pixelSize;
    int m_ascent = 0, m_descent = 0, m_lineSkip = 0;
    std::unordered_map<char32_t, uint32_t> m_indices;
    std::unordered_map<uint32_t, GlyphBitmap> m_glyphs;
};

}  // namespace platform
