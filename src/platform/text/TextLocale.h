#pragma once
#include <string>
#include <vector>

namespace platform {

// A font family's two files, relative to the asset root (or absolute paths).
struct FontFile {
    std::string regular;
    std::string bold;
    bool operator==(const FontFile&) const = default;
};

// What text is laid out for: the language (a BCP 47 tag for shaping and line breaking),
// the direction a paragraph takes when its own letters do not say, and the fonts a
// character is looked up in, first to last. The game sets it when its language changes;
// the engine knows nothing of which languages there are.
struct TextLocale {
    std::string tag = "en";
    bool rightToLeft = false;
    std::vector<FontFile> fonts{{"fonts/Mplus1-Regular.otf", "fonts/Mplus1-Bold.otf"}};

    static const TextLocale& Current();
    static void Set(TextLocale locale);
    // Changes whenever Set is called: text pictures made before are stale.
    static int Generation();
};

}  // namespace platform
