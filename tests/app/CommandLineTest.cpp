/*
 * Runs the command-line parser on whole argument lists and checks either the values it stored or
 * that it refused with a message. Each test is a table whose rows go through Parse, which builds
 * the argc and argv of a real start and hands back result, values and error together. For a
 * refused row only the refusal and a non-empty message are checked; its other columns are not
 * read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "text/KovLanguage.h"

namespace tundra {
namespace {

struct Parsed {
    bool ok = false;
    CommandLine cl;
    std::string error;
};

// The argv pointers lead into the strings of args, so the program name has to go in first: an
// insertion after collecting them would move the strings.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tundra");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    p.ok = p.cl.Parse(int(argv.size()), argv.data(), p.error);
    return p;
}

TEST(CommandLine, StoryViewerAndLanguage) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int story;
        int language;
    };
    // Story 0 and language -1 mean that the option was not given. Language codes match in either
    // letter case.
    const Case cases[] = {
        {{}, true, 0, -1},
        {{"--story", "3"}, true, 3, -1},
        {{"--story", "1", "--lang", "JA"}, true, 1, KOV_LANGUAGE_JA},
        {{"--lang", "en"}, true, 0, KOV_LANGUAGE_EN},
        {{"--lang", "nl"}, true, 0, KOV_LANGUAGE_NL},  // the table's key carries a space
        {{"--lang", "xx"}, false, 0, -1},
        {{"--story", "7"}, true, 7, -1},
        {{"--story", "0"}, false, 0, -1},
        {{"--story", "8"}, false, 0, -1},  // no such scene: the viewer would wait for ever
        {{"--story", ""}, false, 0, -1},
        {{"--story", "2a"}, false, 0, -1},
        {{"--story"}, false, 0, -1},
    };
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.ok, c.ok) << p.error;
        if (!c.ok) {
            EXPECT_FALSE(p.error.empty());
            continue;
        }
        EXPECT_EQ(p.cl.story, c.story);
        EXPECT_EQ(p.cl.language, c.language);
    }
}

TEST(CommandLine, StartSceneAndScriptSource) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        SCENE_NO start;
        bool fromStdin;
    };
    // Unlike a language code, the scene name must match in letter case. The last row is refused
    // because a script needs --headless.
    const Case cases[] = {
        {{}, true, TITLE_SCENE_ID, false},
        {{"--start", "title"}, true, TITLE_SCENE_ID, false},
        {{"--start", "game"}, true, GAME_MAIN_SCENE_ID, false},
        {{"--start", "Game"}, false, TITLE_SCENE_ID, false},
        {{"--start", "credits"}, false, TITLE_SCENE_ID, false},
        {{"--start"}, false, TITLE_SCENE_ID, false},
        {{"--start", "game", "--story", "2"}, false, TITLE_SCENE_ID, false},  // the viewer has no boot
        {{"--headless", "--script", "-"}, true, TITLE_SCENE_ID, true},
        {{"--headless", "--script", "steps.json"}, true, TITLE_SCENE_ID, false},
        {{"--script", "-"}, false, TITLE_SCENE_ID, false},
    };
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.ok, c.ok) << p.error;
        if (!c.ok) {
            EXPECT_FALSE(p.error.empty());
            continue;
        }
        EXPECT_EQ(p.cl.start, c.start);
        EXPECT_EQ(p.cl.ScriptFromStdin(), c.fromStdin);
    }
}

}  // namespace
}  // namespace tundra
