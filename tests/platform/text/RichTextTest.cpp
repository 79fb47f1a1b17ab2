/*
 * Checks how rich text is split into styled runs and tag runs, and how its tags are stripped. Most
 * expectations are compact strings: the parsed runs are written out as text, showing only what
 * differs from the base style, so a whole parse is compared in one step. Separate tests check that
 * the runs leave no byte out and that stripping keeps unknown tags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/text/RichText.h"

using namespace platform;

namespace {

std::string Hex(const Color& c) {
    char buf[16];
    // Rounding matters because the channels are fractions: 0x80 is kept as 128 / 255, and
    // multiplying back may land just under 128, which a plain cast would turn into 7f.
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                  int(std::lround(c.b * 255)), int(std::lround(c.a * 255)));
    return buf;
}

// "[text b c=rrggbbaa s=n]" per text run (only what differs from the base), "<>" per tag.
std::string Describe(std::string_view text, const std::vector<RichRun>& runs, const TextStyle& base) {
    std::string out;
    for (const RichRun& r : runs) {
        if (r.isTag) {
            out += "<>";
            continue;
        }
        // Runs hold positions in the original string, not text of their own, so text must be the
        // same string that was parsed.
        out += "[" + std::string(text.substr(r.begin, r.end - r.begin));
        if (r.style.bold != base.bold) out += " b";
        if (!(r.style.color == base.color)) out += " c=" + Hex(r.style.color);
        if (r.style.fontSize != base.fontSize) out += " s=" + std::to_string(r.style.fontSize);
        out += "]";
    }
    return out;
}

TEST(RichTextTest, ParsesTagsIntoStyledRuns) {
    struct Case {
        const char* name;
        const char* text;
        const char* runs;
    };
    // A closing tag ends the nearest open tag of its own name, not the latest one opened: in
    // "<b><color=#ff0000>x</b>y</color>" the </b> ends bold while the colour goes on over y.
    // Anything that is not a valid tag stays in the surrounding run, so "<i>it</i>" is one run and
    // not three.
    const Case cases[] = {
        {"plain", "hello", "[hello]"},
        {"empty", "", ""},
        {"colour", "a<color=#ff0000>red</color>b", "[a]<>[red c=ff0000ff]<>[b]"},
        {"colour with alpha", "<color=#00ff0080>g</color>", "<>[g c=00ff0080]<>"},
        {"quoted colour", "<color=\"#0000ff\">q", "<>[q c=0000ffff]"},
        {"bold and size", "<b>B</b><size=40>S</size>", "<>[B b]<><>[S s=40]<>"},
        {"nested", "<b>x<color=#0000ff>y<size=40>z</size></color></b>",
         "<>[x b]<>[y b c=0000ffff]<>[z b c=0000ffff s=40]<><><>"},
        {"inner colour wins", "<color=#ff0000>r<color=#00ff00>g</color>r</color>",
         "<>[r c=ff0000ff]<>[g c=00ff00ff]<>[r c=ff0000ff]<>"},
        {"closing tags match by name", "<b><color=#ff0000>x</b>y</color>",
         "<><>[x b c=ff0000ff]<>[y c=ff0000ff]<>"},
        {"tag names ignore case", "<B>x</B>", "<>[x b]<>"},
        {"unknown tag is text", "<i>it</i>", "[<i>it</i>]"},
        {"bad colour is text", "<color=red>x</color>", "[<color=red>x</color>]"},
        {"short colour is text", "<color=#fff>x", "[<color=#fff>x]"},
        {"size out of range is text", "<size=0>a<size=9999>b", "[<size=0>a<size=9999>b]"},
        {"close with nothing open is text", "a</b>b</color>", "[a</b>b</color>]"},
        {"open tag lasts to the end", "<b>bold to end", "<>[bold to end b]"},
        {"a lone < is text", "1 < 2 <b>x</b>", "[1 < 2 ]<>[x b]<>"},
        {"unterminated tag is text", "a<color=#ff0000", "[a<color=#ff0000]"},
        {"text after an unknown tag keeps the style", "<b>a<u>b</b>", "<>[a<u>b b]<>"},
    };
    // White, size 28 and not bold: the cases use other values in their tags, since a tag repeating
    // the base would not show in the description.
    const TextStyle base{28, false, Color{1, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(c.text, RichText::Parse(c.text, base), base), c.runs);
    }
}

TEST(RichTextTest, RunsCoverTheStringInOrder) {
    const std::string text = "x<b>y</b><i>z</i><size=12>w";
    const auto runs = RichText::Parse(text, {});
    size_t at = 0;
    for (const RichRun& r : runs) {
        // Tag runs count here too. Each run has to begin where the one before ended, which rules
        // out gaps and overlaps; the check after the loop rules out a missing tail.
        EXPECT_EQ(r.begin, at);
        at = r.end;
    }
    EXPECT_EQ(at, text.size());
}

TEST(RichTextTest, StripTagsKeepsWhatIsShown) {
    // The <i> tags stay because Parse treats them as text as well; both must agree on what a tag
    // is.
    EXPECT_EQ(RichText::StripTags("a<b>b</b><i>c</i><color=#123456>雪</color>"), "ab<i>c</i>雪");
}

}  // namespace
