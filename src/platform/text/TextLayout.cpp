#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include <hb.h>

#include "platform/core/Log.h"
#include "platform/text/Font.h"
#include "platform/text/TextAnalysis.h"
#include "platform/text/TextLocale.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

constexpr size_t kNone = size_t(-1);

bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Characters a line must not begin with (closing punctuation, small kana, the long
// vowel mark) or end with (opening brackets).
bool NoBreakBefore(char32_t cp) {
    static constexpr std::u32string_view kChars =
        U"、。，．・：；？！）」』】〕〉》｝〙〗"
        U"ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶゝゞヽヾ々…‥〜～"
        U",.!?:;)]}%";
    return kChars.find(cp) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t cp) {
    static constexpr std::u32string_view kChars = U"（「『【〔〈《｛〘〖([{";
    return kChars.find(cp) != std::u32string_view::npos;
}

// The language's own opportunities (TextAnalysis), narrowed by the punctuation rules
// above, which forbid a few breaks those rules allow in Japanese.
bool BreakAllowedBetween(char32_t previous, const CharLayout& c) {
    return previous != 0 && c.clusterStart && c.breakBefore && !NoBreakBefore(c.codepoint) && !NoBreakAfter(previous);
}

// Design units a measure may exceed its box by: positions are sums of whole-pixel
// advances, so this only absorbs float noise.
constexpr float kFitSlack = 0.5f;
// A label shrinks its text to no less than this share of its font size.
constexpr float kFitFloor = 0.65f;

FontMetrics MetricsOf(Font* font) {
    if (!font) return {};
    return {float(font->Ascent()), float(font->Descent()), float(font->LineSkip())};
}

void Grow(FontMetrics& m, const FontMetrics& o) {
    m.ascent = std::max(m.ascent, o.ascent);
    m.descent = std::max(m.descent, o.descent);
    m.lineHeight = std::max(m.lineHeight, o.lineHeight);
}

TextLine MakeLine(const RowLayout& row, size_t first, size_t last, float x0) {
    TextLine line{first, last, x0, 0, {}};
    bool any = false;
    for (size_t i = first; i < last; ++i) {
        const CharLayout& c = row.chars[i];
        if (c.inTag || c.codepoint == '\n') continue;
        Grow(line.metrics, row.runMetrics[c.run]);
        if (!any) line.rightToLeft = c.rightToLeft;
        any = true;
        if (!IsSpace(c.codepoint)) line.width = std::max(line.width, c.x + c.advance - x0);
    }
    if (!any) {
        // An empty line is as tall as the style in force where it stands.
        const size_t at = std::min(first, row.chars.empty() ? 0 : row.chars.size() - 1);
        line.metrics = row.chars.empty() ? row.metrics : row.runMetrics[row.chars[at].run];
        if (line.metrics.lineHeight <= 0) line.metrics = row.metrics;
    }
    return line;
}

// The fallback list of fonts for each run's style, opened once per row.
class RowFonts {
public:
    explicit RowFonts(const std::vector<RichRun>& runs) : m_runs(runs), m_slots(Font::SlotCount()) {}
    Font* At(uint32_t run, size_t slot) {
        if (slot >= m_slots || run >= m_runs.size()) return nullptr;
        const TextStyle& s = m_runs[run].style;
        const auto key = std::make_tuple(s.bold, s.fontSize, slot);
        if (auto it = m_open.find(key); it != m_open.end()) return it->second;
        return m_open[key] = Font::Get(s.bold, s.fontSize, slot);
    }
    // The first font of the list that has the character; `preferred` first when it has
    // it, so that spaces and punctuation stay in the stretch around them.
    size_t SlotFor(uint32_t run, char32_t cp, size_t preferred) {
        if (Font* f = At(run, preferred); f && f->Has(cp)) return preferred;
        for (size_t slot = 0; slot < m_slots; ++slot)
            if (Font* f = At(run, slot); f && f->Has(cp)) return slot;
        // Nothing has it: the first font's missing-glyph box shows. The build's font cut
        // checks the game's own texts, so this is text from elsewhere.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
        Log::Once("TEXT", std::string("no font has ") + code);
        return 0;
    }
    size_t Slots() const { return m_slots; }

private:
    const std::vector<RichRun>& m_runs;
    size_t m_slots;
    std::map<std::tuple<bool, int, size_t>, Font*> m_open;
};

bool IsUnshaped(char32_t cp) { return cp == '\n' || cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

hb_buffer_t* SharedBuffer() {
    static hb_buffer_t* buffer = hb_buffer_create();
    return buffer;
}

// Shapes visible[from, to), one style, font, direction and script, and gives each
// cluster's first character the cluster's advance and glyphs.
void ShapeStretch(RowLayout& row, Font* font, uint16_t slot, const std::u32string& visible,
                  const std::vector<uint32_t>& charOf, size_t from, size_t to, int script, bool rtl,
                  hb_language_t language) {
    hb_buffer_t* buffer = SharedBuffer();
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(visible.data()), int(visible.size()),
                        unsigned(from), int(to - from));
    hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (!TextAnalysis::IsCommonOrInherited(script))
        hb_buffer_set_script(buffer, hb_script_from_string(TextAnalysis::ScriptCode(script), -1));
    hb_buffer_set_language(buffer, language);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font->Shaper(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // Clusters come in visual order; each is a run of glyphs with one cluster value,
    // the index of its first code point.
    struct Cluster {
        uint32_t first;
        unsigned glyph, glyphs;
    };
    std::vector<Cluster> clusters;
    for (unsigned g = 0; g < count; ++g) {
        if (clusters.empty() || clusters.back().first != info[g].cluster) clusters.push_back({info[g].cluster, g, 0});
        ++clusters.back().glyphs;
    }
    std::sort(clusters.begin(), clusters.end(), [](const Cluster& a, const Cluster& b) { return a.first < b.first; });
    for (size_t v = from; v < to; ++v) row.chars[charOf[v]].clusterStart = false;
    for (const Cluster& k : clusters) {
        if (k.first < from || k.first >= to) continue;
        CharLayout& c = row.chars[charOf[k.first]];
        c.clusterStart = true;
        c.glyphBegin = uint32_t(row.glyphs.size());
        float pen = 0;
        for (unsigned g = k.glyph; g < k.glyph + k.glyphs; ++g) {
            row.glyphs.push_back({info[g].codepoint, slot, pen + float(pos[g].x_offset) / 64.f,
                                  float(pos[g].y_offset) / 64.f});
            pen += float(pos[g].x_advance) / 64.f;
        }
        c.glyphEnd = uint32_t(row.glyphs.size());
        c.advance += pen;
    }
}

// Cuts the visible text into stretches that HarfBuzz shapes in one go.
void Shape(RowLayout& row, RowFonts& fonts, const std::u32string& visible, const std::vector<uint32_t>& charOf,
           const std::string& tag) {
    const hb_language_t language = hb_language_from_string(tag.c_str(), -1);
    size_t v = 0;
    while (v < visible.size()) {
        const CharLayout& first = row.chars[charOf[v]];
        if (IsUnshaped(visible[v])) {
            ++v;
            continue;
        }
        const uint32_t run = first.run;
        if (!fonts.At(run, 0) && fonts.Slots() <= 1) {  // no font: nothing takes room
            ++v;
            continue;
        }
        const size_t slot = fonts.SlotFor(run, visible[v], 0);
        int script = TextAnalysis::Script(visible[v]);
        size_t end = v + 1;
        for (; end < visible.size(); ++end) {
            const char32_t cp = visible[end];
            const CharLayout& c = row.chars[charOf[end]];
            // Colour tags change no glyph: kerning and joining go on across them.
            const TextStyle& style = row.runs[c.run].style;
            if (IsUnshaped(cp) || c.level != first.level || style.bold != row.runs[run].style.bold ||
                style.fontSize != row.runs[run].style.fontSize)
                break;
            const int s = TextAnalysis::Script(cp);
            const bool neutral = TextAnalysis::IsCommonOrInherited(s);
            if (!neutral && !TextAnalysis::IsCommonOrInherited(script) && s != script) break;
            if (TextAnalysis::Attaches(cp)) continue;  // a mark stays with its letter
            if (fonts.SlotFor(run, cp, slot) != slot) break;
            if (!neutral) script = s;
        }
        if (Font* font = fonts.At(run, slot))
            ShapeStretch(row, font, uint16_t(slot), visible, charOf, v, end, script, first.level & 1, language);
        v = end;
    }
}

}  // namespace

bool Alignment::Parse(std::string_view text, Alignment& out) {
    out = {};
    std::string lower;
    for (char ch : text) lower += char(std::tolower(static_cast<unsigned char>(ch)));
    std::string_view rest = lower;
    bool vertical = false, horizontal = false;
    static constexpr std::pair<std::string_view, VAlign> kV[] = {
        {"top", VAlign::Top}, {"upper", VAlign::Top}, {"middle", VAlign::Middle},
        {"bottom", VAlign::Bottom}, {"lower", VAlign::Bottom}};
    static constexpr std::pair<std::string_view, HAlign> kH[] = {
        {"left", HAlign::Left}, {"center", HAlign::Center}, {"centre", HAlign::Center}, {"right", HAlign::Right}};
    for (auto& [word, v] : kV) {
        if (rest.starts_with(word)) {
            out.v = v;
            rest.remove_prefix(word.size());
            vertical = true;
            break;
        }
    }
    for (auto& [word, h] : kH) {
        if (rest == word) {
            out.h = h;
            rest = {};
            horizontal = true;
            break;
        }
    }
    if (!rest.empty() || (!vertical && !horizontal)) {
        out = {};
        return false;
    }
    return true;
}

FontMetrics TextLayout::Metrics(const TextStyle& style) { return MetricsOf(Font::Get(style.bold, style.fontSize)); }

RowLayout TextLayout::Row(const TextStyle& style, std::string_view text) {
    RowLayout row;
    row.base = style;
    row.runs = RichText::Parse(text, style);
    row.runMetrics.reserve(row.runs.size());
    row.chars.reserve(text.size());

    // Characters, and the visible ones (tags left out) that are shaped
    RowFonts fonts(row.runs);
    std::u32string visible;
    std::vector<uint32_t> charOf;
    visible.reserve(text.size());
    charOf.reserve(text.size());
    bool anyVisible = false;
    for (uint32_t r = 0; r < row.runs.size(); ++r) {
        const RichRun& run = row.runs[r];
        Font* primary = run.isTag ? nullptr : fonts.At(r, 0);
        row.runMetrics.push_back(run.isTag ? FontMetrics{} : MetricsOf(primary));
        anyVisible = anyVisible || (!run.isTag && primary);
        const std::string_view part = text.substr(0, run.end);
        size_t i = run.begin;
        while (i < run.end) {
            CharLayout c;
            c.byteOffset = uint32_t(i);
            c.codepoint = DecodeUtf8(part, i);
            c.run = r;
            c.inTag = run.isTag;
            if (!run.isTag) {
                visible += c.codepoint;
                charOf.push_back(uint32_t(row.chars.size()));
            }
            row.chars.push_back(c);
        }
    }

    // Direction and line breaks
    const TextLocale& locale = TextLocale::Current();
    const TextAnalysis::Bidi bidi = TextAnalysis::Levels(visible, locale.rightToLeft);
    const std::vector<uint8_t> breaks = TextAnalysis::LineBreaks(visible, locale.tag);
    for (size_t v = 0; v < visible.size(); ++v) {
        CharLayout& c = row.chars[charOf[v]];
        c.level = bidi.levels[v];
        c.rightToLeft = bidi.rightToLeft[v] != 0;
        c.breakBefore = breaks[v] != 0;
    }

    Shape(row, fonts, visible, charOf, locale.tag);

    // Line heights: a run is as tall as the fonts its glyphs come from (a Latin word in
    // an Arabic row is not spaced for Arabic marks), or its first font when it has none.
    std::vector<uint8_t> measured(row.runs.size(), 0);
    for (const CharLayout& c : row.chars) {
        if (c.glyphEnd == c.glyphBegin) continue;
        const FontMetrics m = MetricsOf(fonts.At(c.run, row.glyphs[c.glyphBegin].slot));
        if (!measured[c.run]) row.runMetrics[c.run] = m;
        else Grow(row.runMetrics[c.run], m);
        measured[c.run] = 1;
    }
    for (uint32_t r = 0; r < row.runs.size(); ++r)
        if (!row.runs[r].isTag) Grow(row.metrics, row.runMetrics[r]);

    // Pen positions, in reading order
    float pen = 0;
    for (CharLayout& c : row.chars) {
        c.x = pen;
        pen += c.advance;
    }
    row.width = pen;
    if (!anyVisible) row.metrics = Metrics(style);
    return row;
}

bool TextLayout::Fits(const std::vector<TextLine>& lines, float width, float height) {
    float tall = 0;
    for (const TextLine& line : lines) {
        if (line.splitsWord || line.width > width + kFitSlack) return false;
        tall += line.metrics.lineHeight;
    }
    return tall <= height + kFitSlack;
}

int TextLayout::FitSize(const TextStyle& style, std::string_view text, float width, float height, bool wrap) {
    if (width <= 0 || height <= 0 || text.empty()) return style.fontSize;
    const int floor = std::max(1, int(std::ceil(float(style.fontSize) * kFitFloor)));
    TextStyle sized = style;
    for (sized.fontSize = style.fontSize; sized.fontSize > floor; --sized.fontSize) {
        const RowLayout row = Row(sized, text);
        if (Fits(Lines(row, wrap ? width : 0), width, height)) break;
    }
    return sized.fontSize;
}

std::vector<TextLine> TextLayout::Lines(const RowLayout& row, float maxWidth) {
    std::vector<TextLine> lines;
    const size_t n = row.chars.size();
    const auto penAt = [&](size_t i) { return i < n ? row.chars[i].x : row.width; };

    size_t start = 0;
    float x0 = 0;
    size_t breakAt = kNone;  // where the current line could end, the next one begin
    bool hasInk = false;     // a visible character other than a space is on the line
    bool splitsWord = false;  // the current line begins where no break is allowed
    char32_t previous = 0;
    const auto endLine = [&](size_t at) {
        lines.push_back(MakeLine(row, start, at, x0));
        lines.back().splitsWord = splitsWord;
    };
    const auto beginLine = [&](size_t at) {
        start = at;
        x0 = penAt(at);
        breakAt = kNone;
        hasInk = false;
        previous = 0;
    };
    beginLine(0);

    size_t i = 0;
    while (i < n) {
        const CharLayout& c = row.chars[i];
        if (c.inTag) {
            ++i;
            continue;
        }
        if (c.codepoint == '\n') {
            endLine(i);
            beginLine(i + 1);
            splitsWord = false;
            ++i;
            continue;
        }
        const bool space = IsSpace(c.codepoint);
        if (!space && hasInk && BreakAllowedBetween(previous, c)) breakAt = i;
        // Spaces may hang past the edge: they are not drawn and the next word wraps anyway.
        // A cluster is never cut: its marks go where its first character goes.
        if (maxWidth > 0 && !space && hasInk && c.clusterStart && c.x + c.advance - x0 > maxWidth) {
            const bool allowed = breakAt != kNone && breakAt > start;
            const size_t cut = allowed ? breakAt : i;
            endLine(cut);
            beginLine(cut);
            splitsWord = !allowed;
            i = cut;  // lay the carried-over characters out again on the new line
            continue;
        }
        if (!space) hasInk = true;
        previous = c.codepoint;
        ++i;
    }
    endLine(n);
    return lines;
}

}  // namespace platform
