// The story viewer in the real binary, over the main scene: story scene 1 played headless
// from its first command to its end by tapping, once down each side of its first choice,
// with pictures of a message with ruby and of the choice kept for people to look at; and
// a small story of the test's own for what the viewer hosts: music, the progress branch
// on the save record and the review prompt in the main scene's message window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssetOverlay.h"
#include "HeadlessRun.h"
#include "foundation/GlobalData.h"
#include "script/KovScriptWriter.h"

namespace {

using nlohmann::json;

constexpr int kTaps = 100;       // more than any story scene needs
constexpr int kTapEvery = 20;    // frames; a message takes two taps, one to complete it
// Where the buttons of a two-way choice stand, in the automation's design coordinates
// (lower left origin).
const int kButtonAt[2][2] = {{270, 570}, {270, 470}};

// What one dump of the viewer shows.
struct Seen {
    bool choice = false;  // the choice buttons are out
    bool waiting = false; // a message is shown whole and waits for the tap
    bool ruby = false;
    bool end = false;
    std::string message;
    std::vector<std::string> scenes;
    std::vector<std::string> playing;  // audio sources
};

Seen Read(const json& line) {
    const json& tree = line["tree"];
    Seen s;
    s.scenes = line["scenes"].get<std::vector<std::string>>();
    s.playing = line["state"]["Audio"]["playing"].get<std::vector<std::string>>();
    s.choice = e2e::FindInTree(tree, "Buttons")->value("active", false);
    s.waiting = e2e::FindInTree(tree, "NextMark")->value("active", false);
    s.end = e2e::FindInTree(tree, "End")->value("active", false);
    for (int i = 0; i < 3; ++i) {
        s.message += e2e::FindInTree(tree, "Main" + std::to_string(i))->value("text", "");
        const std::string ruby = e2e::FindInTree(tree, "Ruby" + std::to_string(i))->value("text", "");
        s.ruby |= ruby.find_first_not_of(' ') != std::string::npos;
    }
    return s;
}

// Taps where choice `button` appears (elsewhere the tap lands on the story layer and
// goes on with the text), dumping the viewer after each wait. `extra` adds steps after
// the dump of the given tap.
json Steps(int button, const std::vector<std::pair<int, json>>& extra = {}) {
    json steps = json::array();
    for (int i = 0; i < kTaps; ++i) {
        steps.push_back({{"tapAt", {kButtonAt[button][0], kButtonAt[button][1]}}});
        steps.push_back({{"wait", kTapEvery}});
        steps.push_back({{"dump", "/StoryViewer"}});
        for (auto& [at, more] : extra)
            if (at == i)
                for (auto& step : more) steps.push_back(step);
    }
    steps.push_back({{"until", "/StoryViewer/End"}, {"active", true}, {"max", 600}});
    return steps;
}

std::vector<Seen> PlayStory(const json& steps) {
    auto r = e2e::RunHeadless(steps.dump(), {"--story", "1", "--lang", "JA"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Seen> seen;
    for (const std::string& l : e2e::Lines(r.out)) seen.push_back(Read(json::parse(l)));
    return seen;
}

int BrightIn(const std::string& file, int x0, int y0, int x1, int y1) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            n += p[0] > 220 && p[1] > 220 && p[2] > 220;
        }
    SDL_FreeSurface(s);
    return n;
}

TEST(StoryViewer, PlaysStoryOneToItsEndDownBothSidesOfItsFirstChoice) {
    const std::vector<Seen> first = PlayStory(Steps(0));
    const std::vector<Seen> second = PlayStory(Steps(1));
    ASSERT_EQ(first.size(), size_t(kTaps));
    ASSERT_EQ(second.size(), size_t(kTaps));
    // The viewer plays over the main scene, whose channels sound the story's page turns.
    EXPECT_EQ(first.front().scenes, (std::vector<std::string>{"MainScene", "StoryViewer"}));
    bool sounded = false;
    for (const Seen& s : first)
        for (const std::string& source : s.playing) sounded |= source.rfind("/MainScene/MainSceneCamera/SE", 0) == 0;
    EXPECT_TRUE(sounded);

    auto firstChoice = [](const std::vector<Seen>& seen) {
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i].choice) return int(i);
        return -1;
    };
    const int choice = firstChoice(first);
    ASSERT_GE(choice, 0) << "story 1 offers a choice";
    ASSERT_EQ(firstChoice(second), choice) << "up to the choice both runs are the same";
    EXPECT_TRUE(first.back().end && second.back().end) << "both runs reach the end of the script";

    // The messages after the choice differ: each run went down its own side.
    auto after = [&](const std::vector<Seen>& seen) {
        std::vector<std::string> messages;
        for (size_t i = size_t(choice) + 1; i < seen.size(); ++i)
            if (seen[i].waiting && (messages.empty() || messages.back() != seen[i].message))
                messages.push_back(seen[i].message);
        return messages;
    };
    ASSERT_FALSE(after(first).empty());
    EXPECT_NE(after(first).front(), after(second).front());

    // Pictures: the first message with ruby shown whole, and the choice once it is open
    // (waiting while the choice is offered changes nothing that follows).
    int message = -1;
    for (size_t i = 0; i < first.size() && message < 0; ++i)
        if (first[i].waiting && first[i].ruby) message = int(i);
    ASSERT_GE(message, 0) << "story 1 shows a reading over some word";
    const std::string dir = TUNDRA_ARTIFACTS;
    std::filesystem::create_directories(dir);
    const std::string messageShot = dir + "/story1_message.png", choiceShot = dir + "/story1_choice.png";
    const std::vector<Seen> third = PlayStory(Steps(0, {{message, json::array({{{"screenshot", messageShot}}})},
                                                   {choice, json::array({{{"wait", 30}}, {{"screenshot", choiceShot}}})}}));
    ASSERT_EQ(third.size(), size_t(kTaps));
    EXPECT_TRUE(third.back().end);
    // The message window (lower part of the screen) is snow white; so are the choice
    // buttons in the middle, which are not there while a message is shown.
    EXPECT_GT(BrightIn(messageShot, 40, 640, 500, 900), 50000);
    EXPECT_LT(BrightIn(messageShot, 170, 360, 370, 420), 500);
    EXPECT_GT(BrightIn(choiceShot, 170, 360, 370, 420), 6000);
}

