#include "platform/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>

#include <algorithm>
#include <map>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/text/TextLocale.h"

namespace platform {
namespace {

// (path, size) -> font; a null entry remembers a file that would not open, so a missing
// font costs one failed open and one log line, not one per frame.
std::map<std::pair<std::string, int>, std::unique_ptr<Font>>& Cache() {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Font>> cache;
    return cache;
}

FT_Library g_library = nullptr;

bool EnsureFreeType() {
    if (g_library) return true;
    if (FT_Init_FreeType(&g_library) != 0) {
        g_library = nullptr;
        Log::Once("TEXT", "cannot start FreeType");
        return false;
    }
    return true;
}

// Hinted outlines, as the labels have always been drawn: advances come out in whole pixels.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

int Ceil26_6(FT_Long v) { return int((v + 63) >> 6); }

}  // namespace

Font::Font(FT_Face face, int pixelSize) : m_face(face), m_pixelSize(pixelSize) {
    const FT_Fixed scale = face->size->metrics.y_scale;
    m_ascent = Ceil26_6(FT_MulFix(face->ascender, scale));
    m_descent = -Ceil26_6(FT_MulFix(face->descender, scale));
    m_lineSkip = Ceil26_6(FT_MulFix(face->height, scale));
    m_ft = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(m_ft, kLoadFlags);
    m_hb = CachedAdvances(this, m_ft);
}

// A hinted advance runs the glyph's hinting program: far too slow to do for every glyph
// of every layout, so each is asked for once. Everything else HarfBuzz takes from the
// FreeType font underneath.
hb_font_t* Font::CachedAdvances(Font* font, hb_font_t* parent) {
    static hb_font_funcs_t* funcs = [] {
        hb_font_funcs_t* f = hb_font_funcs_create();
        hb_font_funcs_set_glyph_h_advance_func(
            f,
            [](hb_font_t* hb, void* data, hb_codepoint_t glyph, void*) -> hb_position_t {
                return AdvanceOf(static_cast<Font*>(data), hb_font_get_parent(hb), glyph);
            },
            nullptr, nullptr);
        hb_font_funcs_make_immutable(f);
        return f;
    }();
    hb_font_t* sub = hb_font_create_sub_font(parent);
    hb_font_set_funcs(sub, funcs, font, nullptr);
    return sub;
}

int Font::AdvanceOf(Font* font, hb_font_t* parent, uint32_t glyph) {
    if (auto it = font->m_advances.find(glyph); it != font->m_advances.end()) return it->second;
    const int advance = hb_font_get_glyph_h_advance(parent, glyph);
    font->m_advances.emplace(glyph, advance);
    return advance;
}

Font::~Font() {
    if (m_hb) hb_font_destroy(m_hb);
    if (m_ft) hb_font_destroy(m_ft);
    if (m_face) FT_Done_Face(m_face);  // the HarfBuzz font held a reference of its own
}

Font* Font::Open(const std::string& path, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto& cache = Cache();
    const auto key = std::make_pair(path, pixelSize);
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    // One failed size means the file is unusable; don't try the other sizes again.
    for (auto it = cache.lower_bound({path, 0}); it != cache.end() && it->first.first == path; ++it)
        if (!it->second) return nullptr;
    if (!EnsureFreeType()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(g_library, path.c_str(), 0, &face) != 0 || !face) {
        Log::Once("TEXT", "cannot open font \"" + path + "\"");
        cache[key] = nullptr;
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
        Log::Once("TEXT", "font \"" + path + "\" has no size " + std::to_string(pixelSize));
        FT_Done_Face(face);
        cache[key] = nullptr;
        return nullptr;
    }
    auto& slot = cache[key];
    slot.reset(new Font(face, pixelSize));
    return slot.get();
}

Font* Font::Get(bool bold, int pixelSize, size_t slot) {
    if (slot >= SlotCount()) return nullptr;
    return Open(FilePath(bold, slot), pixelSize);
}

size_t Font::SlotCount() { return TextLocale::Current().fonts.size(); }

void Font::SetFiles(std::string regular, std::string bold) {
    TextLocale locale = TextLocale::Current();
    locale.fonts = {{std::move(regular), std::move(bold)}};
    TextLocale::Set(std::move(locale));
}

std::string Font::FilePath(bool bold, size_t slot) {
    const auto& fonts = TextLocale::Current().fonts;
    if (slot >= fonts.size()) return {};
    const std::string& file = bold ? fonts[slot].bold : fonts[slot].regular;
    return file.starts_with('/') ? file : AssetRoot::File(file);  // a path of its own: tests, tools
}

void Font::CloseAll() {
    Cache().clear();
    if (g_library) FT_Done_FreeType(g_library);
    g_library = nullptr;
}

uint32_t Font::GlyphIndex(char32_t cp) {
    if (auto it = m_indices.find(cp); it != m_indices.end()) return it->second;
    const uint32_t index = FT_Get_Char_Index(m_face, FT_ULong(cp));
    m_indices.emplace(cp, index);
    return index;
}

const GlyphBitmap& Font::GlyphById(uint32_t glyph) {
    if (auto it = m_glyphs.find(glyph); it != m_glyphs.end()) return it->second;
    GlyphBitmap& g = m_glyphs[glyph];
    if (FT_Load_Glyph(m_face, glyph, kLoadFlags) != 0) return g;
    FT_GlyphSlot slot = m_face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bitmap.width);
    g.height = int(bitmap.rows);
    g.alpha.resize(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        std::copy(row, row + g.width, g.alpha.begin() + std::ptrdiff_t(y) * g.width);
    }
    return g;
}

}  // namespace platform
