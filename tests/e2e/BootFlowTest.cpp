// Start-up as a player meets it: the boot scene over the main scene, the save file read
// or repaired, the stored settings applied, then the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"

namespace {

using nlohmann::json;

// The 37-byte image of a fresh record with a few bytes changed.
std::vector<uint8_t> SaveImage(std::initializer_list<std::pair<int, uint8_t>> changes) {
    // Positions the tests change: 8 is music, 9 effects, 10 the frame-rate index and 33 to 36 the
    // language. The 13 listed bytes are padded with zeros to 33, then four 0xFF bytes complete the
    // 37; read together as a signed 32-bit integer, those four give -1.
    std::vector<uint8_t> bytes = {0xE8, 0x03, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0};
    bytes.resize(33, 0);
    for (int i = 0; i < 4; ++i) bytes.push_back(0xFF);
    // Changes go in last so that they override the defaults; a position must lie within 0 to 36,
    // as the index is not checked.
    for (auto [at, value] : changes) bytes[at] = value;
    return bytes;
}

// With std::nullopt the folder exists but holds no save.bin. The unnamed stream is destroyed at
// the end of its statement, so the file is complete on disk before the game starts.
std::string DataDirWith(const std::optional<std::vector<uint8_t>>& save) {
    const std::string dir = e2e::NewTempDir() + "/data";
    std::filesystem::create_directories(dir);
    if (save) std::ofstream(dir + "/save.bin", std::ios::binary).write(reinterpret_cast<const char*>(save->data()),
                                                                         std::streamsize(save->size()));
    return dir;
}

// The dump has to stay the final step, because LastDump reads the last line printed.
constexpr const char* kToTitle =
    R"([{"until": "/TitleScene/TitleController", "active": true, "max": 600}, {"wait": 40},
        {"dump": "/TitleScene/TitleText"}])";

json LastDump(const e2e::RunResult& r) { return json::parse(e2e::Lines(r.out).back()); }

TEST(BootFlow, AFreshDataFolderReachesTheTitleWithoutWritingAFile) {
    const std::string dir = DataDirWith(std::nullopt);
    // LANG is fixed so that the expected caption does not depend on the language of the machine
    // running the test.
    auto r = e2e::RunHeadlessIn(dir, kToTitle, {}, {"LANG=en_US.UTF-8"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(e2e::ReadSave(dir).has_value());
    json dump = LastDump(r);
    EXPECT_EQ(dump["scenes"], json::array({"MainScene", "TitleScene"}));
    EXPECT_EQ(dump["tree"]["text"], "Tundra");
    EXPECT_EQ(dump["state"]["Audio"]["mixer"]["BGMVolume"], -2.0);  // music at full volume
    EXPECT_EQ(dump["state"]["Audio"]["mixer"]["SEVolume"], 0.0);
}

TEST(BootFlow, AShortSaveIsReportedAndReplacedByTheDefaultsAfterATouch) {
    // One byte short of a full record. The 0x11 filler differs from the defaults, so the
    // comparison after the run can succeed only if the file was rewritten.
    const std::string dir = DataDirWith(std::vector<uint8_t>(36, 0x11));
    const std::string shot = dir + "/../damaged.png";
    // The literal is closed and reopened to splice in the screenshot path. The dump and the
    // screenshot come before the tap, because the tap moves the game on from the message to the
    // title.
    auto r = e2e::RunHeadlessIn(dir, R"([{"until": "/MainScene/PurposeWindow/Window", "active": true, "max": 600},
        {"wait": 40}, {"dump": "/MainScene/PurposeWindow/Window/WindowText"}, {"screenshot": ")" + shot + R"("},
        {"tapAt": [270, 480]}, {"until": "/TitleScene/TitleController", "active": true, "max": 600}])",
                                {}, {"LANG=en_US.UTF-8"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json message = json::parse(e2e::Lines(r.out).at(0));
    EXPECT_NE(message["tree"]["text"].get<std::string>().find("damaged"), std::string::npos) << message.dump();
    // An empty optional never equals a vector, so this also fails when no file exists.
    EXPECT_EQ(e2e::ReadSave(dir), SaveImage({}));
    EXPECT_TRUE(std::filesystem::exists(shot));
    // Keep the picture of the message with the other test artefacts.
    std::filesystem::create_directories(TUNDRA_ARTIFACTS);
    // Without overwrite_existing, copy_file would throw when an earlier run had left its picture
    // here.
    std::filesystem::copy_file(shot, std::string(TUNDRA_ARTIFACTS) + "/boot_damaged_save.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(BootFlow, StoredSettingsAreAppliedAndTheFrameRateIndexClamped) {
    // Music off, effects on, frame-rate byte 9.
    const std::string dir = DataDirWith(SaveImage({{8, 0}, {9, 1}, {10, 9}}));
    auto r = e2e::RunHeadlessIn(dir, kToTitle, {}, {"LANG=en_US.UTF-8"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json dump = LastDump(r);
    EXPECT_EQ(dump["state"]["Audio"]["mixer"]["BGMVolume"], -80.0);
    EXPECT_EQ(dump["state"]["Audio"]["mixer"]["SEVolume"], 0.0);
    // The stored 9 becomes 3 in memory, while the file still holds 9 at the end: the clamped value
    // is not written back.
    EXPECT_EQ(dump["state"]["GlobalData"]["settings"]["fps"], 3);
    EXPECT_EQ(dump["state"]["GlobalData"]["settings"]["bgm"], false);
    EXPECT_EQ(e2e::ReadSave(dir), SaveImage({{8, 0}, {9, 1}, {10, 9}}));  // the boot scene writes nothing
}

TEST(BootFlow, AStoredJapaneseChoiceWinsOverAnEnglishSystem) {
    // All four language bytes go from 0xFF to 0, which the dump shows as langChange 0, and that
    // choice beats LANG.
    const std::string dir = DataDirWith(SaveImage({{33, 0}, {34, 0}, {35, 0}, {36, 0}}));
    auto r = e2e::RunHeadlessIn(dir, kToTitle, {}, {"LANG=en_US.UTF-8"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json dump = LastDump(r);
    EXPECT_EQ(dump["tree"]["text"], "TUNDRA");  // the Japanese caption (the English one reads "Tundra")
    EXPECT_EQ(dump["state"]["GlobalData"]["settings"]["langChange"], 0);

    std::filesystem::create_directories(TUNDRA_ARTIFACTS);
    // The second run reuses the folder, so the picture is taken with the same stored language.
    auto shot = e2e::RunHeadlessIn(dir, std::string(R"([{"until": "/TitleScene/TitleController", "active": true,
        "max": 600}, {"wait": 40}, {"screenshot": ")") + TUNDRA_ARTIFACTS + R"(/title_placeholder.png"}])",
                                   {}, {"LANG=en_US.UTF-8"});
    EXPECT_EQ(shot.exitCode, 0) << shot.err;
}

}  // namespace
