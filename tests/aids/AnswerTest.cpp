// The answer screen: which entry the progress opens, its tabs and the mask over the hint,
// the texts filled once per content, every text fitting its area in Japanese and English,
// and the screen without its content or asked for an entry the content does not have.
#include "AnswerRig.h"

#include <filesystem>
#include <set>

#include "scene/GLOBAL_SE_DEFINE.h"

namespace answer_test {
namespace {

using enum GlobalData::FLAG_ID;

// The entry the menu opens for a set of flags; both playthroughs, some flags out of order.
struct EntryCase {
    const char* what;
    bool cleared;
    std::vector<FLAG> flags;
    int entry;
};

const EntryCase kEntryCases[] = {
    {"a new game", false, {}, 0},
    {"poster, brush, stick, first key and left coin taken", false,
     {FLAG_ID_BG009_ITEM_RIGHT_DOWN, FLAG_ID_BG009_ITEM_LEFT_UP, FLAG_ID_BG009_ITEM_RIGHT_UP,
      FLAG_ID_BG009_ITEM_RIGHT_CENTER, FLAG_ID_BG031_ITEM_LEFT},
     5},
    {"the right coin before the left one", false,
     {FLAG_ID_BG009_ITEM_RIGHT_DOWN, FLAG_ID_BG009_ITEM_LEFT_UP, FLAG_ID_BG009_ITEM_RIGHT_UP,
      FLAG_ID_BG009_ITEM_RIGHT_CENTER, FLAG_ID_BG031_ITEM_RIGHT},
     4},
    {"everything but the brush", false,
     {FLAG_ID_BG009_ITEM_RIGHT_DOWN, FLAG_ID_BG009_ITEM_RIGHT_UP, FLAG_ID_BG009_ITEM_RIGHT_CENTER,
      FLAG_ID_BG031_ITEM_LEFT, FLAG_ID_BG031_ITEM_RIGHT, FLAG_ID_BG009_ITEM_CENTER_CENTER, FLAG_ID_BG012_ITEM_RIGHT,
      FLAG_ID_BG033_ITEM, FLAG_ID_BG043_CLEAR, FLAG_ID_BG009_ITEM_LEFT_CENTER, FLAG_ID_BG012_ITEM_CENTER,
      FLAG_ID_BG012_ITEM_LEFT, FLAG_ID_BG009_ITEM_LEFT_DOWN, FLAG_ID_BG016_ITEM_RIGHT},
     1},
    {"every milestone of the first playthrough", false,
     {FLAG_ID_BG009_ITEM_RIGHT_DOWN, FLAG_ID_BG009_ITEM_LEFT_UP, FLAG_ID_BG009_ITEM_RIGHT_UP,
      FLAG_ID_BG009_ITEM_RIGHT_CENTER, FLAG_ID_BG031_ITEM_LEFT, FLAG_ID_BG031_ITEM_RIGHT,
      FLAG_ID_BG009_ITEM_CENTER_CENTER, FLAG_ID_BG012_ITEM_RIGHT, FLAG_ID_BG033_ITEM, FLAG_ID_BG043_CLEAR,
      FLAG_ID_BG009_ITEM_LEFT_CENTER, FLAG_ID_BG012_ITEM_CENTER, FLAG_ID_BG012_ITEM_LEFT,
      FLAG_ID_BG009_ITEM_LEFT_DOWN, FLAG_ID_BG016_ITEM_RIGHT},
     15},
    {"just cleared: the first playthrough's flags count no more", true,
     {FLAG_ID_BG009_ITEM_RIGHT_DOWN, FLAG_ID_BG009_ITEM_LEFT_UP, FLAG_ID_BG016_ITEM_RIGHT}, 0},
    {"the map game won before any card drawer", true, {FLAG_ID_BG028_CLEAR_CARD}, 0},
    {"three card drawers, the third missing", true,
     {FLAG_ID_BG009_ITEM_LEFT_UP2, FLAG_ID_BG009_ITEM_LEFT_DOWN2, FLAG_ID_BG012_ITEM_LEFT2}, 2},
    {"all eight milestones after the clear", true,
     {FLAG_ID_BG009_ITEM_LEFT_UP2, FLAG_ID_BG009_ITEM_LEFT_DOWN2, FLAG_ID_BG009_ITEM_RIGHT_DOWN2,
      FLAG_ID_BG012_ITEM_LEFT2, FLAG_ID_BG012_ITEM_CENTER2, FLAG_ID_BG012_ITEM_RIGHT2, FLAG_ID_BG031_ITEM_LEFT2,
      FLAG_ID_BG028_CLEAR_CARD},
     8},
};

class AnswerScreenTest : public AnswerRig {};

// The flags are changed under a running scene: the entry is read from them when the menu
// opens the screen, and the content (the set) was chosen when the scene started.
TEST_F(AnswerScreenTest, TheMenuOpensTheEntryOfTheProgressOnItsFirstTab) {
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "after the clear" : "first playthrough");
        if (cleared) {
            ASSERT_NO_FATAL_FAILURE(UnloadGame());
        }
        ASSERT_NO_FATAL_FAILURE(LoadGame(cleared ? std::vector<FLAG>{FLAG_ID_CLEAR} : std::vector<FLAG>{}));
        EXPECT_EQ(m_sub->Object()->Name(), cleared ? "Answer2" : "Answer1");
        EXPECT_EQ(m_sub->EntryCount(), cleared ? 9 : 16);
        for (const EntryCase& c : kEntryCases) {
            if (c.cleared != cleared) continue;
            SCOPED_TRACE(c.what);
            SetOnly(c.flags);
            ASSERT_NO_FATAL_FAILURE(OpenAnswers());
            EXPECT_EQ(ShownEntries(), std::vector<int>{c.entry});
            EXPECT_EQ(m_answer->GetDrawNo(), c.entry);
            EXPECT_EQ(ShownTabs(), std::vector<int>{0});
            EXPECT_EQ(Highlights(), std::vector<int>{0});
            EXPECT_FALSE(MaskShown());
            EXPECT_FALSE(TabText(c.entry, 0).empty());
            CloseAnswers();
        }
    }
}

