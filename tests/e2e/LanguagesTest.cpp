// The game in each of its 42 languages: it boots to the title, starts a new game and plays
// the opening story through, and no text on the way needs a glyph that its fonts lack (the
// text layout logs a "no font has" line for every such character). The screens passed on
// the way (title, a story message, a room with its message, the options menu, the answer screen)
// are put side by side in a contact sheet per language for people to look at.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "text/KovLanguage.h"

namespace {

using nlohmann::json;
using tundra::KovLanguage;

const std::string kSheets = std::string(TUNDRA_ARTIFACTS) + "/../lint";
constexpr int kStoryTaps = 150;  // more than the opening needs; later taps land on the first room
constexpr int kTapEvery = 20;    // frames
const int kChoiceAt[2] = {270, 570};  // the first choice button: elsewhere a tap goes on with the text

constexpr const char* kScreens[] = {"title", "story", "room", "options", "answer"};

json Steps(const std::string& dir) {
    const auto shot = [&](const char* name) { return json{{"screenshot", dir + "/" + name + ".png"}}; };
    json steps = json::array({
        {{"until", "/TitleScene/TitleController"}, {"active", true}, {"max", 600}},
        {{"wait", 60}},
        {{"tap", "/TitleScene/OtherMat/Panel/CloseButton"}},
        {{"wait", 180}},
        shot("title"),
        {{"tap", "/TitleScene/TitleRoot/Buttons/NewGameButton"}},
        {{"until", "/GameMainScene/SkipButton"}, {"active", true}, {"max", 600}},
        {{"wait", 150}},
        shot("story"),
    });
    for (int i = 0; i < kStoryTaps; ++i) {
        steps.push_back({{"tapAt", {kChoiceAt[0], kChoiceAt[1]}}});
        steps.push_back({{"wait", kTapEvery}});
    }
    for (const json& step : json::array({
             {{"expect", {{"story", 0}, {"set", {"FLAG_ID_SCRIPT_001"}}}}},
             // To the sign board, tapped without a brush: the room's message in its plate.
             {{"tap", "/GameMainScene/Quiz/BG001/Spot0"}},
             {{"until", "/GameMainScene/Quiz/BG003"}, {"active", true}, {"max", 120}},
             {{"wait", 30}},
             {{"tap", "/GameMainScene/Quiz/BG003/Spot1"}},
             {{"until", "/GameMainScene/Quiz/BG004"}, {"active", true}, {"max", 120}},
             {{"wait", 30}},
             {{"tap", "/GameMainScene/Quiz/BG004/Spot0"}},
             {{"wait", 20}},
             shot("room"),
             {{"tap", "/GameMainScene/Interface/MenuButton"}},
             {{"wait", 60}},
             shot("options"),
             {{"tap", "/GameMainScene/Menu/MenuBG/Panel/AnswerButton"}},
             {{"wait", 60}},
             shot("answer"),
         }))
        steps.push_back(step);
    return steps;
}

// The screens in a row, each at half size, written as one PNG.
bool WriteSheet(const std::string& dir, const std::string& out) {
    constexpr int kW = 270, kH = 480, kGap = 8;
    const int count = int(std::size(kScreens));
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, count * (kW + kGap) + kGap, kH + 2 * kGap, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) return false;
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 40, 40, 48, 255));
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        SDL_Surface* shot = IMG_Load((dir + "/" + kScreens[i] + ".png").c_str());
        if (!shot) {
            ok = false;
            continue;
        }
        SDL_Rect dst{kGap + i * (kW + kGap), kGap, kW, kH};
        ok = SDL_BlitScaled(shot, nullptr, sheet, &dst) == 0 && ok;
        SDL_FreeSurface(shot);
    }
    ok = IMG_SavePNG(sheet, out.c_str()) == 0 && ok;
    SDL_FreeSurface(sheet);
    return ok;
}

class Languages : public ::testing::TestWithParam<int> {};

TEST_P(Languages, BootsAndPlaysTheOpeningWithEveryGlyph) {
    std::string key(KovLanguage::name[size_t(GetParam())]);
    const std::string dir = e2e::NewTempDir();
    // "NL " keeps its space in the tables; the command line takes it without.
    const std::string arg = key.substr(0, key.find(' '));
    const e2e::RunResult r = e2e::RunHeadless(Steps(dir).dump(), {"--lang", arg});
    ASSERT_EQ(r.exitCode, 0) << arg << ": " << r.err;
    EXPECT_EQ(r.err.find("no font has"), std::string::npos) << arg << ": a text needs a glyph its fonts lack:\n" << r.err;
    EXPECT_EQ(r.err.find("cannot open font"), std::string::npos) << arg << ":\n" << r.err;

    std::filesystem::create_directories(kSheets);
    EXPECT_TRUE(WriteSheet(dir, kSheets + "/layout-" + arg + ".png")) << arg;
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, Languages, ::testing::Range(0, KovLanguage::LANGUAGE_COUNT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string key(KovLanguage::name[size_t(info.param)]);
                             return key.substr(0, key.find(' '));
                         });

}  // namespace
