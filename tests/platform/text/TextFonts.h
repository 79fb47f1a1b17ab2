#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/text/Font.h"
#include "platform/text/TextLocale.h"

// Debian's own font files, whole: layout tests need glyphs the game's texts may not use,
// and glyph ids that do not move when the texts change.
namespace text_fonts {

inline const platform::FontFile kMplus{"/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf",
                                       "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf"};
inline const platform::FontFile kArabic{"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
                                        "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"};
inline const platform::FontFile kDevanagari{"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
                                            "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf"};
inline const platform::FontFile kThai{"/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
                                      "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf"};
inline const platform::FontFile kNotoSans{"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                          "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"};

inline void Use(std::string tag, bool rightToLeft, std::vector<platform::FontFile> fonts) {
    platform::TextLocale::Set({std::move(tag), rightToLeft, std::move(fonts)});
}

// A test laying out English in the whole Japanese font, the look the game was made with.
class MplusTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        Use("en", false, {kMplus});
        ASSERT_TRUE(std::filesystem::exists(platform::Font::FilePath(false))) << "run scripts/install-deps";
    }
    void TearDown() override { platform::TextLocale::Set({}); }
};

}  // namespace text_fonts
