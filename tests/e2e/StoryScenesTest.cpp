// The game's seven story scenes, each played in the real binary from its first command
// to its end, in Japanese and in English and down each side of its choice. Every message
// written for a scene has to reach the message window whole, each written line on a row
// of its own (a line too wide for its row would be broken in two and match nothing) with
// its readings above it, and every choice caption has to reach a button. A picture of a
// message with ruby and one of a choice of every scene are kept for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"

namespace {

using nlohmann::json;

constexpr int kScenes = 7;
constexpr int kRows = 3;
constexpr int kTaps = 150;     // more than any scene needs
constexpr int kTapEvery = 20;  // frames; a message takes two taps, one to complete it
// Where the buttons of a two-way choice (every scene's) stand, in the automation's
// design coordinates (lower left origin): a tap there takes the choice once the buttons
// are out, and elsewhere lands on the story layer and goes on with the text.
const int kButtonAt[2][2] = {{270, 570}, {270, 470}};
constexpr const char* kReview = "/MainScene/PurposeWindow/Button2Node";  // the yes/no window

// Lines that only a branch the viewer never takes leads to: the ending's words for a
// player who has collected every card. The viewer has no save record, so the progress
// flag it answers for is always clear.
const std::map<int, std::set<std::string>> kProgressOnly = {{5, {"all_cards", "next_winter"}}};

// A message as the window should show it: plain text per row, and per row the readings
// that belong above it, run together.
struct Message {
    std::vector<std::string> rows;
    std::vector<std::string> readings;
};

Message Layout(const std::string& markup) {
    Message m;
    size_t start = 0;
    while (true) {
        const size_t end = markup.find('\n', start);
        std::string line = markup.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string readings;
        for (size_t p; (p = line.find("<ruby=")) != std::string::npos;) {
            const size_t q = line.find('>', p);
            readings += line.substr(p + 6, q - p - 6);
            line.erase(p, q - p + 1);
            if (const size_t e = line.find("</ruby>"); e != std::string::npos) line.erase(e, 7);
        }
        m.rows.push_back(line);
        m.readings.push_back(readings);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    while (m.rows.size() < size_t(kRows)) {
        m.rows.emplace_back();
        m.readings.emplace_back();
    }
    return m;
}

std::string WithoutSpaces(std::string s) {
    std::erase(s, ' ');
    return s;
}

// What one dump of the viewer shows.
struct Seen {
    std::vector<std::string> rows, ruby, captions;
    bool waiting = false;  // a message is shown whole and waits for the tap
    bool choice = false;   // the choice buttons are out
    bool end = false;      // the script has run to its end
    bool review = false;   // the store review prompt waits for an answer
    bool window = false;   // the message window is up
};

// `tree` is the viewer, `window` the main scene's yes/no buttons, dumped together.
Seen Read(const json& tree, const json& window) {
    Seen s;
    s.review = window.value("active", false);
    s.waiting = e2e::FindInTree(tree, "NextMark")->value("active", false);
    s.choice = e2e::FindInTree(tree, "Buttons")->value("active", false);
    s.end = e2e::FindInTree(tree, "End")->value("active", false);
    s.window = e2e::FindInTree(tree, "MessageWindow")->value("active", false);
    for (int i = 0; i < kRows; ++i) {
        s.rows.push_back(e2e::FindInTree(tree, "Main" + std::to_string(i))->value("text", ""));
        s.ruby.push_back(WithoutSpaces(e2e::FindInTree(tree, "Ruby" + std::to_string(i))->value("text", "")));
    }
    if (s.choice)
        for (int b = 0; b < 4; ++b) {
            const json& button = *e2e::FindInTree(tree, "Button" + std::to_string(b));
            if (button.value("active", false)) s.captions.push_back(e2e::FindInTree(button, "Caption")->value("text", ""));
        }
    return s;
}

// Taps where choice `button` appears (elsewhere the tap lands on the story layer and goes
// on with the text), dumping the viewer after each wait; `extra` adds steps after a dump.
json Steps(int button, const std::map<int, json>& extra = {}) {
    // The viewer's scene comes up over the main scene a frame or two after the start.
    json steps = json::array({{{"until", "/StoryViewer/StoryLayer"}, {"active", true}, {"max", 600}}});
    for (int i = 0; i < kTaps; ++i) {
        steps.push_back({{"tapAt", {kButtonAt[button][0], kButtonAt[button][1]}}});
        steps.push_back({{"wait", kTapEvery}});
        steps.push_back({{"dump", "/StoryViewer"}});
        steps.push_back({{"dump", kReview}});
        if (auto it = extra.find(i); it != extra.end())
            for (const json& step : it->second) steps.push_back(step);
    }
    return steps;
}

std::vector<Seen> Play(int scene, const std::string& lang, const json& steps) {
    const e2e::RunResult r = e2e::RunHeadless(steps.dump(), {"--story", std::to_string(scene), "--lang", lang});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Seen> seen;
    const std::vector<std::string> lines = e2e::Lines(r.out);
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        seen.push_back(Read(json::parse(lines[i])["tree"], json::parse(lines[i + 1])["tree"]));
    EXPECT_EQ(seen.size(), size_t(kTaps)) << "scene " << scene << " " << lang << ": " << r.err;
    return seen;
}

// Plays the scene tapping choice `button`; when the store review prompt comes up, plays
// it again, this time declining the prompt at the first dump that shows it.
std::vector<Seen> PlayAnswering(int scene, const std::string& lang, int button, std::map<int, json> extra = {}) {
    std::vector<Seen> seen = Play(scene, lang, Steps(button, extra));
    const auto open = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.review; });
    if (open == seen.end()) return seen;
    json& after = extra[int(open - seen.begin())];
    if (after.is_null()) after = json::array();
    after.push_back({{"tap", std::string(kReview) + "/Button2_1"}});
    return Play(scene, lang, Steps(button, extra));
}

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// One playthrough as the scene's texts explain it: which texts it showed, in order of first
// appearance, and where it first offered a choice and reached the end (-1: never).
struct Playthrough {
    std::vector<std::string> shown;
    int firstRuby = -1;  // a dump with a whole message carrying readings
    int choice = -1;
    int review = -1;  // the first dump with the review prompt open
    int end = -1;
    bool windowAtEnd = true;  // the message window was still up when the end panel came
};

