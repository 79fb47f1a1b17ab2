#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/text/Font.h"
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

bool BreakAllowedBetween(char32_t previous, char32_t cp) {
    if (previous == 0 || NoBreakBefore(cp) || NoBreakAfter(previous)) return false;
    if (IsSpace(previous)) return true;
    return TextLayout::IsCjk(previous) || TextLayout::IsCjk(cp);
}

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

bool TextLayout::IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

FontMetrics TextLayout::Metrics(const TextStyle& style) { return MetricsOf(Font::Get(style.bold, style.fontSize)); }

RowLayout TextLayout::Row(const TextStyle& style, std::string_view text) {
    RowLayout row;
    row.base = style;
    row.runs = RichText::Parse(text, style);
    row.runMetrics.reserve(row.runs.size());
    row.chars.reserve(text.size());

    float pen = 0;
    Font* previousFont = nullptr;
    char32_t previous = 0;
    bool anyVisible = false;
    for (uint32_t r = 0; r < row.runs.size(); ++r) {
        const RichRun& run = row.runs[r];
        Font* font = run.isTag ? nullptr : Font::Get(run.style.bold, run.style.fontSize);
        row.runMetrics.push_back(run.isTag ? FontMetrics{} : MetricsOf(font));
        if (!run.isTag && font) {
            Grow(row.metrics, row.runMetrics.back());
            anyVisible = true;
        }
        const std::string_view part = text.substr(0, run.end);
        size_t i = run.begin;
        while (i < run.end) {
            CharLayout c;
            c.byteOffset = uint32_t(i);
            c.codepoint = DecodeUtf8(part, i);
            c.run = r;
            c.inTag = run.isTag;
            if (!run.isTag && font) {
                if (font == previousFont && previous) pen += float(font->Kerning(previous, c.codepoint));
                c.x = pen;
                c.advance = float(font->Advance(c.codepoint));
                pen += c.advance;
                previousFont = font;
                previous = c.codepoint == '\n' ? 0 : c.codepoint;
            } else {
                c.x = pen;
            }
            row.chars.push_back(c);
        }
    }
    row.width = pen;
    if (!anyVisible) row.metrics = Metrics(style);
    return row;
}

std::vector<TextLine> TextLayout::Lines(const RowLayout& row, float maxWidth) {
    std::vector<TextLine> lines;
    const size_t n = row.chars.size();
    const auto penAt = [&](size_t i) { return i < n ? row.chars[i].x : row.width; };

    size_t start = 0;
    float x0 = 0;
    size_t breakAt = kNone;  // where the current line could end, the next one begin
    bool hasInk = false;     // a visible character other than a space is on the line
    char32_t previous = 0;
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
            lines.push_back(MakeLine(row, start, i, x0));
            beginLine(i + 1);
            ++i;
            continue;
        }
        const bool space = IsSpace(c.codepoint);
        if (!space && hasInk && BreakAllowedBetween(previous, c.codepoint)) breakAt = i;
        // Spaces may hang past the edge: they are not drawn and the next word wraps anyway.
        if (maxWidth > 0 && !space && hasInk && c.x + c.advance - x0 > maxWidth) {
            const size_t cut = breakAt != kNone && breakAt > start ? breakAt : i;
            lines.push_back(MakeLine(row, start, cut, x0));
            beginLine(cut);
            i = cut;  // lay the carried-over characters out again on the new line
            continue;
        }
        if (!space) hasInk = true;
        previous = c.codepoint;
        ++i;
    }
    lines.push_back(MakeLine(row, start, n, x0));
    return lines;
}

}  // namespace platform
