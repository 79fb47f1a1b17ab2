#include "platform/text/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

struct Files {
    std::string regular = "fonts/Mplus1-Regular.otf";
    std::string bold = "fonts/Mplus1-Bold.otf";
};
Files& GameFiles() {
    static Files files;
    return files;
}

// (path, size) -> font; a null entry remembers a file that would not open, so a missing
// font costs one failed open and one log line, not one per frame.
std::map<std::pair<std::string, int>, std::unique_ptr<Font>>& Cache() {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Font>> cache;
    return cache;
}

// The cache holds a reference of its own on SDL_ttf (its start-up is counted), so an
// engine that quits and starts SDL_ttf again cannot pull the library out from under
// cached fonts; CloseAll() gives the reference back.
bool g_holdsTtf = false;

bool EnsureTtf() {
    if (g_holdsTtf) return true;
    if (TTF_Init() != 0) {
        Log::Once("TEXT", std::string("cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    g_holdsTtf = true;
    return true;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

Font::Font(TTF_Font* font, int pixelSize) : m_font(font), m_pixelSize(pixelSize) {
    m_ascent = TTF_FontAscent(font);
    m_descent = -TTF_FontDescent(font);
    m_lineSkip = TTF_FontLineSkip(font);
}

Font::~Font() {
    if (m_font && g_holdsTtf) TTF_CloseFont(m_font);
}

Font* Font::Open(const std::string& path, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto& cache = Cache();
    const auto key = std::make_pair(path, pixelSize);
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    // One failed size means the file is unusable; don't try the other sizes again.
    for (auto it = cache.lower_bound({path, 0}); it != cache.end() && it->first.first == path; ++it)
        if (!it->second) return nullptr;
    if (!EnsureTtf()) return nullptr;
    TTF_Font* ttf = TTF_OpenFont(path.c_str(), pixelSize);
    if (!ttf) {
        Log::Once("TEXT", "cannot open font \"" + path + "\": " + TTF_GetError());
        cache[key] = nullptr;
        return nullptr;
    }
    TTF_SetFontKerning(ttf, 1);
    auto& slot = cache[key];
    slot.reset(new Font(ttf, pixelSize));
    return slot.get();
}

Font* Font::Get(bool bold, int pixelSize) { return Open(FilePath(bold), pixelSize); }

void Font::SetFiles(std::string regular, std::string bold) {
    GameFiles() = {std::move(regular), std::move(bold)};
}

std::string Font::FilePath(bool bold) {
    return AssetRoot::File(bold ? GameFiles().bold : GameFiles().regular);
}

void Font::CloseAll() {
    Cache().clear();
    if (g_holdsTtf) TTF_Quit();
    g_holdsTtf = false;
}

int Font::Advance(char32_t cp) {
    if (IsControl(cp)) return 0;
    if (auto it = m_advances.find(cp); it != m_advances.end()) return it->second;
    int advance = 0;
    if (TTF_GlyphMetrics32(m_font, Uint32(cp), nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
    m_advances.emplace(cp, advance);
    return advance;
}

int Font::Kerning(char32_t previous, char32_t cp) {
    if (IsControl(previous) || IsControl(cp)) return 0;
    return TTF_GetFontKerningSizeGlyphs32(m_font, Uint32(previous), Uint32(cp));
}

const GlyphBitmap& Font::Glyph(char32_t cp) {
    if (auto it = m_glyphs.find(cp); it != m_glyphs.end()) return it->second;
    GlyphBitmap& g = m_glyphs[cp];
    if (IsControl(cp)) return g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(m_font, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    if (maxx <= minx || maxy <= miny) return g;  // no ink
    SDL_Surface* s = TTF_RenderGlyph32_Blended(m_font, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        // SDL_ttf draws a single glyph with its pen at x = max(0, -minx) and the top of
        // the ascent at y = max(0, maxy - ascent), the room it leaves for ink that
        // reaches left of the pen or above the ascent.
        const int xstart = std::max(0, -minx);
        const int ystart = std::max(0, maxy - m_ascent);
        g.left = -xstart;
        g.top = m_ascent + ystart;
        g.width = argb->w;
        g.height = argb->h;
        g.alpha.resize(size_t(g.width) * g.height);
        SDL_LockSurface(argb);
        for (int y = 0; y < g.height; ++y) {
            const auto* bytes = static_cast<const Uint8*>(argb->pixels) + y * argb->pitch;
            const auto* row = reinterpret_cast<const Uint32*>(bytes);
            for (int x = 0; x < g.width; ++x) g.alpha[size_t(y) * g.width + x] = Uint8(row[x] >> 24);
        }
        SDL_UnlockSurface(argb);
        if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    return g;
}

}  // namespace platform