TEST_F(AnswerScreenTest, TabsShowTheirTextAndTheMaskComesBackWithTheHintTab) {
    ASSERT_NO_FATAL_FAILURE(LoadGame({FLAG_ID_BG009_ITEM_RIGHT_DOWN}));
    ASSERT_NO_FATAL_FAILURE(OpenAnswers());
    EXPECT_EQ(Find(std::string(kAnswer) + "/Tabs/Tab0/Caption")->GetComponent<platform::TextLabel>()->GetText(),
              "Where to look");
    EXPECT_EQ(Find(std::string(kAnswer) + "/Mask/Plate/Caption")->GetComponent<platform::TextLabel>()->GetText(),
              GlobalData::GetStringData("ST_ANSWER_MASK"));

    // tab tapped, then what the screen shows and sounds
    struct Step {
        const char* what;
        int tab;  // -1: the mask
        std::vector<int> tabs, highlights;
        bool mask;
        std::vector<int> sounds;
    };
    const Step steps[] = {
        {"the hint tab: covered", 1, {1}, {1}, true, {tundra::GLOBAL_SE_CURSOR_NO}},
        {"the mask tapped away", -1, {1}, {1}, false, {tundra::GLOBAL_SE_OK_NO}},
        {"the answer tab", 2, {2}, {2}, false, {tundra::GLOBAL_SE_CURSOR_NO}},
        {"the hint tab again: covered again", 1, {1}, {1}, true, {tundra::GLOBAL_SE_CURSOR_NO}},
        {"the hint tab once more while covered", 1, {1}, {1}, true, {tundra::GLOBAL_SE_CURSOR_NO}},
        {"back to where to look", 0, {0}, {0}, false, {tundra::GLOBAL_SE_CURSOR_NO}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Hush();
        if (s.tab < 0) TapMask();
        else TapTab(s.tab);
        EXPECT_EQ(ShownEntries(), std::vector<int>{1}) << "the entry stays";
        EXPECT_EQ(ShownTabs(), s.tabs);
        EXPECT_EQ(Highlights(), s.highlights);
        EXPECT_EQ(MaskShown(), s.mask);
        EXPECT_EQ(Playing(), s.sounds);
    }
    // The answer of the step the player is on: the brush behind the bird box's lock.
    EXPECT_NE(TabText(1, 2).find(GlobalData::GetStringData("ST_INFO_004")), std::string::npos) << TabText(1, 2);

    // Opened again from the menu on the hint tab's mask: the first tab, uncovered.
    TapTab(1);
    CloseAnswers();
    ASSERT_NO_FATAL_FAILURE(OpenAnswers());
    EXPECT_EQ(ShownTabs(), std::vector<int>{0});
    EXPECT_EQ(Highlights(), std::vector<int>{0});
    EXPECT_FALSE(MaskShown());
}

TEST_F(AnswerScreenTest, TextsAreFilledOncePerContent) {
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    ASSERT_NO_FATAL_FAILURE(OpenAnswers());
    EXPECT_EQ(m_sub->GetTextNo(), 0);
    platform::TextLabel* label = Labels(3, 2).front();
    const std::string filled = label->GetText();
    ASSERT_FALSE(filled.empty());
    label->SetText("marked");
    for (int i = 0; i < 3; ++i) {
        CloseAnswers();
        SetOnly({FLAG_ID_BG009_ITEM_RIGHT_DOWN, FLAG_ID_BG009_ITEM_LEFT_UP, FLAG_ID_BG009_ITEM_RIGHT_UP});
        ASSERT_NO_FATAL_FAILURE(OpenAnswers());
        EXPECT_EQ(ShownEntry(), 3);
        EXPECT_EQ(label->GetText(), "marked") << "filled again on opening " << i + 2;
    }

    // A new game scene makes a new content, which fills itself again.
    ASSERT_NO_FATAL_FAILURE(UnloadGame());
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    ASSERT_NO_FATAL_FAILURE(OpenAnswers());
    EXPECT_EQ(Labels(3, 2).front()->GetText(), filled);
}

// Every label of both sets has its own text, and the text fits the label's area, in the two
// languages written in full. Labels do not shrink their text, so a long one would run out
// of the panel.
class AnswerTextsTest : public AnswerRig, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Start(GetParam()); }
};

