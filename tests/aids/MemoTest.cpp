// The memo pad in the game's own scene part: strokes from the mouse with the integer dot
// and line rules, clipping at the page edge, the undo history and its rotation, page
// switching, clear and room capture behind their questions, and the hidden picture of
// room 5 after the ending.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MemoRig.h"
#include "platform/ui/Image.h"

namespace memo_test {
namespace {

const std::string kArtifacts = TUNDRA_ARTIFACTS;
using Point = std::pair<int, int>;

bool Painted(Rgba8 p, Rgba8 pen) { return p == pen; }

TEST_F(MemoRig, StrokesPaintSquaresOfThePenAndAreClippedAtThePageEdge) {
    LoadGame();
    Open();
    const Rgba8 pen = m_memo->PenColour();
    ASSERT_NE(At(100, 100), pen);
    struct Case {
        const char* what;
        int penSize;
        Point from, to;
        std::vector<Point> painted, blank;
    } cases[] = {
        // Size 4: two pixels left and below the tap to one right and above.
        {"tap", 0, {100, 100}, {100, 100}, {{98, 98}, {101, 101}, {98, 101}}, {{97, 100}, {102, 100}, {100, 97}, {100, 102}}},
        {"corner", 2, {2, 2}, {2, 2}, {{0, 0}, {9, 9}}, {{539, 0}, {539, 1}, {0, 739}, {10, 2}}},
        {"off the right edge", 1, {520, 300}, {600, 300}, {{539, 300}, {539, 303}}, {{0, 300}, {0, 301}, {3, 301}}},
        {"off the top", 1, {300, 720}, {300, 800}, {{300, 739}}, {{300, 0}, {300, 3}}},
        {"off the left and bottom", 2, {20, 20}, {-60, -30}, {{0, 0}, {5, 5}}, {{539, 0}, {539, 739}, {530, 5}}},
    };
    for (const Case& c : cases) {
        m_memo->OnSaveFileNo(1);  // a blank page for each case
        m_memo->OnSaveFileNo(0);
        std::vector<Rgba8> blank = Page(9);
        std::copy(blank.begin(), blank.end(), m_memo->GetBuffer(0).begin());
        m_memo->OnSelectPen(c.penSize);
        if (c.from == c.to) Tap(c.from.first, c.from.second);
        else Drag(c.from.first, c.from.second, c.to.first, c.to.second);
        EXPECT_FALSE(m_memo->IsStroke()) << c.what;
        for (auto [x, y] : c.painted) EXPECT_TRUE(Painted(At(x, y), pen)) << c.what << " at " << x << "," << y;
        for (auto [x, y] : c.blank) EXPECT_EQ(At(x, y), blank[size_t(y * 540 + x)]) << c.what << " at " << x << "," << y;
    }
    // What the surface shows is the page.
    const auto* shown = m_memo->DrawTexture();
    EXPECT_EQ(shown->GetPixel(0, 0), pen);
}

TEST_F(MemoRig, LinesStepAlongTheLongerAxisWithTruncatingDivision) {
    LoadGame();
    Open();
    struct Case {
        Point from, to;
        std::vector<Point> dots;  // the squares a line paints; its lower end is not among them
    } cases[] = {
        {{100, 100}, {103, 101}, {{101, 100}, {102, 100}, {103, 101}}},                // flat: along x
        {{100, 100}, {103, 103}, {{101, 101}, {102, 102}, {103, 103}}},                // 45 degrees: along x
        {{100, 100}, {101, 103}, {{100, 101}, {100, 102}, {101, 103}}},                // steep: along y
        {{103, 100}, {100, 102}, {{101, 102}, {102, 101}, {103, 100}}},                // -4/3 is -1, not -2
        {{100, 103}, {102, 100}, {{102, 101}, {101, 102}, {100, 103}}},                // steep, falling: from the lower y
        {{100, 100}, {100, 100}, {}},                                                  // no length: nothing
    };
    for (const auto& c : cases) {
        m_memo->OnSaveFileNo(0);
        std::vector<Rgba8> blank = Page(9);
        std::copy(blank.begin(), blank.end(), m_memo->GetBuffer(0).begin());
        m_memo->PaintLine(c.from.first, c.from.second, c.to.first, c.to.second);
        const std::vector<Rgba8> line = Page(0);
        std::copy(blank.begin(), blank.end(), m_memo->GetBuffer(0).begin());
        for (auto [x, y] : c.dots) m_memo->PaintDot(x, y);
        EXPECT_TRUE(Page(0) == line) << c.from.first << "," << c.from.second << " to " << c.to.first << "," << c.to.second;
    }
}

TEST_F(MemoRig, UndoKeepsTenStatesAndDropsTheOldestAndRedoUntilANewStroke) {
    LoadGame();
    Open();
    struct Case {
        int strokes, undos, redos, newStrokes;
        int shows;  // the state after this many strokes (-1: after the new stroke)
        bool undo, redo;
    } cases[] = {
        {3, 1, 0, 0, 2, true, true},
        {3, 3, 0, 0, 0, false, true},
        {3, 3, 2, 0, 2, true, true},
        {3, 2, 2, 0, 3, true, false},   // back at the newest
        {10, 9, 0, 0, 1, false, true},  // a full history: nine steps back at most
        {11, 9, 0, 0, 2, false, true},  // the eleventh dropped the oldest: nine steps at most
        {11, 10, 0, 0, 2, false, true},
        {3, 2, 0, 1, -1, true, false},  // a stroke after undo: redo is gone
    };
    for (const Case& c : cases) {
        m_memo->OnSaveFileNo(1);
        m_memo->OnSaveFileNo(0);
        std::vector<std::vector<Rgba8>> states{Page(9)};
        std::copy(states[0].begin(), states[0].end(), m_memo->GetBuffer(0).begin());
        for (int k = 1; k <= c.strokes; ++k) {
            Tap(20 * k, 20);
            states.push_back(Page());
        }
        for (int i = 0; i < c.undos; ++i) Press("UndoButton");
        for (int i = 0; i < c.redos; ++i) Press("RedoButton");
        for (int i = 0; i < c.newStrokes; ++i) Tap(300, 300);
        const std::vector<Rgba8> now = Page();
        const std::string what = std::to_string(c.strokes) + " strokes, " + std::to_string(c.undos) + " undos, " +
                                 std::to_string(c.redos) + " redos";
        if (c.shows >= 0) {
            EXPECT_TRUE(now == states[size_t(c.shows)]) << what;
        }
        EXPECT_EQ(Enabled("UndoButton"), c.undo) << what;
        EXPECT_EQ(Enabled("RedoButton"), c.redo) << what;
        if (!c.redo) {
            m_memo->OnRedoButton();  // and pressed anyway, nothing comes back
            EXPECT_TRUE(Page() == now) << what;
        }
    }
}

TEST_F(MemoRig, SwitchingPageClearsTheHistoryAndKeepsEachPage) {
    LoadGame();
    Open();
    Tap(100, 100);
    const std::vector<Rgba8> first = Page(0);
    ASSERT_TRUE(Enabled("UndoButton"));
    m_memo->OnButtonPush(Memo::MEMO_BUTTON_FILE);
    Find("Memo/Pad/FileSelect/Page3")->GetComponent<platform::Button>()->Click();
    EXPECT_EQ(m_memo->PageNo(), 3);
    EXPECT_FALSE(Find("Memo/Pad/FileSelect")->IsActiveSelf());
    EXPECT_FALSE(Enabled("UndoButton"));
    EXPECT_EQ(m_memo->UndoMax(), 0);
    EXPECT_FALSE(Find("Memo/Pad/FileSelect/Page3")->GetComponent<platform::Button>()->IsInteractable());
    EXPECT_TRUE(Find("Memo/Pad/FileSelect/Page0")->GetComponent<platform::Button>()->IsInteractable());
    EXPECT_TRUE(Page(3) == Page(9));
    m_memo->OnSaveFileNo(0);
    EXPECT_TRUE(Page(0) == first);
    EXPECT_FALSE(Enabled("UndoButton")) << "the stroke before the switch cannot be undone";
}

TEST_F(MemoRig, ClearAndCaptureChangeThePageOnlyWhenAnsweredYes) {
    LoadGame();
    Open();
    Tap(100, 100);
    const std::vector<Rgba8> drawn = Page();
    const std::vector<Rgba8> blank = Page(9);
    struct Case {
        int button;
        int answer;  // 0 yes, 1 no
        bool changes;
    } cases[] = {
        {Memo::MEMO_BUTTON_CLEAR, 1, false},
        {Memo::MEMO_BUTTON_CAPTURE, 1, false},
        {Memo::MEMO_BUTTON_CLEAR, 0, true},
    };
    for (const Case& c : cases) {
        const int undoMax = m_memo->UndoMax();
        m_memo->OnButtonPush(c.button);
        Answer(c.answer);
        EXPECT_EQ(Page() != drawn, c.changes) << "button " << c.button << " answer " << c.answer;
        EXPECT_EQ(m_memo->UndoMax(), undoMax + (c.changes ? 1 : 0)) << "button " << c.button;
    }
    EXPECT_TRUE(Page() == blank) << "cleared to the blank page";
    Press("UndoButton");
    EXPECT_TRUE(Page() == drawn) << "a clear can be undone";
}

TEST_F(MemoRig, TheRoomIsCopiedFortyPixelsAboveThePageBottomWithoutThePadOrTheStrip) {
    std::filesystem::create_directories(kArtifacts);
    LoadGame();
    Open();
    const std::vector<Rgba8> blank = Page(9);
    m_memo->OnButtonPush(Memo::MEMO_BUTTON_CAPTURE);
    tundra::PurposeWindow* w = m_game->GetPurposeWindow();
    ASSERT_TRUE(FramesUntil([&] { return w->Status() == tundra::PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT; }, 120));
    w->OnClickButton(0);
    ASSERT_TRUE(FramesUntil([&] { return m_memo->RenderStep() == 2; }, 120));
    m_memo->OnButtonPush(Memo::MEMO_BUTTON_CLEAR);  // ignored while the copy runs
    EXPECT_EQ(m_memo->Phase(), Memo::MEMO_PHASE_IDLE);
    // A windowed frame draws here; headless, the picture taken does.
    ASSERT_TRUE(m_engine->Screenshot(kArtifacts + "/memo_capture_before.png"));
    Frames(1);
    EXPECT_EQ(m_memo->RenderStep(), 0);
    EXPECT_FALSE(Find("Memo/RenderCamera")->IsActiveSelf());
    const Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    // The room's 700 rows sit on page rows 40 to 739; the lamp is 250 above its centre.
    EXPECT_EQ(At(20, 40), red);
    EXPECT_EQ(At(520, 739), red);
    EXPECT_EQ(At(270, 40 + 350 + 250), green);
    EXPECT_EQ(At(20, 39), blank[size_t(39 * 540 + 20)]) << "below the copy the page stays";
    EXPECT_EQ(At(270, 10), blank[size_t(10 * 540 + 270)]) << "the strip is not in it";
    EXPECT_EQ(m_memo->UndoMax(), 1);
    Frames(2);
    ASSERT_TRUE(m_engine->Screenshot(kArtifacts + "/memo_capture.png"));
}

TEST_F(MemoRig, AfterTheEndingRoomFiveBringsOutTheHiddenPicture) {
    LoadGame();
    auto hint = Find("Memo/Pad/HintImage")->GetComponent<platform::Image>()->GetTexture();
    ASSERT_EQ(hint->Width(), m_memo->Width());
    const Point opaque{270, 440}, clear{40, 700};  // on the slate of the drawing; an empty corner
    ASSERT_NE(hint->GetPixel(opaque.first, opaque.second).a, 0);
    ASSERT_EQ(hint->GetPixel(clear.first, clear.second).a, 0);
    struct Case {
        bool cleared;
        int room;
        bool hidden;  // the opaque spot shows the picture, not the pen
    } cases[] = {{false, 5, false}, {true, 4, false}, {true, 5, true}};  // the ending cannot be undone
    for (const Case& c : cases) {
        if (c.cleared) GlobalData::SetFlag(GlobalData::FLAG_ID_CLEAR);
        Open(c.room);
        m_memo->OnSaveFileNo(1);
        m_memo->OnSaveFileNo(0);
        Tap(opaque.first, opaque.second);
        Tap(clear.first, clear.second);
        const Rgba8 pen = m_memo->PenColour();
        EXPECT_EQ(At(opaque.first, opaque.second), c.hidden ? hint->GetPixel(opaque.first, opaque.second) : pen)
            << "room " << c.room;
        EXPECT_EQ(At(clear.first, clear.second), pen) << "room " << c.room;
        m_memo->OnButtonPush(Memo::MEMO_BUTTON_CLOSE);
        Frames(30);
    }
}

}  // namespace
}  // namespace memo_test