class StoryScenes : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const json file = ReadJson(std::string(TUNDRA_STORY_SOURCES) + "/adv" + std::to_string(GetParam()) +
                                   ".texts.json");
        m_texts = file.at("texts");
    }

    // Matches every dump of a run against the texts in `lang` ("ja", "en").
    Playthrough Explain(const std::vector<Seen>& seen, const std::string& lang) {
        Playthrough run;
        auto show = [&](const std::string& key) {
            if (std::find(run.shown.begin(), run.shown.end(), key) == run.shown.end()) run.shown.push_back(key);
        };
        for (size_t i = 0; i < seen.size(); ++i) {
            const Seen& s = seen[i];
            if (s.end && run.end < 0) {
                run.end = int(i);
                run.windowAtEnd = s.window;
            }
            if (s.review && run.review < 0) run.review = int(i);
            if (s.choice) {
                if (run.choice < 0) run.choice = int(i);
                for (const std::string& caption : s.captions) {
                    const std::string key = KeyOfCaption(caption, lang);
                    EXPECT_FALSE(key.empty()) << "scene " << GetParam() << " " << lang << ": caption \"" << caption
                                              << "\" is no text of the scene";
                    if (!key.empty()) show(key);
                }
            }
            // A message counts as shown once its rows hold it whole (a short one may be
            // tapped on before the next-mark comes up); a waiting message must be one.
            const std::string key = KeyOfMessage(s, lang);
            EXPECT_TRUE(!key.empty() || !(s.waiting || s.choice))
                << "scene " << GetParam() << " " << lang << ": rows \"" << s.rows[0] << "\" / \"" << s.rows[1]
                << "\" / \"" << s.rows[2] << "\" are no text of the scene as written, line by line";
            if (key.empty()) continue;
            show(key);
            const Message m = Layout(m_texts[key][lang]);
            if (run.firstRuby < 0 && m.readings != std::vector<std::string>(kRows)) run.firstRuby = int(i);
            EXPECT_EQ(s.ruby, m.readings) << "scene " << GetParam() << " " << lang << ": readings of \"" << key << "\"";
        }
        return run;
    }

    std::string KeyOfMessage(const Seen& s, const std::string& lang) const {
        for (const auto& [key, text] : m_texts.items())
            if (Layout(text[lang]).rows == s.rows) return key;
        return "";
    }

    std::string KeyOfCaption(const std::string& caption, const std::string& lang) const {
        for (const auto& [key, text] : m_texts.items())
            if (text[lang] == caption) return key;
        return "";
    }

    json m_texts;
};

