/*
 * Checks the binary script format in both directions. Word lists become bytes, and KovScriptReader
 * splits them into commands for the engine and a separate list of loads, each in file order.
 * Malformed files must stop at the faulty command, keep the commands before it and log the fault
 * once, even when read twice. The last test writes commands with KovScriptWriter and walks the
 * bytes back, so a change to the layout of a command has to be made in reader and writer together.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "ScriptWords.h"
#include "platform/core/Log.h"
#include "script/KovScriptReader.h"
#include "script/KovScriptWriter.h"

namespace tundra {
namespace {

struct WordCase {
    const char* name;
    std::vector<int32_t> words;
    // What the engine gets to run; loads are listed apart, and waits for loads and stray words
    // appear in neither list.
    std::vector<ADV_DATA_CLASS> commands;
    std::vector<KovScriptLoad> loads;
};
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class WordFormat : public testing::TestWithParam<WordCase> {};

TEST_P(WordFormat, ReadsTheRecords) {
    const WordCase& c = GetParam();
    const std::vector<uint8_t> bytes = ScriptBytes(c.words);
    const KovScriptReadResult r = KovScriptReader::Read(bytes, c.name);
    EXPECT_EQ(r.end, KovScriptReadEnd::Complete);
    EXPECT_EQ(r.commands, c.commands);
    EXPECT_EQ(r.loads, c.loads);
}

// The first word of a command is its kind. A TEXT (3) has three more words, a choice count and two
// words for each choice, so the two-choice case takes 5 + 2 * 2 = 9 words and the label 4, 100
// follows at word 9. A negative choice count counts as none, which puts the next command at word
// 5. Words that are no known kind, such as 0, -7, 19 and 99, are stepped over one at a time.
INSTANTIATE_TEST_SUITE_P(
    Script, WordFormat,
    testing::Values(
        WordCase{"TextWithoutChoices", {3, 1, 12, 0, 0}, {KovScriptText{1, 12, 0, {}}}, {}},
        WordCase{"TextWithTwoChoicesThenItsLabel",
                 {3, 0, 20, 0, 2, 21, 100, 22, 200, 4, 100},
                 {KovScriptText{0, 20, 0, {{21, 100}, {22, 200}}}, KovScriptJump{100}},
                 {}},
        WordCase{"NegativeChoiceCountIsFiveWords",
                 {3, 1, 2, 7, -3, 4, 9},
                 {KovScriptText{1, 2, 7, {}}, KovScriptJump{9}},
                 {}},
        WordCase{"CharaCountsYUpwards", {2, 1, 3, 50, 100}, {KovScriptAdvChara{1, 3, 50, -100}}, {}},
        WordCase{"CharaMoveCountsYUpwards",
                 {7, 1, 500, 10, -20},
                 {KovScriptCharaMove{1, 500, 10, 20}},
                 {}},
        WordCase{"ScaleKeepsBothWords", {18, 1, 300, 2, 2}, {KovScriptCharaScale{1, 300, 2, 2}}, {}},
        WordCase{"FunctionWithoutArguments", {15, 20, 0}, {KovScriptFunction{20, {}}}, {}},
        WordCase{"FunctionArgumentsInFileOrder",
                 {15, 16, 2, 3, 1500},
                 {KovScriptFunction{16, {3, 1500}}},
                 {}},
        WordCase{"EveryOtherKeptKind",
                 {1, 3, 5, 9, 6, 0, 1000, 8, 2, 9, 2, 4, 10, 5, 1, 11, 5, 9, 16, 17, 1, 200, 45},
                 {KovScriptBg{3}, KovScriptMove{9}, KovScriptBwoi{0, 1000}, KovScriptCharaOff{2},
                  KovScriptCharaSetFace{2, 4}, KovScriptSetFlag{5, 1}, KovScriptCheckFlag{5, 9},
                  KovScriptCharaMoveWait{}, KovScriptCharaRot{1, 200, 45}},
                 {}},
        WordCase{"LoadsWaitsAndStrayWordsLeaveNoCommand",
                 {12, 3, 13, 5, 14, 0, -7, 19, 99},
                 {},
                 {{ADV_DATA_KIND_LOAD_BG, 3}, {ADV_DATA_KIND_LOAD_CHARA, 5}}},
        WordCase{"CharaLoadsKeepFileOrder",
                 {13, 5, 1, 1, 13, 3},
                 {KovScriptBg{1}},
                 {{ADV_DATA_KIND_LOAD_CHARA, 5}, {ADV_DATA_KIND_LOAD_CHARA, 3}}}),
    [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

TEST(ScriptFile, FilesShorterThanAWordAreEmptyScripts) {
    for (size_t size = 0; size <= 3; ++size) {
        // Up to three bytes do not fill one 4-byte word, so there is nothing to read and that is
        // no fault.
        const std::vector<uint8_t> bytes(size, 0x03);
        const KovScriptReadResult r = KovScriptReader::Read(bytes, "tiny");
        EXPECT_TRUE(r.commands.empty()) << size;
        EXPECT_EQ(r.end, KovScriptReadEnd::Complete) << size;
    }
}

TEST(ScriptFile, TrailingBytesAreIgnored) {
    std::vector<uint8_t> bytes = ScriptBytes({3, 1, 12, 0, 0});
    // Three extra bytes leave the whole-word count at 5; rounding it up would read past the
    // buffer.
    bytes.insert(bytes.end(), {0x03, 0x00, 0x00});
    const KovScriptReadResult r = KovScriptReader::Read(bytes, "trailing");
    EXPECT_EQ(r.commands, (std::vector<ADV_DATA_CLASS>{KovScriptText{1, 12, 0, {}}}));
    EXPECT_EQ(r.end, KovScriptReadEnd::Complete);
}

// Malformed files: reading ends at the fault, keeps what came before and never reads
// past the words (the buffers are exactly the file's size, so a sanitizer build catches
// any overread).
struct MalformedCase {
    const char* name;
    std::vector<int32_t> words;
    std::vector<ADV_DATA_CLASS> commands;
    KovScriptReadEnd end;
    // Index of the word where the faulty command starts, not of the word that is missing.
    size_t endWord;
    const char* logged;
};
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedScript : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedScript, EndsReadingAtTheFaultAndLogsItOnce) {
    const MalformedCase& c = GetParam();
    const std::vector<uint8_t> bytes = ScriptBytes(c.words);
    // The log is searched by this name, so it has to differ from case to case.
    const std::string name = std::string("malformed_") + c.name;
    platform::Log::StartCapture();
    const KovScriptReadResult first = KovScriptReader::Read(bytes, name);
    // The second read must give the same commands but add no second log line.
    const KovScriptReadResult again = KovScriptReader::Read(bytes, name);
    const std::string log = platform::Log::StopCapture();

    EXPECT_EQ(first.commands, c.commands);
    EXPECT_EQ(first.end, c.end);
    EXPECT_EQ(again.commands, c.commands);
    // Walk works on the words alone and reports where reading stopped, which places the fault
    // exactly.
    EXPECT_EQ(KovScriptReader::Walk(KovScriptReader::Words(bytes)).endWord, c.endWord);
    const size_t line = log.find(name + ": ");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_EQ(line, log.rfind(name + ": ")) << "logged twice:\n" << log;
    // The search is cut off at the end of the line, so text from another log line cannot satisfy
    // it.
    EXPECT_NE(log.substr(line, log.find('\n', line) - line).find(c.logged), std::string::npos) << log;
}

// A command is kept only if it fits whole. TextChoicesCutShort needs 5 + 2 * 2 = 9 words and has
// 7, so even its readable first choice is dropped. With INT_MAX as the count, 5 + 2 * n or 3 + n
// would overflow 32-bit arithmetic, and the size test must still say cut short. Unlike a negative
// choice count, a negative argument count ends reading: in the case with -1, the words 1, 5 after
// it are not taken as a BG command.
INSTANTIATE_TEST_SUITE_P(
    Script, MalformedScript,
    testing::Values(
        MalformedCase{"TextHeaderCutShort", {4, 1, 3, 1, 2}, {KovScriptJump{1}},
                      KovScriptReadEnd::CutShort, 2, "TEXT command at word 2 is cut short"},
        MalformedCase{"TextChoicesCutShort", {3, 1, 2, 0, 2, 21, 100}, {},
                      KovScriptReadEnd::CutShort, 0, "(it needs 9 words, 7 left)"},
        MalformedCase{"HugeChoiceCount", {3, 1, 2, 0, INT_MAX}, {}, KovScriptReadEnd::CutShort, 0,
                      "TEXT command at word 0 is cut short"},
        MalformedCase{"CharaCutShort", {1, 5, 2, 1, 3}, {KovScriptBg{5}}, KovScriptReadEnd::CutShort,
                      2, "CHARA command at word 2 is cut short"},
        MalformedCase{"LoneLoadCharaWord", {16, 13}, {KovScriptCharaMoveWait{}},
                      KovScriptReadEnd::CutShort, 1, "LOAD_CHARA command at word 1 is cut short"},
        MalformedCase{"FunctionCountMissing", {15, 1}, {}, KovScriptReadEnd::CutShort, 0,
                      "FUNCTION command at word 0 is cut short"},
        MalformedCase{"HugeArgumentCount", {15, 1, INT_MAX, 7}, {}, KovScriptReadEnd::CutShort, 0,
                      "FUNCTION command at word 0 is cut short"},
        MalformedCase{"NegativeArgumentCount", {5, 2, 15, 1, -1, 1, 5}, {KovScriptMove{2}},
                      KovScriptReadEnd::NegativeCount, 2,
                      "FUNCTION command at word 2 has a negative argument count (-1)"},
        MalformedCase{"MostNegativeArgumentCount", {15, 1, INT_MIN}, {},
                      KovScriptReadEnd::NegativeCount, 0, "negative argument count (-2147483648)"}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST(ScriptFile, WriterLaysOutWhatTheReaderReads) {
    // Also holds loads, the load wait and stray words, which Read would leave out of its commands.
    // KovScriptOtherWord is written as its bare word and must come back as the same value.
    const std::vector<KovScriptFileCommand> commands = {
        KovScriptBg{3},
        KovScriptAdvChara{1, 2, -40, 75},
        KovScriptAdvChara{1, 2, 0, INT_MIN},  // flipping must wrap, not overflow
        KovScriptText{1, 2, 3, {}},
        KovScriptText{0, 20, 0, {{21, 100}, {22, 200}}},
        KovScriptJump{100},
        KovScriptMove{100},
        KovScriptBwoi{ADV_WHITE_IN, 250},
        KovScriptCharaMove{2, 0, 5, -6},
        KovScriptCharaOff{2},
        KovScriptCharaSetFace{2, 7},
        KovScriptSetFlag{40, 1},
        KovScriptCheckFlag{40, 100},
        KovScriptLoadBg{4},
        KovScriptLoadChara{2},
        KovScriptLoadWait{},
        KovScriptFunction{16, {3, 1500}},
        KovScriptFunction{20, {}},
        KovScriptCharaMoveWait{},
        KovScriptCharaRot{2, 300, -15},
        KovScriptCharaScale{2, 300, 2, 3},
        KovScriptOtherWord{0},
        KovScriptOtherWord{99},
    };
    KovScriptWriter writer;
    for (const auto& c : commands) writer.Append(c);
    // Walk is used here because it gives back each command of the file, so the indexes line up
    // with the list written above.
    const KovScriptWalk walk = KovScriptReader::Walk(KovScriptReader::Words(writer.Bytes()));
    ASSERT_EQ(walk.end, KovScriptReadEnd::Complete);
    ASSERT_EQ(walk.commands.size(), commands.size());
    for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(walk.commands[i].command, commands[i]) << i;
    // The worked example, word for word.
    KovScriptWriter example;
    // 3, 0, 20, 0, then the count 2 and the pairs 21, 100 and 22, 200; the label adds 4, 100.
    example.Append(KovScriptText{0, 20, 0, {{21, 100}, {22, 200}}});
    example.Append(KovScriptJump{100});
    EXPECT_EQ(example.Bytes(), ScriptBytes({3, 0, 20, 0, 2, 21, 100, 22, 200, 4, 100}));
    KovScriptWriter chara;
    // The file counts y in the opposite direction to the command, so -100 is stored as 100.
    chara.Append(KovScriptAdvChara{1, 3, 50, -100});
    EXPECT_EQ(chara.Bytes(), ScriptBytes({2, 1, 3, 50, 100}));
}

}  // namespace
}  // namespace tundra
