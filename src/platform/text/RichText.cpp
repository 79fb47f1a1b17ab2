/*
 * Splits a string with markup into consecutive byte ranges, each either a tag or text in one
 * style. The parser looks for a bracketed piece, classifies it, and offers it to a stack of open
 * styles; a piece the stack refuses stays in the surrounding text. Because the ranges cover the
 * whole input in order, removing markup is just joining the ones that are not tags.
 */
#include "platform/text/RichText.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// The longest tag we understand is "<color=\"#rrggbbaa\">"; looking further for a ">"
// would only make a text full of "<" quadratic.
constexpr size_t kMaxTagLength = 40;

// None covers unknown names and bad values alike; the stack refuses it, which is what makes such a
// piece show as text.
enum class TagKind { None, OpenColor, CloseColor, OpenBold, CloseBold, OpenSize, CloseSize };

// The colour counts only for OpenColor and the size only for OpenSize; for other kinds they keep
// their defaults.
struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    int size = 0;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Strips one pair of matching quotes. A lone or mismatched quote stays in, and the value parsers
// then reject it.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool ParseSize(std::string_view v, int& out) {
    v = Unquote(v);
    // Four digits at most keep n within 9999, so the sum below can't overflow; the real range is
    // tested after the loop. "0012" is accepted as 12.
    if (v.empty() || v.size() > 4) return false;
    int n = 0;
    for (char ch : v) {
        if (ch < '0' || ch > '9') return false;
        n = n * 10 + (ch - '0');
    }
    if (n < 1 || n > RichText::kMaxFontSize) return false;
    out = n;
    return true;
}

// `body` is what stands between "<" and ">".
Tag Classify(std::string_view body) {
    Tag tag;
    if (body.empty()) return tag;
    if (body[0] == '/') {
        const std::string_view name = body.substr(1);
        if (EqualsNoCase(name, "color")) tag.kind = TagKind::CloseColor;
        else if (EqualsNoCase(name, "b")) tag.kind = TagKind::CloseBold;
        else if (EqualsNoCase(name, "size")) tag.kind = TagKind::CloseSize;
        return tag;
    }
    const size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    // Without "=" only bold can open: "color" or "size" alone has no value to apply. With "=",
    // bold is not matched, so "b=1" stays text.
    if (eq == std::string_view::npos) {
        if (EqualsNoCase(name, "b")) tag.kind = TagKind::OpenBold;
        return tag;
    }
    const std::string_view value = body.substr(eq + 1);
    if (EqualsNoCase(name, "color")) {
        if (RichText::ParseHexColor(Unquote(value), tag.color)) tag.kind = TagKind::OpenColor;
    } else if (EqualsNoCase(name, "size")) {
        if (ParseSize(value, tag.size)) tag.kind = TagKind::OpenSize;
    }
    return tag;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// The open tags of a string, kept per kind. A closing tag affects just its own kind, so crossed
// tags such as <b><size=40></b></size> still close properly. Bold needs no values to return to, so
// a depth count is enough.
struct StyleStack {
    explicit StyleStack(const TextStyle& base) : base(base) {}

    // Applies the tag if it means something here; false leaves it to be shown as text.
    bool Apply(const Tag& tag) {
        switch (tag.kind) {
        case TagKind::OpenColor: colors.push_back(tag.color); return true;
        case TagKind::OpenBold: ++bold; return true;
        case TagKind::OpenSize: sizes.push_back(tag.size); return true;
        case TagKind::CloseColor:
            if (colors.empty()) return false;
            colors.pop_back();
            return true;
        case TagKind::CloseBold:
            // Bold that comes from the base style isn't counted, so a closing tag can't switch it
            // off and is shown as text.
            if (bold == 0) return false;
            --bold;
            return true;
        case TagKind::CloseSize:
            if (sizes.empty()) return false;
            sizes.pop_back();
            return true;
        case TagKind::None: return false;
        }
        return false;
    }
    // Rebuilt from the base each time, so closing the innermost tag brings back the enclosing
    // value, or the base when none is left.
    TextStyle Current() const {
        TextStyle s = base;
        if (!colors.empty()) s.color = colors.back();
        if (bold > 0) s.bold = true;
        if (!sizes.empty()) s.fontSize = sizes.back();
        return s;
    }

    TextStyle base;
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0;
};

}  // namespace

// The result is written only once every digit has passed, so a failure leaves the caller's colour
// untouched.
bool RichText::ParseHexColor(std::string_view hex, Color& out) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // Seven characters give three rounds and leave alpha at 1; nine give four. "#ff8000" becomes
    // 1, 128/255 = 0.502, 0, 1.
    for (size_t c = 0; c * 2 + 1 < hex.size(); ++c) {
        const int hi = HexDigit(hex[1 + c * 2]), lo = HexDigit(hex[2 + c * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = float(hi * 16 + lo) / 255.f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// For "a<b>c</b>" the ranges are text 0-1, tag 1-4, bold text 4-5 and tag 5-9; each end is
// exclusive.
std::vector<RichRun> RichText::Parse(std::string_view text, const TextStyle& base) {
    std::vector<RichRun> runs;
    StyleStack stack(base);
    TextStyle current = stack.Current();
    size_t textStart = 0;
    // Emits the text pending since the last accepted tag, in the style that held for it. Adjacent
    // tags leave nothing pending, and no empty run is made.
    auto flushText = [&](size_t end) {
        if (end <= textStart) return;
        if (!runs.empty() && !runs.back().isTag && runs.back().style == current && runs.back().end == textStart)
            runs.back().end = end;
        else
            runs.push_back({textStart, end, false, current});
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // The limit counts from the "<", so a tag of up to 40 bytes, both brackets included, is
        // recognised.
        const size_t limit = std::min(text.size(), i + kMaxTagLength);
        size_t close = std::string_view::npos;
        for (size_t k = i + 1; k < limit; ++k) {
            if (text[k] == '<') break;  // "a < b <b>" : the first "<" is text
            if (text[k] == '>') {
                close = k;
                break;
            }
        }
        if (close == std::string_view::npos) {
            // Moves on by one byte only, so a later "<" within the searched stretch is still tried
            // as the start of a tag.
            ++i;
            continue;
        }
        const Tag tag = Classify(text.substr(i + 1, close - i - 1));
        if (!stack.Apply(tag)) {
            i = close + 1;  // shown as text: stays inside the current text run
            continue;
        }
        // This must come before the style is refreshed: the text in front of the tag belongs to
        // the old style, while the tag's own run carries the new one.
        flushText(i);
        current = stack.Current();
        runs.push_back({i, close + 1, true, current});
        i = close + 1;
        textStart = i;
    }
    flushText(text.size());
    return runs;
}

// Uses the same parser as drawing, so refused tags stay in the result exactly as they appear on
// screen. The base style has no influence on the ranges.
std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const RichRun& run : Parse(text, TextStyle{}))
        if (!run.isTag) out.append(text.substr(run.begin, run.end - run.begin));
    return out;
}

}  // namespace platform
