// The window's size and fullscreen choice kept between runs: what is read back, what is
// refused, and the size kept inside the desktop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/WindowSettings.h"

using platform::WindowSettings;
namespace fs = std::filesystem;

namespace {

// Each test gets a folder of its own, so nothing saved by one test can be read by another. SetUp
// only builds the name in m_file and does not create the file, so a Load before the first Write or
// Save meets a missing file.
class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tundra-window-XXXXXX").string();
        // mkdtemp replaces the six X's in the buffer itself, so it needs writable characters, and
        // pattern holds the real folder name only after this call. m_dir has to be taken from it
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_file = (m_dir / WindowSettings::kFileName).string();
    }
    void TearDown() override {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of TearDown.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    // The stream is a temporary, so it is flushed and closed when the statement ends and a Load on
    // the next line sees the whole text. Opening it also empties the file, so no earlier text is
    // left behind.
    void Write(const std::string& text) const { std::ofstream(m_file, std::ios::binary) << text; }

    fs::path m_dir;
    std::string m_file;
};

TEST_F(WindowSettingsTest, WhatIsSavedIsReadBackAndNoTemporaryStays) {
    // The second pass saves over the file of the first, so replacing an existing file is covered
    // as well as creating one.
    for (const bool fullscreen : {false, true}) {
        const WindowSettings saved{612, 1088, fullscreen};
        ASSERT_TRUE(saved.Save(m_file));
        const WindowSettings read = WindowSettings::Load(m_file);
        EXPECT_EQ(read.width, 612);
        EXPECT_EQ(read.height, 1088);
        EXPECT_EQ(read.fullscreen, fullscreen);
    }
    // Two saves must leave one entry, the settings file; a temporary left beside it would make the
    // count two or more.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator{}), 1);
    const WindowSettings any{612, 1088, false};
    EXPECT_FALSE(any.Save((m_dir / "no-such-folder" / "w.json").string()));
}

TEST_F(WindowSettingsTest, AMissingOrDamagedFileGivesTheDefaults) {
    // Spaces after the closing brace are valid JSON and both sizes are acceptable, so only the
    // length, 30 + 5000 bytes, can get this text refused.
    const std::string padded = R"({"width": 600, "height": 1000})" + std::string(5000, ' ');
    const char* const damaged[] = {
        "",
        "not json",
        "[600, 1000]",
        R"({"width": 600})",
        R"({"width": "600", "height": 1000})",
        R"({"width": 600.5, "height": 1000})",
        R"({"width": 100, "height": 1000})",      // smaller than a window can be
        R"({"width": 600, "height": 99999})",     // larger than any desktop
        R"({"width": -600, "height": 1000})",
        R"({"width": 600, "height": 1000, "fullscreen": "yes"})",
        R"({"width": 600, "height": 1000)",
        padded.c_str(),                            // far larger than the file ever is
    };
    EXPECT_FALSE(WindowSettings::Load(m_file).HasSize()) << "no file yet";
    for (const char* text : damaged) {
        Write(text);
        const WindowSettings s = WindowSettings::Load(m_file);
        // One bad value refuses the whole file: the case with "yes" for fullscreen has a usable
        // 600 x 1000, yet that size is dropped too.
        EXPECT_FALSE(s.HasSize()) << text;
        EXPECT_FALSE(s.fullscreen) << text;
    }
    Write(R"({"height": 1000, "width": 600, "later": 1})");
    EXPECT_EQ(WindowSettings::Load(m_file).width, 600) << "unknown keys are left alone";
}

TEST(WindowSettingsFit, NeverLargerThanTheDesktopAndTheShapeIsKept) {
    struct Case {
        WindowSettings kept;
        int desktopW, desktopH;
        int wantW, wantH;
    };
    // The smaller of the two desktop-to-window ratios scales both sides: 1000 x 2000 on 1920 x
    // 1080 takes 1080 / 2000 = 0.54 and gives 540 x 1080, and 3000 x 1000 takes 0.64 and gives
    // 1920 x 640. In the last case the minimum size wins, even though it is larger than the
    // desktop.
    const Case cases[] = {
        {{540, 960}, 1920, 1080, 540, 960},     // fits as it is
        {{1000, 2000}, 1920, 1080, 540, 1080},  // too tall: shrunk to the desktop's height
        {{3000, 1000}, 1920, 1080, 1920, 640},  // too wide
        {{4000, 4000}, 1280, 1024, 1024, 1024},
        {{1000, 2000}, 0, 0, 1000, 2000},       // a desktop that reports nothing
        {{600, 1200}, 100, 100, WindowSettings::kMinWidth, WindowSettings::kMinHeight},
    };
    for (const Case& c : cases) {
        const WindowSettings fit = c.kept.FittedTo(c.desktopW, c.desktopH);
        EXPECT_EQ(fit.width, c.wantW) << c.kept.width << "x" << c.kept.height << " on " << c.desktopW << "x" << c.desktopH;
        EXPECT_EQ(fit.height, c.wantH) << c.kept.width << "x" << c.kept.height << " on " << c.desktopW << "x" << c.desktopH;
    }
}

}  // namespace
