#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/text/TextLocale.h"

namespace platform {

// The font settings and colour text is drawn with; a label's own settings are the base
// that rich-text tags change.
struct TextStyle {
    int fontSize = 28;  // design pixels
    bool bold = false;
    Color color;
    // The locale the style was taken under: a label made with other fonts or another
    // language is drawn again, though its own settings did not change.
    int locale = TextLocale::Generation();
    bool operator==(const TextStyle&) const = default;
};

// One stretch of a rich-text string: either visible text in one style or a tag that
// takes no room. Ranges are byte offsets into the parsed string.
struct RichRun {
    size_t begin = 0;
    size_t end = 0;
    bool isTag = false;
    TextStyle style;  // for a tag: the style in force after it
};

// Labels understand <color=#rrggbb> (or #rrggbbaa), <b> and <size=n> with their closing
// tags; tags nest. Anything else between "<" and ">", a closing tag with nothing open to
// close, or a tag value that does not parse is ordinary text, so a typo in content shows
// on screen instead of silently eating words. An opened tag that is never closed lasts
// to the end of the string.
class RichText {
public:
    static std::vector<RichRun> Parse(std::string_view text, const TextStyle& base);
    // The text as it reads on screen, tags removed.
    static std::string StripTags(std::string_view text);
    // "#rrggbb" or "#rrggbbaa".
    static bool ParseHexColor(std::string_view hex, Color& out);

    static constexpr int kMaxFontSize = 512;
};

}  // namespace platform
