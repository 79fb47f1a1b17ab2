// The code kits on plain objects: the press sequence, the selector row in its four
// modes, and the helpers that show and fade objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/QuizBG.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using tundra::QuizBG;

namespace {

// QuizRenzokuData

struct PressCase {
    // Becomes the last part of the generated test's name, so it must be unique in the table and
    // hold only letters, digits and underscores.
    const char* name;
    std::vector<int> presses;
    bool resetAfter;
    // The whole of m_num after the presses, newest first; -1 marks a place no press has filled.
    std::vector<int> expected;
};

class QuizBGRenzokuPresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(QuizBGRenzokuPresses, KeepTheLastPressesNewestFirst) {
    // Four places, so the five-press rows push one out: 1, 3, 0, 2, 5 leaves {5, 2, 0, 3} and the
    // 1 is gone.
    QuizBG::QuizRenzokuData data(4);
    for (int no : GetParam().presses) data.OnClick(no);
    if (GetParam().resetAfter) data.NumberReset();
    EXPECT_EQ(data.m_num, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuizBGRenzokuPresses,
    ::testing::Values(PressCase{"Fresh", {}, false, {-1, -1, -1, -1}},
                      PressCase{"TwoPresses", {7, 8}, false, {8, 7, -1, -1}},
                      PressCase{"FourPresses", {1, 3, 0, 2}, false, {2, 0, 3, 1}},
                      PressCase{"FifthDropsTheOldest", {1, 3, 0, 2, 5}, false, {5, 2, 0, 3}},
                      PressCase{"ResetEmptiesEveryEntry", {1, 3, 0, 2, 5}, true, {-1, -1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuizBGRenzoku, AnEmptySequenceTakesPressesHarmlessly) {
    // With no places there is no front entry to write, so a press must leave the vector alone
    // instead of storing into it.
    QuizBG::QuizRenzokuData data(0);
    data.OnClick(3);
    EXPECT_TRUE(data.m_num.empty());
}

// QuizSelectData in the text modes

// Owns the label objects a selector row writes to.
struct Labels {
    explicit Labels(int n) {
        for (int i = 0; i < n; ++i) {
            objects.push_back(std::make_unique<platform::SceneObject>("Label" + std::to_string(i)));
            labels.push_back(objects.back()->AddComponent<platform::TextLabel>());
            // A marker text lets a test tell a label that was never written from one that was
            // given an empty text.
            labels.back()->SetText("untouched");
        }
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto* l : labels) out.push_back(l->GetText());
        return out;
    }
    // Holding the objects by pointer keeps their addresses stable while the vector grows. The raw
    // pointers in labels are good only as long as these objects live.
    std::vector<std::unique_ptr<platform::SceneObject>> objects;
    std::vector<platform::TextLabel*> labels;
};

const std::vector<std::string> kShared = {"A", "B", "C", "D", "E"};
// The second row is one short and the third missing: the data has no symbols for them.
const std::vector<std::vector<std::string>> kPerSelector = {{"red", "blue"}, {}};

enum class Mode { Digits, Shared, PerSelector };

struct SelectCase {
    const char* name;
    Mode mode;
    std::vector<int> taps;  // selector numbers, in order
    std::vector<int> values;
    std::vector<std::string> texts;  // after the taps (only tapped selectors are drawn)
};

// The type of the second argument picks the text mode, and a null list of strings means digits.
// The row writes to the labels it is given, so they must outlive it.
std::unique_ptr<QuizBG::QuizSelectData> MakeRow(Mode mode, const Labels& labels) {
    switch (mode) {
        case Mode::Digits:
            // The cast is needed because a bare nullptr would fit both the shared list and the
            // per-selector table.
            return std::make_unique<QuizBG::QuizSelectData>(labels.labels,
                                                            static_cast<const std::vector<std::string>*>(nullptr));
        case Mode::Shared:
            return std::make_unique<QuizBG::QuizSelectData>(labels.labels, &kShared);
        case Mode::PerSelector:
            break;
    }
    return std::make_unique<QuizBG::QuizSelectData>(labels.labels, &kPerSelector);
}

class QuizBGSelectTaps : public ::testing::TestWithParam<SelectCase> {};

TEST_P(QuizBGSelectTaps, CycleThroughTheSymbolsOfTheMode) {
    Labels labels(3);
    auto row = MakeRow(GetParam().mode, labels);
    // A new row stands on 0 everywhere but draws nothing, which is why untapped selectors still
    // read "untouched" in the table.
    ASSERT_EQ(row->m_num, (std::vector<int>{0, 0, 0}));
    for (int no : GetParam().taps) row->OnClick(no);
    EXPECT_EQ(row->m_num, GetParam().values);
    EXPECT_EQ(labels.Texts(), GetParam().texts);
}

// Round brackets choose the count-and-value constructor: Repeat(2, 4) is {2, 2, 2, 2}, four taps
// on selector 2.
std::vector<int> Repeat(int no, int times) { return std::vector<int>(size_t(times), no); }

// A tap moves a selector one symbol on and wraps at the length its mode gives. Ten taps on a digit
// pass 9 and return to 0; five on the shared list return to "A"; three on the two-symbol row go 1,
// 0, 1 and end on "blue".
INSTANTIATE_TEST_SUITE_P(
    Table, QuizBGSelectTaps,
    ::testing::Values(SelectCase{"DigitOnce", Mode::Digits, {1}, {0, 1, 0}, {"untouched", "1", "untouched"}},
                      SelectCase{"DigitNineWrapsToZero", Mode::Digits, Repeat(0, 10), {0, 0, 0},
                                 {"0", "untouched", "untouched"}},
                      SelectCase{"SharedFourth", Mode::Shared, Repeat(2, 4), {0, 0, 4}, {"untouched", "untouched", "E"}},
                      SelectCase{"SharedFifthWrapsToFirst", Mode::Shared, Repeat(2, 5), {0, 0, 0},
                                 {"untouched", "untouched", "A"}},
                      SelectCase{"PerSelectorOwnLength", Mode::PerSelector, {0, 0, 0}, {1, 0, 0},
                                 {"blue", "untouched", "untouched"}},
                      // Without symbols a selector stays on 0 and shows nothing.
                      SelectCase{"PerSelectorWithoutSymbols", Mode::PerSelector, {1, 2}, {0, 0, 0},
                                 {"untouched", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuizBGSelect, NumberResetThenResetShowsTheFirstSymbols) {
    Labels labels(2);
    QuizBG::QuizSelectData row(labels.labels, &kShared);
    row.OnClick(0);
    row.OnClick(1);
    row.OnClick(1);
    // Selector 0 stands on 1 and selector 1 on 2 here. This call clears the values only, so the
    // labels keep "B" and "C" until Reset draws them.
    row.NumberReset();
    EXPECT_EQ(row.m_num, (std::vector<int>{0, 0}));
    EXPECT_EQ(labels.Texts(), (std::vector<std::string>{"B", "C"}));  // the display waits for the redraw
    row.Reset();
    EXPECT_EQ(labels.Texts(), (std::vector<std::string>{"A", "A"}));
}

TEST(QuizBGSelect, ResetRedrawsEverySelectorFromItsValue) {
    Labels labels(3);
    QuizBG::QuizSelectData row(labels.labels, static_cast<const std::vector<std::string>*>(nullptr));
    // Writing the values directly skips the drawing that OnClick does, so the labels are stale
    // until Reset.
    row.m_num = {4, 0, 9};  // as a room restores an entry
    row.Reset();
    EXPECT_EQ(labels.Texts(), (std::vector<std::string>{"4", "0", "9"}));
    EXPECT_EQ(row.m_num, (std::vector<int>{4, 0, 9}));
}

TEST(QuizBGSelect, ASelectorOutsideTheRowIsIgnoredAndReported) {
    Labels labels(2);
    QuizBG::QuizSelectData row(labels.labels, &kShared);
    platform::Log::StartCapture();
    // Two labels make 0 and 1 the valid numbers; 2 is the first past the end and -1 the first
    // below. Both must leave values and labels as they were.
    row.OnClick(2);
    row.OnClick(-1);
    const std::string log = platform::Log::StopCapture();
    EXPECT_EQ(row.m_num, (std::vector<int>{0, 0}));
    EXPECT_EQ(labels.Texts(), (std::vector<std::string>{"untouched", "untouched"}));
    EXPECT_NE(log.find("selector 2"), std::string::npos) << log;
    EXPECT_NE(log.find("selector -1"), std::string::npos) << log;
}

// QuizSelectData in image mode

TEST(QuizBGSelect, ImageModeShowsOnlyTheChildOfTheValue) {
    platform::SceneObject first("Q0"), second("Q1");
    // In image mode the number of children sets the length of the cycle: three for the first
    // selector, one for the second.
    for (int c = 0; c < 3; ++c) first.CreateChild("Symbol" + std::to_string(c));
    second.CreateChild("Only");
    QuizBG::QuizSelectData row(std::vector<platform::SceneObject*>{&first, &second});
    ASSERT_EQ(row.m_num, (std::vector<int>{0, 0}));
    // Reads each child's own active switch at the time of the call, so one lambda serves before
    // and after every tap.
    auto shown = [&first] {
        std::vector<bool> out;
        for (auto& c : first.Children()) out.push_back(c->IsActiveSelf());
        return out;
    };

    // The rows begin after the first tap, when the value is already 1; the third tap wraps to 0
    // and shows the first child again.
    const std::vector<std::vector<bool>> expected = {{false, true, false}, {false, false, true}, {true, false, false}};
    for (size_t tap = 0; tap < expected.size(); ++tap) {
        row.OnClick(0);
        EXPECT_EQ(row.m_num[0], int((tap + 1) % 3));
        EXPECT_EQ(shown(), expected[tap]) << "after tap " << tap + 1;
    }

    // Moves the first selector off 0 again, so that the reset below has something to undo.
    row.OnClick(0);
    row.OnClick(1);  // one symbol: it stays on it
    EXPECT_EQ(row.m_num, (std::vector<int>{1, 0}));
    EXPECT_TRUE(second.Child(0)->IsActiveSelf());
    row.NumberReset();
    row.Reset();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

// Showing objects

TEST(QuizBGDraw, SetDrawObjectShowsAtFullAlphaKeepingTheColour) {
    platform::SceneObject picture("Picture"), bare("Bare"), caption("Caption");
    auto* image = picture.AddComponent<platform::Image>();
    // The alpha starts at 0 here and at 0.25 on the label, so full alpha afterwards can only come
    // from SetDrawObject.
    image->SetColor({0.2f, 0.4f, 0.6f, 0});
    picture.SetActive(false);
    bare.SetActive(false);
    auto* label = caption.AddComponent<platform::TextLabel>();
    label->SetColor({0.1f, 0.3f, 0.5f, 0.25f});
    caption.SetActive(false);

    QuizBG::SetDrawObject(&picture);
    QuizBG::SetDrawObject(&bare);  // no image: only shown
    // This overload takes the label itself, yet it must also activate the object that carries it.
    QuizBG::SetDrawObject(label);
    EXPECT_TRUE(picture.IsActiveSelf());
    EXPECT_TRUE(bare.IsActiveSelf());
    EXPECT_TRUE(caption.IsActiveSelf());
    EXPECT_EQ(image->GetColor(), (platform::Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(label->GetColor(), (platform::Color{0.1f, 0.3f, 0.5f, 1}));

    // Hides by alpha alone: the object stays active and the colour keeps its red, green and blue.
    QuizBG::SetAlphaOffObject(&picture);
    EXPECT_TRUE(picture.IsActiveSelf());
    EXPECT_EQ(image->GetColor(), (platform::Color{0.2f, 0.4f, 0.6f, 0}));
    // Null is accepted by both helpers, and returning at all is the check. The cast picks the
    // object overload over the label one.
    QuizBG::SetDrawObject(static_cast<platform::SceneObject*>(nullptr));
    QuizBG::SetAlphaOffObject(nullptr);
}

}  // namespace
