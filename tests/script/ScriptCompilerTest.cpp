/*
 * Checks a compiler that turns story source into a flat list of 32-bit words plus a JSON string
 * table, and a dumper that prints such words back as source. Three parameterized suites run good
 * scripts, faulty scripts and faulty texts files through the Compile helper and compare the result
 * with literal words or messages. The string table tests then read compiled output back through
 * the Kov reader and string classes, and the dump tests compile, dump and compile again. Since the
 * expectations are spelled out, changing a command number, an operand order or a message wording
 * means changing the matching cases too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "script/KovScriptReader.h"
#include "script/KovScriptStrings.h"
#include "script/KovScriptWriter.h"
#include "tundra-scriptc/ScriptCompiler.h"
#include "tundra-scriptc/ScriptDumper.h"
#include "tundra-scriptc/StoryTexts.h"

namespace tundra {
namespace {

// Names: ann -> 1, N0007 -> 7. Texts: T0005 -> 5, hi -> 1, yes -> 2, no -> 3.
constexpr const char* kTexts = R"({
  "names": {
    "ann": {"ja": "アン", "en": "Ann"},
    "N0007": {"ja": "七", "en": "Seven"}
  },
  "texts": {
    "hi": {"ja": "やあ", "en": "Hi", "fr": "Salut"},
    "T0005": {"ja": "五", "en": "Five"},
    "yes": {"ja": "はい", "en": "Yes"},
    "no": {"ja": "いいえ", "en": "No"}
  }
})";

// Passing nullptr for texts stands for a story that has no texts file, which is not the same as an
// empty one. The two file names are used for the prefixes and wording of messages, so the expected
// errors below depend on "story.tss" and "story.texts.json".
ScriptCompileResult Compile(const std::string& source, const char* texts = kTexts) {
    return ScriptCompiler::Compile(source, "story.tss",
                                   texts ? std::optional<std::string_view>(texts) : std::nullopt,
                                   "story.texts.json");
}

// Puts one error on each line, for the failure output of the assertions.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// A script that must compile, with the exact words it must give. The name becomes part of the test
// name, so it has to be unique within the suite and made of characters googletest accepts there.
struct SourceCase {
    const char* name;
    const char* source;
    // Commands follow one another with no separator: a command number, then its operands. "say ann
    // T0005 voice 4" gives 3, 1, 5, 4, 0: the command, speaker 1, text 5, voice 4 and no choices.
    // Signed words are needed because positions can be negative, as in "move ann 5 -6 0".
    std::vector<int32_t> words;
};
// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// SourceCase. Without it, a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class SourceLanguage : public testing::TestWithParam<SourceCase> {};

// The assertion on Ok() stops the case before the words are compared, so a script that
// unexpectedly fails shows its error messages and not just a difference in words.
TEST_P(SourceLanguage, CompilesToTheWords) {
    const ScriptCompileResult r = Compile(GetParam().source);
    ASSERT_TRUE(r.Ok()) << Joined(r.errors);
    EXPECT_EQ(r.words, GetParam().words);
}

// Operand order in the words can differ from the source: "move ann 5 -6 0" becomes 7, 3, 0, 5, -6,
// with the time ahead of x and y. "chara host" adds no words and just binds a name to an id.
// Choices are folded into the say above, as a count and then text and label pairs: "yes -> a, no
// -> b" gives 2, 2, 1, 3, 2. Explicit label ids are reserved before free ones are handed out, so y
// gets 2 because the later "label z 1" holds 1. Command 15 carries a function number, an argument
// count and the arguments.
INSTANTIATE_TEST_SUITE_P(
    Scriptc, SourceLanguage,
    testing::Values(
        SourceCase{"Empty", "", {}},
        SourceCase{"CommentsAndBlankLines", "# only a comment\n\n   bg 1   # trailing\n", {1, 1}},
        SourceCase{"BackgroundByNumberAndName", "bg 7\nbg load hall 4\nbg hall\nbg load 9",
                   {1, 7, 12, 4, 1, 4, 12, 9}},
        SourceCase{"ShowCountsYDownLikeTheFile", "chara load ann 3\nshow ann smile 10 20",
                   {13, 3, 2, 3, 4, 10, 20}},
        SourceCase{"CharacterCommands",
                   "chara host ann 3\nmove ann 5 -6 0\nhide ann\nface ann 9\nturn ann 90 250\n"
                   "scale ann 2 3 100\nwait move\nwait load",
                   {7, 3, 0, 5, -6, 8, 3, 9, 3, 9, 17, 3, 250, 90, 18, 3, 100, 2, 3, 16, 14}},
        SourceCase{"LoadingAgainReordersDeclaredCharacters",
                   "chara load ann 3\nchara host bob 4\nchara load bob\nchara load ann",
                   {13, 3, 13, 4, 13, 3}},
        SourceCase{"Fades",
                   "fade to black 500\nfade from black 500\nfade to white 1\nfade from white 2",
                   {6, 0, 500, 6, 1, 500, 6, 2, 1, 6, 3, 2}},
        SourceCase{"SayForms",
                   "say hi\nsay ann T0005 voice 4\nsay N0007 \"ST_TEXT0001\"\nsay - -\n"
                   "say \"ST_NAME0001\" hi",
                   {3, 0, 1, 0, 0, 3, 1, 5, 4, 0, 3, 7, 1, 0, 0, 3, 0, 0, 0, 0, 3, 1, 1, 0, 0}},
        SourceCase{"ChoicesJoinTheSayAbove",
                   "say ann hi\nchoice yes -> a, no -> b\nlabel a\nlabel b",
                   {3, 1, 1, 0, 2, 2, 1, 3, 2, 4, 1, 4, 2}},
        SourceCase{"ChoiceLinesAddUp", "say hi\n# which way?\nchoice yes -> a\nchoice no -> a\nlabel a",
                   {3, 0, 1, 0, 2, 2, 1, 3, 1, 4, 1}},
        SourceCase{"LabelsTakeFreeIdsFromOne",
                   "label x 10\nlabel y\nlabel z 1\njump x\njump y\njump z",
                   {4, 10, 4, 2, 4, 1, 5, 10, 5, 2, 5, 1}},
        SourceCase{"ForwardJump", "jump end\nbg 1\nlabel end", {5, 1, 1, 1, 4, 1}},
        SourceCase{"Flags", "flag 3 on\nflag 3 off\nlabel l\nif flag 3 jump l",
                   {10, 3, 1, 10, 3, 0, 4, 1, 11, 3, 1}},
        SourceCase{"SoundAndMusic", "music 2\nmusic stop\nsound 3\nsound 3 1500\nreview",
                   {15, 14, 1, 2, 15, 15, 0, 15, 16, 1, 3, 15, 16, 2, 3, 1500, 15, 20, 0}},
        SourceCase{"CharacterFunctions",
                   "chara host ann 3\nfront ann\nanim ann 2\nwait anim ann 2\nalpha ann 0 500",
                   {15, 1, 1, 3, 15, 2, 2, 3, 2, 15, 5, 2, 3, 2, 15, 19, 3, 3, 0, 500}},
        SourceCase{"Branches", "label ja\nif japanese jump ja\nif progress jump ja",
                   {4, 1, 15, 17, 1, 1, 15, 18, 1, 1}},
        SourceCase{"GameSceneFunctions",
                   "mask start\nwait mask\nmask off\nscene anim 2\nscene anim 2 5\nwait scene anim 2\n"
                   "opening anim 1\nview 27",
                   {15, 21, 0, 15, 22, 0, 15, 23, 0, 15, 24, 1, 2, 15, 24, 2, 2, 5, 15, 25, 1, 2, 15, 26, 1, 1,
                    15, 27, 1, 27}},
        SourceCase{"RawCalls", "chara host ann 3\nlabel l 8\ncall 24 0\ncall 26 l ann -1\ncall 6",
                   {4, 8, 15, 24, 1, 0, 15, 26, 3, 8, 3, -1, 15, 6, 0}}),
    [](const testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// A script that must be refused, with the complete text of its first error, including the file and
// line prefix.
struct ErrorCase {
    const char* name;
    const char* source;
    const char* error;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class CompileError : public testing::TestWithParam<ErrorCase> {};

// A refused script must leave both outputs empty, even when earlier lines were fine, so a caller
// can't pick up half a script. In "bg 1\njump nowhere" the valid bg line yields no words either.
// Ok() is asserted first because errors[0] is read next.
TEST_P(CompileError, NamesFileLineAndFault) {
    const ScriptCompileResult r = Compile(GetParam().source);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.errors[0], GetParam().error) << Joined(r.errors);
    EXPECT_TRUE(r.words.empty());
    EXPECT_TRUE(r.table.empty());
}

// Order matters for characters but not for labels: "hide ann" ahead of its declaration is an
// error, while a jump to a later label compiles in the suite above. Declaring a character again
// under another id is refused, and so is reusing a label name or an explicit label id; those
// messages point back to the first line. A bad choice is reported at its own line, not at the say
// it joins. The value 3000000000 is refused because a signed 32-bit word ends at 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Scriptc, CompileError,
    testing::Values(
        ErrorCase{"UnknownLabel", "bg 1\njump nowhere", "story.tss:2: unknown label \"nowhere\""},
        ErrorCase{"UnknownLabelInChoice", "say hi\nchoice yes -> away",
                  "story.tss:2: unknown label \"away\""},
        ErrorCase{"UnknownCommand", "bg 1\n\ndance 3", "story.tss:3: unknown command \"dance\""},
        ErrorCase{"WrongArgumentCount", "chara host ann 1\nmove ann 1 2",
                  "story.tss:2: wrong argument count: move CHARACTER X Y MS (got 3 arguments)"},
        ErrorCase{"WrongArgumentCountOfSay", "say ann hi there",
                  "story.tss:1: wrong argument count: say [SPEAKER] TEXT [voice N] (got 3 arguments)"},
        ErrorCase{"WrongArgumentCountOfAFunction", "sound",
                  "story.tss:1: wrong argument count: sound NUMBER or sound NUMBER NUMBER (got 0 "
                  "arguments)"},
        ErrorCase{"TextMissingFromTheTable", "say ann missing",
                  "story.tss:1: text \"missing\" is missing from the table of story.texts.json"},
        ErrorCase{"TextIdMissingFromTheTable", "say \"ST_TEXT0099\"",
                  "story.tss:1: text id \"ST_TEXT0099\" is missing from the table of "
                  "story.texts.json"},
        ErrorCase{"ChoiceTextMissing", "say hi\nchoice maybe -> a\nlabel a",
                  "story.tss:2: text \"maybe\" is missing from the table of story.texts.json"},
        ErrorCase{"SpeakerMissing", "say nobody hi",
                  "story.tss:1: speaker \"nobody\" is missing from the names of story.texts.json"},
        ErrorCase{"CharacterNeverLoaded", "show ghost normal 0 0",
                  "story.tss:1: character \"ghost\" is never loaded or registered (declare it "
                  "first with \"chara load NAME ID\" or \"chara host NAME ID\")"},
        ErrorCase{"CharacterUsedBeforeItIsDeclared", "hide ann\nchara host ann 1",
                  "story.tss:1: character \"ann\" is never loaded or registered (declare it "
                  "first with \"chara load NAME ID\" or \"chara host NAME ID\")"},
        ErrorCase{"CharacterOfAFunctionNeverLoaded", "anim ghost 2",
                  "story.tss:1: character \"ghost\" is never loaded or registered (declare it "
                  "first with \"chara load NAME ID\" or \"chara host NAME ID\")"},
        ErrorCase{"CharacterRedeclared", "chara load ann 1\nchara load ann 2",
                  "story.tss:2: character \"ann\" is already character 1 (line 1)"},
        ErrorCase{"LabelTwice", "label a\nbg 1\nlabel a",
                  "story.tss:3: label \"a\" is already defined at line 1"},
        ErrorCase{"LabelIdTwice", "label a 3\nlabel b 3",
                  "story.tss:2: label id 3 is already taken by \"a\" (line 1)"},
        ErrorCase{"ChoiceWithoutSay", "bg 1\nchoice yes -> a\nlabel a",
                  "story.tss:2: a choice line must follow a say line (the message the choices "
                  "answer)"},
        ErrorCase{"ChoiceWithoutArrow", "say hi\nchoice yes a\nlabel a",
                  "story.tss:2: expected choice TEXT -> LABEL[, TEXT -> LABEL ...]"},
        ErrorCase{"ChoicesWithoutMessage", "say -\nchoice yes -> a\nlabel a",
                  "story.tss:2: choices need a message to show: the say line above has none"},
        ErrorCase{"UnknownFace", "chara host ann 1\nface ann happy",
                  "story.tss:2: unknown face \"happy\" (normal, angry, sad, smile, glare, "
                  "surprised, troubled or a number)"},
        ErrorCase{"NotANumber", "chara host ann 1\nmove ann left 0 0",
                  "story.tss:2: expected a whole number for x, got \"left\""},
        ErrorCase{"NumberOutOfRange", "bg 3000000000",
                  "story.tss:1: 3000000000 does not fit in a script word"},
        ErrorCase{"UnknownBackground", "bg hall",
                  "story.tss:1: unknown background \"hall\" (name it first with \"bg load "
                  "NAME ID\" or \"bg host NAME ID\")"},
        ErrorCase{"FadeColour", "fade to grey 500",
                  "story.tss:1: expected black or white, got \"grey\""},
        ErrorCase{"UnclosedQuote", "say \"ST_TEXT0001", "story.tss:1: a quoted word has no closing \""},
        ErrorCase{"IfWithoutJump", "label a\nif japanese a",
                  "story.tss:2: expected if japanese jump LABEL"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(CompileErrors, EveryFaultIsReportedInLineOrder) {
    const ScriptCompileResult r = Compile("jump x\nfoo\nlabel a\nlabel a\nshow b normal 0 0");
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "story.tss:1: unknown label \"x\"",
                            "story.tss:2: unknown command \"foo\"",
                            "story.tss:4: label \"a\" is already defined at line 3",
                            "story.tss:5: character \"b\" is never loaded or registered (declare "
                            "it first with \"chara load NAME ID\" or \"chara host NAME ID\")",
                        }));
}

TEST(CompileErrors, AFaultySayLineReportsOnlyItself) {
    const ScriptCompileResult r = Compile("say nobody hi\nchoice yes -> a\nlabel a");
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "story.tss:1: speaker \"nobody\" is missing from the names of "
                            "story.texts.json"}));
}

// Having no texts file is not an error in itself; the fault appears at the line that needs a text.
// The bg line passes, and the message still names the texts file where the entry would belong.
TEST(CompileErrors, AStoryWithoutTextsFileCannotSayAnything) {
    const ScriptCompileResult r = ScriptCompiler::Compile("bg 1\nsay hi", "story.tss", std::nullopt,
                                                          "story.texts.json");
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "story.tss:2: text \"hi\" is missing from the table of story.texts.json"}));
}

struct TextsCase {
    const char* name;
    const char* texts;
    // The start of the expected message, not necessarily all of it.
    const char* error;
};
void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.name; }

class TextsFileError : public testing::TestWithParam<TextsCase> {};

// The script uses no text at all, so these cases also show that the texts file is checked whether
// or not its entries are used.
TEST_P(TextsFileError, NamesTheTextsFileAndLine) {
    const ScriptCompileResult r = Compile("bg 1", GetParam().texts);
    ASSERT_FALSE(r.Ok());
    // Compares just the leading part, because after "not valid JSON: " comes detail that the case
    // does not pin down. If the real message is shorter than the expected text, substr returns
    // what there is and the comparison fails normally.
    EXPECT_EQ(r.errors[0].substr(0, std::string(GetParam().error).size()), GetParam().error)
        << Joined(r.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Scriptc, TextsFileError,
    testing::Values(
        TextsCase{"NotJson", "{\n  \"texts\": {\n    \"a\": {\"ja\": \"x\" \"en\": \"y\"}\n  }\n}",
                  "story.texts.json:3: not valid JSON: "},
        TextsCase{"MissingEnglish", "{\"texts\": {\n\"a\": {\"ja\": \"x\", \"en\": \"y\"},\n\"b\": {\"ja\": \"x\"}}}",
                  "story.texts.json:3: text \"b\" needs both \"ja\" and \"en\""},
        TextsCase{"UnknownLanguage", "{\"names\": {\"a\": {\"ja\": \"x\", \"en\": \"y\", \"xx\": \"z\"}}}",
                  "story.texts.json:1: name \"a\": unknown language \"xx\""},
        TextsCase{"UnknownSection", "{\n\"text\": {}}",
                  "story.texts.json:2: unknown section \"text\" (expected \"names\" or \"texts\")"},
        TextsCase{"NumberZero", "{\"texts\": {\"T0000\": {\"ja\": \"x\", \"en\": \"y\"}}}",
                  "story.texts.json:1: text \"T0000\": numbers start at 1"},
        TextsCase{"KeyAScriptCannotName", "{\"texts\": {\"two words\": {\"ja\": \"x\", \"en\": \"y\"}}}",
                  "story.texts.json:1: text key \"two words\" must be letters, digits and _"}),
    [](const testing::TestParamInfo<TextsCase>& info) { return std::string(info.param.name); });

// Row 0 is the header and column 0 the id, so 42 languages make 43 cells. A language without a
// translation gets the English text instead of an empty cell.
TEST(StringTable, HasFortyTwoLanguageColumnsWithEnglishFillingTheGaps) {
    const ScriptCompileResult r = Compile("say ann hi");
    ASSERT_TRUE(r.Ok()) << Joined(r.errors);
    const nlohmann::json table = nlohmann::json::parse(r.table);
    ASSERT_TRUE(table.is_array());
    ASSERT_EQ(table[0].size(), 43u);
    EXPECT_EQ(table[0][1], "JA");
    // The trailing space is part of the expected header cell.
    EXPECT_EQ(table[0][8], "NL ");
    EXPECT_EQ(table[0][38], "EN");
    EXPECT_EQ(table[0][42], "AR");

    std::vector<std::string> ids;
    for (size_t i = 1; i < table.size(); ++i) {
        ASSERT_EQ(table[i].size(), 43u);
        ids.push_back(table[i][0]);
    }
    // The script uses just ann and hi, yet the table holds the whole texts file, names first and
    // then texts, in number order. T0005 is second in the source but comes last here, after hi,
    // yes and no, which were given 1, 2 and 3.
    EXPECT_EQ(ids, (std::vector<std::string>{"ST_NAME0001", "ST_NAME0007", "ST_TEXT0001",
                                             "ST_TEXT0002", "ST_TEXT0003", "ST_TEXT0005"}));
    // Rows 1 and 2 are the two names, so row 3 is ST_TEXT0001, the entry for "hi".
    const nlohmann::json& hi = table[3];
    EXPECT_EQ(hi[1], "やあ");
    EXPECT_EQ(hi[38], "Hi");
    EXPECT_EQ(hi[29], "Salut");  // FR
    EXPECT_EQ(hi[22], "Hi");     // DE: not translated yet
}

// What the engine builds from the table is what the compiler numbered.
TEST(StringTable, ReadsBackIntoTheNumbersTheScriptUses) {
    const ScriptCompileResult r = Compile("say ann T0005");
    ASSERT_TRUE(r.Ok()) << Joined(r.errors);
    const nlohmann::json table = nlohmann::json::parse(r.table);
    std::vector<std::string> ids, english;
    // Starts at 1 to skip the header row. Ids and English texts are pushed together, so the same
    // index in both vectors refers to the same entry.
    for (size_t i = 1; i < table.size(); ++i) {
        ids.push_back(table[i][0]);
        english.push_back(table[i][38]);
    }
    const KovScriptStringTables t = KovScriptStrings::Build(ids, english, "story table");
    const KovScriptReadResult script =
        KovScriptReader::Read(KovScriptWriter::ToBytes(r.words), "story script");
    // Must hold before commands[0] is read. The std::get below throws if the command was read back
    // as another kind.
    ASSERT_EQ(script.commands.size(), 1u);
    const auto& say = std::get<KovScriptText>(script.commands[0]);
    EXPECT_EQ(KovScriptStrings::Find(t.names, say.name), "Ann");
    EXPECT_EQ(KovScriptStrings::Find(t.texts, say.text), "Five");
}

// Opened in binary mode so the bytes arrive without newline translation. A file that can't be
// opened gives an empty string, not an error from here.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compiling what --dump prints gives the same words again.
void ExpectRoundTrip(const std::string& source, const std::string& texts) {
    const ScriptCompileResult first = ScriptCompiler::Compile(source, "a.tss", texts, "a.texts.json");
    ASSERT_TRUE(first.Ok()) << Joined(first.errors);
    const ScriptDumper::Output dump = ScriptDumper::Dump(first.words, "a.bin");
    EXPECT_TRUE(dump.complete);
    const ScriptCompileResult second =
        ScriptCompiler::Compile(dump.text, "dump.tss", texts, "a.texts.json");
    ASSERT_TRUE(second.Ok()) << Joined(second.errors) << dump.text;
    EXPECT_EQ(second.words, first.words) << dump.text;
    EXPECT_EQ(second.table, first.table);
}

// Covers forms that are easy to lose: negative positions, a say without speaker, a label with a
// fixed id and a jump ahead to it. "call 17 99" has the same shape as "if japanese jump", but no
// label here has id 99, so the dump must still print something that compiles to those same words.
TEST(Dump, EveryCommandKindRoundTrips) {
    ExpectRoundTrip(
        "chara host ann 1\nbg host hall 100\nchara load bob 5\nbg load 3\nwait load\n"
        "label top\nbg hall\nshow ann surprised -120 200\nshow bob 9 0 -40\nface ann glare\n"
        "say ann hi voice 2\nsay - T0005\nsay N0007 yes\nchoice yes -> top, no -> end\n"
        "move bob 120 0 500\nturn bob -15 300\nscale bob 2 2 400\nwait move\nhide bob\n"
        "fade to black 500\nfade from white 250\nflag 40 on\nflag 40 off\nif flag 40 jump top\n"
        "music 3\nmusic stop\nsound 4\nsound 4 1500\nfront ann\nanim ann 2\nwait anim ann 2\n"
        "alpha ann 128 300\nreview\nif japanese jump end\nif progress jump top\ncall 24 1 2\n"
        "call 17 99\njump end\nlabel end 50\n",
        kTexts);
}

// TUNDRA_STORY_SOURCES has to be defined when this is compiled and name the directory that holds
// both adv1 files.
TEST(Dump, TheSampleStoryRoundTrips) {
    const std::string dir = TUNDRA_STORY_SOURCES;
    ExpectRoundTrip(ReadText(dir + "/adv1.tss"), ReadText(dir + "/adv1.texts.json"));
}

// The words read as a say with no speaker, text 20, voice 0 and 2 choices, (21, 100) and (22,
// 200), followed by label 100. Labels are named L plus their id. Nothing defines 200, so that line
// gets a remark, but the choice is still printed. The newlines around the searched text make sure
// it fills a whole line.
TEST(Dump, PrintsTheWorkedExampleReadably) {
    const std::vector<int32_t> words = {3, 0, 20, 0, 2, 21, 100, 22, 200, 4, 100};
    const ScriptDumper::Output dump = ScriptDumper::Dump(words, "example.bin");
    EXPECT_NE(dump.text.find("\nsay - \"ST_TEXT0020\"\n"), std::string::npos) << dump.text;
    EXPECT_NE(dump.text.find("\nchoice \"ST_TEXT0021\" -> L100, \"ST_TEXT0022\" -> L200  # no "
                             "such label\n"),
              std::string::npos)
        << dump.text;
    EXPECT_NE(dump.text.find("\nlabel L100 100\n"), std::string::npos) << dump.text;
}

// The say takes words 0 to 4, so the function command starts at word 5, with function 9 and the
// count -4. The valid part before it is still printed, and complete turns false. The newline
// inside "Two\nlines" must be shown escaped, or the rest of the text would fall out of the comment
// and be read as a script line.
TEST(Dump, ShowsTextsFromATableAndMarksAMalformedEnd) {
    const std::map<std::string, std::string> texts = {{"ST_TEXT0012", "Two\nlines"},
                                                      {"ST_NAME0001", "Ann"}};
    const std::vector<int32_t> words = {3, 1, 12, 0, 0, 15, 9, -4};
    const ScriptDumper::Output dump = ScriptDumper::Dump(words, "bad.bin", &texts);
    EXPECT_FALSE(dump.complete);
    EXPECT_NE(dump.text.find("say \"ST_NAME0001\" \"ST_TEXT0012\"  # Ann | Two\\nlines\n"),
              std::string::npos)
        << dump.text;
    EXPECT_NE(dump.text.find("# malformed: FUNCTION command at word 5 has a negative argument "
                             "count (-4)"),
              std::string::npos)
        << dump.text;
}

}  // namespace
}  // namespace tundra
