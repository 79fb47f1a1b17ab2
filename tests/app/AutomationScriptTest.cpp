// The automation's steps as read from JSON, and the expect step's comparison with a dump.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/AutomationScript.h"
#include "foundation/FlagNames.h"

namespace tundra {
namespace {

using nlohmann::json;

// The text must be valid JSON, since json::parse throws on anything else before ParseStep sees it.
// A refused step fails the check with its text and message and comes back as a default
// AutomationStep, so value_or keeps an empty optional from being read.
AutomationStep Parsed(const char* text) {
    std::string error;
    auto step = AutomationScript::ParseStep(json::parse(text), error);
    EXPECT_TRUE(step.has_value()) << text << ": " << error;
    return step.value_or(AutomationStep{});
}

// std::get throws when the step was read as another kind, so each line below checks the kind along
// with the values.
TEST(AutomationSteps, EachKindReadsItsValuesAndDefaults) {
    EXPECT_EQ(std::get<WaitStep>(Parsed(R"({"wait": 30})")).frames, 30);

    const auto tap = std::get<TapStep>(Parsed(R"({"tap": "/MainScene/A"})"));
    EXPECT_EQ(tap.path, "/MainScene/A");
    EXPECT_FALSE(tap.blocked);
    EXPECT_TRUE(std::get<TapStep>(Parsed(R"({"tap": "A", "blocked": true})")).blocked);

    // Both coordinates have an exact float form, so they can be compared without a tolerance.
    const auto at = std::get<TapAtStep>(Parsed(R"({"tapAt": [270, 480.5]})"));
    EXPECT_EQ(at.at.x, 270.f);
    EXPECT_EQ(at.at.y, 480.5f);

    // A drag that gives no frames takes 10 of them; the last check of the pair shows the key
    // overriding that.
    const auto drag = std::get<DragStep>(Parsed(R"({"drag": [[1, 2], [3, 4]]})"));
    EXPECT_EQ(drag.from.y, 2.f);
    EXPECT_EQ(drag.to.x, 3.f);
    EXPECT_EQ(drag.frames, 10);
    EXPECT_EQ(std::get<DragStep>(Parsed(R"({"drag": [[1, 2], [3, 4]], "frames": 4})")).frames, 4);

    // Left out, "active" counts as true and "max" as 600. The second step changes both, so neither
    // default can hide a key that is not read.
    const auto until = std::get<UntilStep>(Parsed(R"({"until": "/T/C"})"));
    EXPECT_TRUE(until.active);
    EXPECT_EQ(until.max, 600);
    const auto untilOff = std::get<UntilStep>(Parsed(R"({"until": "/T/C", "active": false, "max": 5})"));
    EXPECT_FALSE(untilOff.active);
    EXPECT_EQ(untilOff.max, 5);

    EXPECT_EQ(std::get<ScreenshotStep>(Parsed(R"({"screenshot": "a.png"})")).file, "a.png");
    EXPECT_EQ(std::get<DumpStep>(Parsed(R"({"dump": "/MainScene"})")).path, "/MainScene");
}

// The fields are optionals. Comparing an empty one with a value fails, so each check proves that
// the key was read and that its value is right.
TEST(AutomationSteps, ExpectReadsEveryKeyAndFlagsByName) {
    const auto e = std::get<ExpectStep>(Parsed(R"({"expect": {"view": 5, "set": ["FLAG_ID_BG061_CLEAR"],
        "clear": ["FLAG_ID_CLEAR", "FLAG_ID_SCRIPT_SP_002"], "items": [7, 4], "selected": 7, "cards": 3,
        "phase": 100, "story": 2, "detail": {"status": 1, "item": 4}, "arrows": {"left": 3, "back": 0},
        "blocked": false}})"));
    EXPECT_EQ(e.view, 5);
    EXPECT_EQ(e.set, std::vector{GlobalData::FLAG_ID_BG061_CLEAR});
    EXPECT_EQ(e.clear, (std::vector{GlobalData::FLAG_ID_CLEAR, GlobalData::FLAG_ID_SCRIPT_SP_002}));
    EXPECT_EQ(e.items, (std::vector{7, 4}));
    EXPECT_EQ(e.selected, 7);
    EXPECT_EQ(e.cards, 3);
    EXPECT_EQ(e.phase, 100);
    EXPECT_EQ(e.story, 2);
    // The ASSERT leaves the test before an empty detail would be dereferenced; the one for arrows
    // does the same.
    ASSERT_TRUE(e.detail);
    EXPECT_EQ(e.detail->status, 1);
    EXPECT_EQ(e.detail->item, 4);
    ASSERT_TRUE(e.arrows);
    EXPECT_EQ(e.arrows->left, 3);
    // Only left and back were given. The missing right stays empty, while back holds 0, which is a
    // real value to compare and not the same as no value.
    EXPECT_FALSE(e.arrows->right);
    EXPECT_EQ(e.arrows->back, 0);
    // An optional holding false equals false and an empty one does not, so this tells "blocked":
    // false from a step without the key.
    EXPECT_EQ(e.blocked, false);