// A story of the test's own in the place of story 7: music 0, then the progress branch, then the review prompt.
class ViewerHost : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace tundra;
        KovScriptWriter w;
        for (const KovScriptFileCommand& c : std::vector<KovScriptFileCommand>{
                 KovScriptBwoi{ADV_BLACK_IN, 200}, KovScriptFunction{14, {0}}, KovScriptFunction{18, {7}},
                 KovScriptText{0, 1, 0, {}}, KovScriptMove{8}, KovScriptJump{7}, KovScriptText{0, 2, 0, {}},
                 KovScriptJump{8}, KovScriptFunction{20, {}}, KovScriptText{0, 3, 0, {}}})
            w.Append(c);
        const auto bytes = w.Bytes();
        m_assets.PutData("adv7", std::string(bytes.begin(), bytes.end()));
        m_assets.PutData("text7", json::array({json::array({"ID", "JA", "EN"}),
                                               json::array({"ST_TEXT0001", "Not yet.", "Not yet."}),
                                               json::array({"ST_TEXT0002", "Every card.", "Every card."}),
                                               json::array({"ST_TEXT0003", "Thank you.", "Thank you."})})
                                      .dump());
    }

    // Plays the story in the data folder, answering the review prompt with `button`; the
    // dumps: the first message, the open prompt, the message after it.
    std::vector<json> Play(const std::string& dataDir, int button) {
        const std::string next = "/StoryViewer/StoryLayer/MessageWindow/NextMark";
        const std::string tapArea = "/StoryViewer/StoryLayer/TapArea";
        const std::string buttons = "/MainScene/PurposeWindow/Button2Node";
        const json steps = json::array({
            {{"until", next}, {"active", true}, {"max", 300}}, {{"dump", "/StoryViewer/StoryLayer/MessageWindow"}},
            {{"tap", tapArea}},
            {{"until", buttons}, {"active", true}, {"max", 300}}, {{"wait", 40}}, {{"dump", "/MainScene/PurposeWindow"}},
            {{"tap", tapArea}, {"blocked", true}}, {{"wait", 30}}, {{"dump", "/MainScene/PurposeWindow"}},  // taps do not answer it
            {{"tap", buttons + "/Button2_" + std::to_string(button)}},
            {{"until", next}, {"active", true}, {"max", 300}}, {{"dump", "/StoryViewer/StoryLayer/MessageWindow"}},
            {{"tap", tapArea}}, {{"until", "/StoryViewer/End"}, {"active", true}, {"max", 300}}});
        auto r = e2e::RunHeadlessIn(dataDir, steps.dump(), [&] {
            std::vector<std::string> args = m_assets.Args();
            args.insert(args.end(), {"--story", "7", "--lang", "EN"});
            return args;
        }());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<json> dumps;
        for (const std::string& l : e2e::Lines(r.out)) dumps.push_back(json::parse(l));
        return dumps;
    }
    static std::string Message(const json& dump) {
        std::string text;
        for (int i = 0; i < 3; ++i) text += e2e::FindInTree(dump["tree"], "Main" + std::to_string(i))->value("text", "");
        return text;
    }
    static bool Playing(const json& dump, const std::string& source) {
        for (const auto& p : dump["state"]["Audio"]["playing"])
            if (p == source) return true;
        return false;
    }

    e2e::AssetOverlay m_assets;
};

TEST_F(ViewerHost, PlaysMusicBranchesOnTheSaveRecordAndWaitsForTheReviewAnswer) {
    using tundra::GlobalData;
    struct Case {
        bool progress;
        int button;
        const char* first;
    };
    for (const Case c : {Case{false, 0, "Not yet."}, Case{true, 1, "Every card."}}) {
        SCOPED_TRACE(c.first);
        const std::string dir = e2e::NewTempDir();
        std::vector<uint8_t> save;
        if (c.progress) {
            GlobalData::ResetSaveData();
            GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_SP_002);
            save = GlobalData::GetSaveBin();
            GlobalData::ResetSaveData();
            std::ofstream(dir + "/save.bin", std::ios::binary)
                .write(reinterpret_cast<const char*>(save.data()), std::streamsize(save.size()));
        }
        const std::vector<json> dumps = Play(dir, c.button);
        ASSERT_EQ(dumps.size(), 4u);
        EXPECT_EQ(Message(dumps[0]), c.first);
        EXPECT_TRUE(Playing(dumps[0], "/MainScene/MainSceneCamera/BGM"));
        const json* text = e2e::FindInTree(dumps[1]["tree"], "WindowText");
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->value("text", "").find("review"), std::string::npos);
        EXPECT_TRUE(e2e::FindInTree(dumps[2]["tree"], "Button2Node")->value("active", false));
        EXPECT_EQ(Message(dumps[3]), "Thank you.");
        // The viewer reads the save record and never writes it.
        const auto after = e2e::ReadSave(dir);
        if (c.progress) EXPECT_EQ(after, std::optional<std::vector<uint8_t>>(save));
        else EXPECT_FALSE(after.has_value());
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