TEST_P(AnswerTextsTest, EveryLabelHasItsOwnTextThatFitsItsArea) {
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "after the clear" : "first playthrough");
        if (cleared) {
            ASSERT_NO_FATAL_FAILURE(UnloadGame());
        }
        ASSERT_NO_FATAL_FAILURE(LoadGame(cleared ? std::vector<FLAG>{FLAG_ID_CLEAR} : std::vector<FLAG>{}));
        ASSERT_NO_FATAL_FAILURE(OpenAnswers());
        std::set<std::string> seen;
        for (int entry = 0; entry < m_sub->EntryCount(); ++entry) {
            for (int tab = 0; tab < tundra::AnswerSub::kTabCount; ++tab) {
                const auto labels = Labels(entry, tab);
                ASSERT_FALSE(labels.empty()) << "entry " << entry << " tab " << tab;
                for (platform::TextLabel* label : labels) {
                    SCOPED_TRACE(label->Object()->Path());
                    EXPECT_FALSE(label->GetText().empty());
                    EXPECT_TRUE(seen.insert(label->GetText()).second) << "the same text twice: " << label->GetText();
                    float height = 0, width = 0;
                    for (const platform::TextLine& line : label->Lines()) {
                        height += line.metrics.lineHeight;
                        width = std::max(width, line.width);
                    }
                    const platform::Vec2 box = label->Object()->Local().size;
                    EXPECT_LE(height, box.y) << label->GetText();
                    EXPECT_LE(width, box.x) << label->GetText();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AnswerTextsTest, ::testing::Values("ja-JP", "en-US"),
                         [](const auto& info) { return std::string(info.param).substr(0, 2); });

// The screen at the covered hint tab and at the answer tab, kept for people to look at, in
// both languages.
class AnswerShotTest : public AnswerTextsTest {};

TEST_P(AnswerShotTest, HintAndAnswerTabScreenshots) {
    // The longest answer of the first playthrough: the coin machines.
    ASSERT_NO_FATAL_FAILURE(LoadGame({FLAG_ID_BG009_ITEM_RIGHT_DOWN, FLAG_ID_BG009_ITEM_LEFT_UP,
                                      FLAG_ID_BG009_ITEM_RIGHT_UP, FLAG_ID_BG009_ITEM_RIGHT_CENTER,
                                      FLAG_ID_BG031_ITEM_LEFT, FLAG_ID_BG031_ITEM_RIGHT}));
    ASSERT_NO_FATAL_FAILURE(OpenAnswers());
    std::filesystem::create_directories(TUNDRA_ARTIFACTS);
    const std::string stem = std::string(TUNDRA_ARTIFACTS) + "/answer-" + std::string(GetParam()).substr(0, 2);
    for (int tab : {1, 2}) {
        TapTab(tab);
        Frames(2);
        ASSERT_EQ(ShownTabs(), std::vector<int>{tab});
        const std::string file = stem + (tab == 1 ? "-mask.png" : ".png");
        ASSERT_TRUE(m_engine->Screenshot(file)) << file;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AnswerShotTest, ::testing::Values("ja-JP", "en-US"),
                         [](const auto& info) { return std::string(info.param).substr(0, 2); });

// The screen without its content, and a content asked for an entry it does not have: a
// small screen of two entries of the test's own.
class AnswerContentTest : public scene_test::EngineTest {
protected:
    static constexpr const char* kScene = R"({"objects": [
      {"name": "Screen", "components": [{"type": "Answer", "m_drawBG": ["Tabs/T0", "Tabs/T1", "Tabs/T2"],
                                         "m_subParent": "Content", "m_tuikaHintMask": "Mask"}],
       "children": [{"name": "Tabs", "children": [{"name": "T0"}, {"name": "T1"}, {"name": "T2"}]},
                    {"name": "Content"}, {"name": "Mask"}]},
      {"name": "Sub", "components": [{"type": "AnswerSub", "m_textNo": 1}], "children": [
        {"name": "E0", "children": [{"name": "K0"}, {"name": "K1"}, {"name": "K2"}]},
        {"name": "E1", "children": [{"name": "K0"}, {"name": "K1"}, {"name": "K2"}]}]}
    ]})";

    void SetUp() override {
        EngineTest::SetUp();
        tundra::RegisterAllComponents();
        m_assets.WriteScene("AnswerContent", kScene);
        StartEngine();
        std::string error;
        platform::Scene* scene = platform::SceneManager::Instance().LoadSceneNow("AnswerContent", &error);
        ASSERT_NE(scene, nullptr) << error;
        m_root = scene->Root();
        m_answer = m_root->FindChild("Screen")->GetComponent<tundra::Answer>();
        Frames(1);
    }
    std::vector<int> Shown(const std::string& path) const { return ShownChildren(m_root->FindChild(path)); }
    bool MaskShown() const { return m_root->FindChild("Screen/Mask")->IsActiveSelf(); }

    platform::SceneObject* m_root = nullptr;
    tundra::Answer* m_answer = nullptr;
};