TEST_P(StoryScenes, PlaysToItsEndShowingEveryTextWholeInBothLanguagesAndBranches) {
    const int scene = GetParam();
    std::set<std::string> shown;
    for (const std::string lang : {"ja", "en"}) {
        const std::string key = lang == "ja" ? "JA" : "EN";
        const Playthrough first = Explain(PlayAnswering(scene, key, 0), lang);
        const Playthrough second = Explain(PlayAnswering(scene, key, 1), lang);
        EXPECT_GE(first.end, 0) << "scene " << scene << " " << key << ": the script reaches its end";
        EXPECT_GE(second.end, 0) << "scene " << scene << " " << key << ": the script reaches its end";
        EXPECT_FALSE(first.windowAtEnd) << "scene " << scene << " " << key << ": the message window closes at the end";
        EXPECT_EQ(first.choice, second.choice) << "up to the choice both runs are the same";
        // The ending asks for a review once; no other scene does.
        EXPECT_EQ(first.review >= 0, scene == 5) << "scene " << scene;
        if (first.choice >= 0) {
            EXPECT_NE(first.shown, second.shown) << "each side of the choice says something of its own";
        }
        shown.insert(first.shown.begin(), first.shown.end());
        shown.insert(second.shown.begin(), second.shown.end());
    }

    const std::set<std::string> none;
    const auto it = kProgressOnly.find(scene);
    const std::set<std::string>& progressOnly = it == kProgressOnly.end() ? none : it->second;
    for (const auto& [key, text] : m_texts.items()) {
        if (progressOnly.count(key)) {
            EXPECT_FALSE(shown.count(key)) << "scene " << scene << ": \"" << key << "\" needs the progress flag";
        } else {
            EXPECT_TRUE(shown.count(key)) << "scene " << scene << ": \"" << key << "\" never reached the screen";
        }
    }
}

TEST_P(StoryScenes, KeepsPicturesOfAMessageWithRubyAndOfItsChoice) {
    const int scene = GetParam();
    const Playthrough plain = Explain(PlayAnswering(scene, "JA", 0), "ja");
    ASSERT_GE(plain.firstRuby, 0) << "scene " << scene << " shows a reading over some word";

    const std::string dir = TUNDRA_ARTIFACTS;
    std::filesystem::create_directories(dir);
    const std::string stem = dir + "/scene" + std::to_string(scene);
    std::map<int, json> shots = {{plain.firstRuby, json::array({{{"screenshot", stem + "_ruby.png"}}})}};
    // The ending offers no choice; every other scene offers one.
    if (scene != 5) {
        ASSERT_GE(plain.choice, 0) << "scene " << scene << " offers a choice";
        // Waiting while the choice is offered changes nothing that follows.
        shots[plain.choice] = json::array({{{"wait", 30}}, {{"screenshot", stem + "_choice.png"}}});
    }
    const Playthrough pictured = Explain(PlayAnswering(scene, "JA", 0, shots), "ja");
    EXPECT_GE(pictured.end, 0);
    EXPECT_GT(std::filesystem::file_size(stem + "_ruby.png"), 0u);
    if (scene != 5) {
        EXPECT_GT(std::filesystem::file_size(stem + "_choice.png"), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(AllSeven, StoryScenes, ::testing::Range(1, kScenes + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scene" + std::to_string(info.param); });

}  // namespace