    // A bare number is the detail window's status; keys left out are not compared.
    const auto bare = std::get<ExpectStep>(Parsed(R"({"expect": {"detail": 0}})"));
    EXPECT_EQ(bare.detail->status, 0);
    EXPECT_FALSE(bare.detail->item);
    EXPECT_FALSE(bare.view);
    EXPECT_FALSE(bare.items);
}

// The message column is searched for inside the error, so a row may give only the part that
// matters to it.
TEST(AutomationSteps, BadStepsAreRefusedNamingWhatIsWrong) {
    struct Case {
        const char* step;
        const char* message;
    };
    // The large numbers are picked for what narrowing to a 32-bit int would make of them:
    // 4294967297 is 2^32 + 1 and would become 1, a valid "max", and -2147483649 would become
    // 2147483647. The float rows work alike: -1e39 fits a double but lies beyond the float range
    // of about 3.4e38. FLAG_ID_NON is refused as a flag although the enum has it, and flag names
    // must match in letter case.
    const Case cases[] = {
        {R"({"jump": 3})", "unknown step"},
        {R"(["wait", 3])", "a step is a JSON object"},
        {R"({"wait": 1, "tap": "A"})", "one step per object"},
        {R"({"tap": "A", "blokced": true})", "unknown key \"blokced\" in a tap step"},
        {R"({"wait": 3, "frames": 2})", "unknown key \"frames\" in a wait step"},
        {R"({"until": "A", "activ": true})", "unknown key \"activ\""},
        {R"({"wait": "3"})", "\"wait\" takes a whole number"},
        {R"({"wait": 0})", "\"wait\" takes a whole number from 1 to 1000000000"},
        // Out of range, not wrapped round to something that runs.
        {R"({"wait": -1})", "\"wait\" takes a whole number from 1"},
        {R"({"wait": 2147483648})", "\"wait\" takes a whole number from 1"},
        {R"({"wait": 18446744073709551615})", "\"wait\" takes a whole number from 1"},
        {R"({"until": "A", "max": 4294967297})", "\"max\" takes"},
        {R"({"expect": {"view": -2147483649}})", "\"view\" takes a whole number from -1000000000"},
        {R"({"tapAt": [1e300, 0]})", "\"tapAt\" takes a point"},
        {R"({"drag": [[0, 0], [0, -1e39]]})", "\"drag\" takes two points"},
        {R"({"wait": 2.5})", "\"wait\" takes"},
        {R"({"tap": ""})", "\"tap\" takes a text"},
        {R"({"tap": 3})", "\"tap\" takes a text"},
        {R"({"tap": "A", "blocked": 1})", "\"blocked\" takes true or false"},
        {R"({"tapAt": [1]})", "\"tapAt\" takes a point"},
        {R"({"tapAt": [1, "2"]})", "\"tapAt\" takes a point"},
        {R"({"drag": [[0, 0]]})", "\"drag\" takes two points"},
        {R"({"drag": [[0, 0], [1, 1]], "frames": 0})", "\"frames\" takes"},
        {R"({"until": "A", "max": -1})", "\"max\" takes"},
        {R"({"dump": null})", "\"dump\" takes a text"},
        {R"({"expect": 3})", "\"expect\" takes an object"},
        {R"({"expect": {"vieww": 1}})", "unknown key \"vieww\" in \"expect\""},
        {R"({"expect": {"view": "5"}})", "\"view\" takes a whole number"},
        {R"({"expect": {"set": ["FLAG_ID_NOPE"]}})", "unknown flag \"FLAG_ID_NOPE\" in \"set\""},
        {R"({"expect": {"clear": ["FLAG_ID_NON"]}})", "unknown flag \"FLAG_ID_NON\" in \"clear\""},
        {R"({"expect": {"clear": ["flag_id_clear"]}})", "unknown flag"},
        {R"({"expect": {"set": "FLAG_ID_CLEAR"}})", "\"set\" takes a list of flag names"},
        {R"({"expect": {"set": [66]}})", "\"set\" takes a list of flag names"},
        {R"({"expect": {"items": [7, 0]}})", "\"items\" takes a list of item numbers"},
        {R"({"expect": {"blocked": "no"}})", "\"blocked\" takes true or false"},
        {R"({"expect": {"detail": {"state": 1}}})", "unknown key \"state\" in \"detail\""},
        {R"({"expect": {"detail": true}})", "\"detail\" takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A fresh string for each row, so a message left by the row before cannot satisfy the
        // search.
        std::string error;
        // ParseStep gets JSON that has already been read, so the rows hold only well-formed text.
        // Text that is not JSON is tried through AddLine in the next test.
        EXPECT_FALSE(AutomationScript::ParseStep(json::parse(c.step), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AutomationSteps, ScriptErrorsNameTheStepByNumberAndText) {
    AutomationScript script;
    std::string error;
    // Steps count from 1, so the bad second entry is step 2. The quote is written again from the
    // parsed value, which is why the spaces of the input are gone from it.
    EXPECT_FALSE(script.Parse(R"([{"wait": 1}, {"tap": "A", "x": 1}])", error));
    EXPECT_EQ(error, R"(step 2 {"tap":"A","x":1}: unknown key "x" in a tap step)");
    // The object would be a good step by itself, but Parse takes only a list of steps.
    EXPECT_FALSE(script.Parse(R"({"wait": 1})", error));
    EXPECT_NE(error.find("not a JSON list"), std::string::npos);

    // A long step is quoted by its start only.
    const std::string longName(5000, 'x');
    // The name alone is 5000 characters, yet the whole message has to stay under 200. The quote is
    // cut and ends in "...", and the reason still follows it. rfind with position 0 matches only
    // at the start of the string, so it works as a starts-with test.
    EXPECT_FALSE(script.Parse(R"([{"tap": ")" + longName + R"(", "x": 1}])", error));
    EXPECT_EQ(error.rfind(R"(step 1 {"tap":"xxx)", 0), 0u) << error;
    EXPECT_NE(error.find(R"(...: unknown key "x" in a tap step)"), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u);

    // Lines are numbered on from the steps taken so far.
    AutomationScript lines;
    EXPECT_TRUE(lines.AddLine(R"({"wait": 1})", error));
    // The accepted line is now waiting to be run, so the script is not finished.
    EXPECT_FALSE(lines.IsFinished());
    // The closing brace is missing. With no parsed value to write out, the line is quoted as it
    // was typed, its space included.
    EXPECT_FALSE(lines.AddLine(R"({"wait": 1)", error));
    EXPECT_EQ(error, R"(step 2 {"wait": 1: not JSON)");
    // This is step 2 again: the refused line before it was not taken and used up no number.
    EXPECT_FALSE(lines.AddLine(R"({"dump": 1})", error));
    EXPECT_EQ(error.rfind("step 2 ", 0), 0u) << error;
}

// Nesting is bounded while the JSON is read: a list a hundred thousand deep is refused with
// a message, where quoting it used to overflow the stack.
TEST(AutomationSteps, DeepNestingIsRefusedNamingTheStep) {
    // Builds balanced brackets, so depth 3 gives [[[]]]. The text is well formed and only its
    // depth can be the reason for a refusal.
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    AutomationScript script;
    std::string error;
    // The exact comparison also shows that a step refused for its depth in a list is named by
    // number alone, without a quote.
    EXPECT_FALSE(script.Parse("[{\"wait\": 1}, " + nested(100'000) + "]", error));
    EXPECT_EQ(error, "step 2: nested more than 16 levels deep");
    // The deep part now sits inside the third step's own keys. Its 20 levels are just over the
    // bound of 16, where the case before is far beyond it.
    EXPECT_FALSE(script.Parse(R"([{"wait": 1}, {"wait": 2}, {"expect": {"items": )" + nested(20) + "}}]", error));
    EXPECT_EQ(error, "step 3: nested more than 16 levels deep");

    AutomationScript lines;
    // A single line is quoted by its start here, unlike a step in a list, so the number and the
    // reason are checked apart. The failure output is cut to 200 characters so that an overlong
    // message would not flood the log.
    EXPECT_FALSE(lines.AddLine(R"({"expect": {"items": )" + nested(100'000) + "}}", error));
    EXPECT_EQ(error.rfind("step 1 ", 0), 0u) << error.substr(0, 200);
    EXPECT_NE(error.find("nested more than 16 levels deep"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 200u);

    // The deepest real script is well inside the bound.
    EXPECT_TRUE(script.Parse(R"([{"expect": {"detail": {"status": 1}, "items": [7]}}, {"drag": [[1, 2], [3, 4]]}])", error))
        << error;
}

// Going through Parsed makes a mistyped expectation fail with the parser's own message instead of
// showing up as a wrong comparison.
ExpectStep Expect(const char* text) { return std::get<ExpectStep>(Parsed(text)); }

TEST(AutomationSteps, ExpectComparesWithTheDumpedState) {
    // The flags are the numbers of those that are set. 3 and 66 belong to FLAG_ID_BG061_CLEAR and
    // FLAG_ID_CLEAR, as the row that wants both set has no differences.
    const json global = {{"bgNo", 4}, {"flags", {3, 66}}};
    // The view on screen, 25, is unlike bgNo, 4, so a row shows which of the two was compared:
    // expecting 4 passes outside the game and gives "got 25" inside it.
    const json game = {{"view", 25}, {"items", {7, 4}}, {"selected", -1}, {"cards", 3}, {"phase", 100},
                       {"detail", {{"status", 0}, {"item", -1}}}, {"story", 0}, {"blocked", false},
                       {"arrows", {{"left", 24}, {"right", 0}, {"back", 0}}}};
    // Being outside the game is a null "game" here; one row leaves the key out altogether and has
    // to give the same kind of answer.
    const json outside = {{"GlobalData", global}, {"game", nullptr}};
    const json inGame = {{"GlobalData", global}, {"game", game}};
    struct Case {
        const char* expect;
        json state;
        std::string differences;
    };
    // An empty third column means that everything matched. Differences are joined by "; " in an
    // order of the comparison's own: one row asks for detail before blocked, but blocked is
    // reported first. Items are compared in order, so [4,7] differs from [7,4]. Keys that need the
    // game scene are gathered into one message when there is none, and a key that the game's dump
    // lacks is reported as not in the dump.
    const Case cases[] = {
        {R"({"expect": {}})", outside, ""},
        // Outside the game scene the view is the one the save resumes at.
        {R"({"expect": {"view": 4, "set": ["FLAG_ID_BG061_CLEAR", "FLAG_ID_CLEAR"]}})", outside, ""},
        {R"({"expect": {"view": 5, "set": ["FLAG_ID_BG061_CLEAR", "FLAG_ID_SET_BRUSH"]}})", outside,
         "view: expected 5, got 4; set: FLAG_ID_SET_BRUSH is clear"},
        {R"({"expect": {"clear": ["FLAG_ID_SET_BRUSH", "FLAG_ID_CLEAR"]}})", outside, "clear: FLAG_ID_CLEAR is set"},
        {R"({"expect": {"view": 4, "items": [7], "blocked": false}})", outside,
         "no game scene for items, blocked"},
        {R"({"expect": {"items": [7]}})", json{{"GlobalData", global}}, "no game scene for items"},
        // In the game scene the view is the one on screen.
        {R"({"expect": {"view": 25, "items": [7, 4], "selected": -1, "cards": 3, "phase": 100, "story": 0,
                        "detail": {"status": 0, "item": -1}, "blocked": false}})",
         inGame, ""},
        {R"({"expect": {"view": 4, "items": [4, 7], "cards": 2, "detail": 1, "blocked": true}})", inGame,
         "view: expected 4, got 25; items: expected [4,7], got [7,4]; cards: expected 2, got 3; "
         "blocked: expected true, got false; detail.status: expected 1, got 0"},
        {R"({"expect": {"arrows": {"left": 24, "back": 0}}})", inGame, ""},
        {R"({"expect": {"arrows": {"right": 26}}})", inGame, "arrows.right: expected 26, got 0"},
        {R"({"expect": {"phase": 100}})", json{{"GlobalData", global}, {"game", {{"view", 1}}}}, "phase: not in the dump"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        // The whole text is compared, so an extra or a reordered difference fails too.
        EXPECT_EQ(AutomationScript::Differences(Expect(c.expect), c.state), c.differences);
    }
}

TEST(FlagNames, NamesAreTheEnumNamesBothWays) {
    EXPECT_EQ(FlagNames::Name(GlobalData::FLAG_ID_BG067_CLEAR), "FLAG_ID_BG067_CLEAR");
    EXPECT_EQ(FlagNames::Name(GlobalData::FLAG_ID_CLEAR), "FLAG_ID_CLEAR");
    EXPECT_EQ(FlagNames::Name(GlobalData::FLAG_ID_SCRIPT_SP_002), "FLAG_ID_SCRIPT_SP_002");
    // These two enum values are not flags of their own and have an empty name; the refusals
    // further down are the same rule seen from the other side.
    EXPECT_EQ(FlagNames::Name(GlobalData::FLAG_ID_NON), "");
    EXPECT_EQ(FlagNames::Name(GlobalData::FLAG_MAX), "");
    // The round trip covers every number below FLAG_MAX. A flag without a name would fail, as the
    // empty name finds nothing, and so would two flags sharing one name, as it can lead back to
    // only one of them.
    for (int n = 0; n < GlobalData::FLAG_MAX; ++n)
        EXPECT_EQ(FlagNames::FromName(FlagNames::Name(GlobalData::FLAG_ID(n))), GlobalData::FLAG_ID(n)) << n;
    EXPECT_FALSE(FlagNames::FromName("FLAG_ID_NON"));
    EXPECT_FALSE(FlagNames::FromName("FLAG_MAX"));
    // The name must match exactly; a trailing space is not trimmed.
    EXPECT_FALSE(FlagNames::FromName("FLAG_ID_CLEAR "));
    EXPECT_FALSE(FlagNames::FromName(""));
}

}  // namespace
}  // namespace tundra