TEST_F(AnswerContentTest, WithoutContentOnlyTheHighlightsAndTheMaskChange) {
    m_answer->DrawStart(1);
    EXPECT_EQ(Shown("Screen/Tabs"), std::vector<int>{0});
    EXPECT_FALSE(MaskShown());
    m_answer->OnTagClikc(1);
    EXPECT_EQ(Shown("Screen/Tabs"), std::vector<int>{1});
    EXPECT_TRUE(MaskShown());
    m_answer->OnTuikaHint();
    EXPECT_FALSE(MaskShown());
}

TEST_F(AnswerContentTest, AnEntryPastTheContentKeepsThePreviousOne) {
    m_answer->SetAnswerSub(m_root->FindChild("Sub"));
    ASSERT_NE(m_root->FindChild("Screen/Content/Sub"), nullptr) << "the content goes under the screen's content area";
    const std::string sub = "Screen/Content/Sub";
    m_answer->DrawStart(1);
    m_answer->OnTagClikc(2);
    EXPECT_EQ(Shown(sub), std::vector<int>{1});
    EXPECT_EQ(Shown(sub + "/E1"), std::vector<int>{2});

    for (int no : {2, 7, -1}) {
        SCOPED_TRACE(no);
        m_answer->DrawStart(no);
        m_answer->OnTagClikc(1);
        EXPECT_EQ(Shown(sub), std::vector<int>{1});
        EXPECT_EQ(Shown(sub + "/E1"), std::vector<int>{2});
        EXPECT_EQ(Shown("Screen/Tabs"), std::vector<int>{1});
        EXPECT_TRUE(MaskShown());
    }
}

}  // namespace
}  // namespace answer_test
