// The story viewer in the real binary: story scene 1 played headless from its first
// command to its end by tapping, once down each side of its first choice, with pictures
// of a message with ruby and of the choice kept for people to look at.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"

namespace {

using nlohmann::json;

constexpr int kTaps = 100;       // more than any story scene needs
constexpr int kTapEvery = 20;    // frames; a message takes two taps, one to complete it
constexpr const char* kButtons = "/StoryViewer/StoryLayer/SelectButton/Buttons";

const json* Find(const json& node, const std::string& name) {
    if (!node.is_object()) return nullptr;
    if (node.value("name", "") == name) return &node;
    if (auto c = node.find("children"); c != node.end())
        for (const json& child : *c)
            if (const json* f = Find(child, name)) return f;
    return nullptr;
}

// What one dump of the viewer shows.
struct Seen {
    bool choice = false;  // the choice buttons are out
    bool waiting = false; // a message is shown whole and waits for the tap
    bool ruby = false;
    bool end = false;
    std::string message;
};

Seen Read(const json& line) {
    const json& tree = line["tree"];
    Seen s;
    s.choice = Find(tree, "Buttons")->value("active", false);
    s.waiting = Find(tree, "NextMark")->value("active", false);
    s.end = Find(tree, "End")->value("active", false);
    for (int i = 0; i < 3; ++i) {
        s.message += Find(tree, "Main" + std::to_string(i))->value("text", "");
        const std::string ruby = Find(tree, "Ruby" + std::to_string(i))->value("text", "");
        s.ruby |= ruby.find_first_not_of(' ') != std::string::npos;
    }
    return s;
}

// Taps where choice `button` appears (elsewhere the tap lands on the story layer and
// goes on with the text), dumping the viewer after each wait. `extra` adds steps after
// the dump of the given tap.
json Steps(int button, const std::vector<std::pair<int, json>>& extra = {}) {
    json steps = json::array();
    const std::string target = std::string(kButtons) + "/Button" + std::to_string(button);
    for (int i = 0; i < kTaps; ++i) {
        steps.push_back({{"tap", target}});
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

}  // namespace
