// The scene base's script functions, run by real story scripts on the real story layer
// over the real main scene: what each function does and where the script goes on, the
// delayed sound, waiting for a character animation, the review prompt, the engine's
// sound requests and fade, and the condition function on a condition file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "SceneTestSupport.h"
#include "foundation/GLOBAL_DATA_CONST.h"
#include "foundation/GlobalData.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/system/OpenUrl.h"
#include "platform/ui/TextLabel.h"
#include "scene/BOMatScript.h"
#include "scene/MainSceneClass.h"
#include "scene/PurposeWindow.h"
#include "script/KovScript.h"
#include "script/KovScriptChara.h"
#include "script/KovScriptWriter.h"
#include "text/KovLanguage.h"

using namespace tundra;
using scene_test::ProbeScene;

namespace {

constexpr int32_t kMarkFunc = 50;  // the test's own function: records its argument
constexpr int32_t kJumpLabel = 7;
constexpr int32_t kEndLabel = 99;

std::string Bytes(const std::vector<KovScriptFileCommand>& commands) {
    KovScriptWriter w;
    for (auto& c : commands) w.Append(c);
    const auto b = w.Bytes();
    return std::string(b.begin(), b.end());
}

std::string WordBytes(const std::vector<int32_t>& words) {
    const auto b = KovScriptWriter::ToBytes(words);
    return std::string(b.begin(), b.end());
}

KovScriptFunction Mark(int32_t n) { return {kMarkFunc, {n}}; }

// The clip paths of the main object's channels that started in the frame just run.
std::vector<std::string> Started(MainSceneClass& main) {
    std::vector<std::string> clips;
    for (auto* channel : main.SeSources())
        if (channel->IsPlaying() && channel->Time() == 0) clips.push_back(channel->ClipPath());
    return clips;
}

std::vector<std::string> Playing(MainSceneClass& main) {
    std::vector<std::string> clips;
    for (auto* channel : main.SeSources())
        if (channel->IsPlaying()) clips.push_back(channel->ClipPath());
    return clips;
}

// Public, so that the cases of a table can look in.
class ScriptFunctions : public scene_test::EngineTest {
public:
    using EngineTest::Frames;

    void SetUp() override {
        EngineTest::SetUp();
        GlobalData::ResetSaveData();
        KovLanguage::Reset();
        // The boot scene here is a probe on the story layer, as the game scene will be.
        m_assets.WriteScene("BootScene", R"({"objects": [
            {"name": "Probe", "components": [{"type": "ProbeScene", "m_runBaseUpdate": true, "m_hideLoading": true}]},
            {"include": "story/StoryLayer"}]})");
    }
    void TearDown() override {
        GlobalData::ResetSaveData();
        KovLanguage::Reset();
        platform::ClearOpenedUrls();
        EngineTest::TearDown();
    }

    // The main scene and the probe with the scene base's functions on the story engine.
    void StartStory() {
        StartMainScene();
        ASSERT_NE(ProbeScene::g_last, nullptr);
        probe = ProbeScene::g_last;
        ASSERT_FALSE(probe->IsDetached());
        main = probe->GetMainScene();
        layer = platform::SceneManager::Instance().Find("StoryLayer");
        script = layer->GetComponent<KovScript>();
        ASSERT_NE(script, nullptr);
        probe->ScriptInit(script);
        script->SetFunction(
            [this](const KovScriptSetData& d, void*) {
                marks.push_back(d.Arg(0));
                markFrames.push_back(probe->m_frames);
                return int32_t(ADV_FUNCTION_RETURN_CONTINUE);
            },
            kMarkFunc, script);
    }
    KovScriptChara* Chara(int n) const {
        return layer->FindChild("CharaLayer/Chara" + std::to_string(n))->GetComponent<KovScriptChara>();
    }
    // Registers the layer's two characters, loads the script and starts it; the first
    // frame after this runs its first commands.
    void Play(const std::vector<KovScriptFileCommand>& commands) {
        script->SetCharaData(1, Chara(1)->Object());
        script->SetCharaData(2, Chara(2)->Object());
        const std::string no = std::to_string(900 + m_scripts++);
        m_assets.PutAsset("adv" + no, Bytes(commands));
        m_assets.PutAsset("text" + no, R"([["ID", "JA", "EN"], ["ST_TEXT0001", "Hello.", "Hello."]])");
        script->SetScript("adv" + no, "text" + no);
        ASSERT_TRUE(FramesUntil(
            [&] {
                platform::AssetLoader::Instance().WaitForReads();  // a slow disk must not fail the test
                return script->IsScriptLoad();
            },
            60));
        script->StartScript();
        marks.clear();
        markFrames.clear();
    }
    // The function, then mark 1 when the script went on and mark 7 when it jumped to 7.
    void PlayBranch(int32_t id, std::vector<int32_t> args) {
        Play({KovScriptFunction{id, std::move(args)}, Mark(1), KovScriptMove{kEndLabel}, KovScriptJump{kJumpLabel},
              Mark(kJumpLabel), KovScriptJump{kEndLabel}});
    }

    ProbeScene* probe = nullptr;
    MainSceneClass* main = nullptr;
    platform::SceneObject* layer = nullptr;
    KovScript* script = nullptr;
    std::vector<int32_t> marks;
    std::vector<int> markFrames;  // the probe's frame count at each mark

private:
    int m_scripts = 0;
};

// One function: how it is set up, where the script goes on, and what it changed.
struct BranchCase {
    const char* name;
    int32_t id;
    std::vector<int32_t> args;
    std::function<void(ScriptFunctions&)> setUp;
    int32_t mark;  // 1: went on; 7: jumped to label 7
    std::function<void(ScriptFunctions&)> check;
};

class Branch : public ScriptFunctions, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(Branch, DoesItsWorkAndGoesOnOrJumps) {
    StartStory();
    const BranchCase& c = GetParam();
    if (c.setUp) c.setUp(*this);
    PlayBranch(c.id, c.args);
    Frames(1);
    EXPECT_EQ(marks, std::vector<int32_t>{c.mark});
    if (c.check) c.check(*this);
    EXPECT_TRUE(FramesUntil([&] { return script->IsStop(); }, 5));
}

const char* ChildName(platform::SceneObject* parent, size_t k) { return parent->Children().at(k)->Name().c_str(); }

std::string CurrentState(ScriptFunctions& t, int chara, int layer) {
    return t.Chara(chara)->Object()->GetComponent<platform::AnimationStateMachine>()->CurrentStateName(layer);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Branch,
    ::testing::Values(
        BranchCase{"CharaOrderBringsToTheFront", 1, {1}, nullptr, 1,
                   [](ScriptFunctions& t) {
                       platform::SceneObject* charas = t.layer->FindChild("CharaLayer");
                       EXPECT_STREQ(ChildName(charas, charas->Children().size() - 1), "Chara1");
                   }},
        BranchCase{"CharaAnimStartsTheAnimation", 2, {2, 1}, nullptr, 1,
                   [](ScriptFunctions& t) {
                       t.Frames(2);
                       EXPECT_EQ(CurrentState(t, 2, 0), "Hop");
                       EXPECT_EQ(CurrentState(t, 1, 0), "Idle");
                   }},
        BranchCase{"CheckAnimWithNothingPlayingGoesOn", 5, {1, 1}, nullptr, 1, nullptr},
        BranchCase{"ChangeSceneDoesNothingHere", 6, {}, nullptr, 1, nullptr},
        BranchCase{"StartBgmPlaysThatMusic", 14, {0}, nullptr, 1,
                   [](ScriptFunctions& t) {
                       EXPECT_EQ(t.main->GetBgmNo(), 0);
                       EXPECT_TRUE(t.main->BgmSource()->IsPlaying());
                   }},
        BranchCase{"StopBgmStopsTheMusic", 15, {}, [](ScriptFunctions& t) { t.probe->BGMPlay(0); }, 1,
                   [](ScriptFunctions& t) { EXPECT_EQ(t.main->GetBgmNo(), -1); }},
        BranchCase{"StartSeWithOneArgumentPlaysNow", 16, {GLOBAL_SE_PAGE_NO}, nullptr, 1,
                   [](ScriptFunctions& t) {
                       EXPECT_EQ(Playing(*t.main), std::vector<std::string>{"audio/page.wav"});
                       EXPECT_EQ(t.probe->m_scriptSeNo, -1);
                   }},
        BranchCase{"LanguageJapaneseJumps", 17, {kJumpLabel},
                   [](ScriptFunctions&) { KovLanguage::ChangeLang(KOV_LANGUAGE_JA); }, kJumpLabel, nullptr},
        BranchCase{"LanguageEnglishGoesOn", 17, {kJumpLabel},
                   [](ScriptFunctions&) { KovLanguage::ChangeLang(KOV_LANGUAGE_EN); }, 1, nullptr},
        BranchCase{"LanguageFrenchGoesOn", 17, {kJumpLabel},
                   [](ScriptFunctions&) { KovLanguage::ChangeLang(KOV_LANGUAGE_FR); }, 1, nullptr},
        BranchCase{"ProgressSetJumps", 18, {kJumpLabel},
                   [](ScriptFunctions&) { GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_SP_002); }, kJumpLabel,
                   nullptr},
        BranchCase{"ProgressClearGoesOn", 18, {kJumpLabel},
                   [](ScriptFunctions&) { GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_SP_001); }, 1, nullptr},
        BranchCase{"LanguageWithoutLabelGoesOn", 17, {},
                   [](ScriptFunctions&) { KovLanguage::ChangeLang(KOV_LANGUAGE_JA); }, 1, nullptr},
        BranchCase{"CharaAnimWithoutItsNumberDoesNothing", 2, {2}, nullptr, 1,
                   [](ScriptFunctions& t) {
                       t.Frames(2);
                       EXPECT_EQ(CurrentState(t, 2, 0), "Idle");
                   }},
        BranchCase{"IdThreeIsNotRegistered", 3, {kJumpLabel}, nullptr, 1, nullptr},
        BranchCase{"IdThirteenIsNotRegistered", 13, {kJumpLabel}, nullptr, 1, nullptr},
        BranchCase{"IdNineteenBelongsToTheGameScene", 19, {1, 0, 0}, nullptr, 1, nullptr}),
    [](const ::testing::TestParamInfo<BranchCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptFunctions, DelayedSoundLetsTheScriptGoOnPlaysOnceAndANewOneReplacesIt) {
    StartStory();
    std::vector<std::pair<int, std::string>> started;  // {probe frame, clip}
    probe->m_afterUpdate = [&](ProbeScene& p) {
        for (const std::string& clip : Started(*p.GetMainScene())) started.push_back({p.m_frames, clip});
    };
    // 1.5 s for the cursor sound, and the page sound first waiting 2 s, then replaced.
    Play({KovScriptFunction{16, {GLOBAL_SE_PAGE_NO, 2000}}, KovScriptFunction{16, {GLOBAL_SE_CURSOR_NO, 1500}},
          Mark(1)});
    const float dt = 0.25f;
    Frames(1, dt);
    ASSERT_EQ(marks, std::vector<int32_t>{1});  // the same frame: nothing waits for the sound
    EXPECT_EQ(probe->m_scriptSeNo, GLOBAL_SE_CURSOR_NO);
    EXPECT_FLOAT_EQ(probe->m_scriptSeTimer, 1.5f);
    Frames(20, dt);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].second, "audio/cursor.wav");
    // Counted from the frame after the function: 1.5 s is six frames, the seventh is past it.
    EXPECT_EQ(started[0].first - markFrames[0], 7);
    EXPECT_EQ(probe->m_scriptSeNo, -1);
}

TEST_F(ScriptFunctions, CheckAnimWaitsUntilTheCharactersAnimationHasPlayed) {
    StartStory();
    Play({KovScriptFunction{2, {1, 1}}, KovScriptFunction{5, {1, 1}}, Mark(1)});
    const int start = probe->m_frames;
    ASSERT_TRUE(FramesUntil([&] { return !marks.empty(); }, 120));
    const float waited = float(markFrames[0] - start) / 60.f;
    // The hop is half a second long; the script is held for it and not much longer.
    EXPECT_GE(waited, 0.5f);
    EXPECT_LT(waited, 0.75f);
    EXPECT_EQ(CurrentState(*this, 1, 0), "Idle");
}

struct ReviewCase {
    int button;
    int state;
};

class Review : public ScriptFunctions, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(Review, PromptHoldsTheScriptUntilAnsweredAndIsAskedOncePerStory) {
    GlobalData::Init();
    StartStory();
    ASSERT_TRUE(FramesUntil([] { return GlobalData::IsLoad(); }));
    platform::ClearOpenedUrls();
    EXPECT_EQ(probe->m_reviewCheck, -2);
    Play({KovScriptFunction{20, {}}, Mark(1), KovScriptFunction{20, {}}, Mark(2)});
    PurposeWindow& window = *probe->GetPurposeWindow();
    Frames(1);
    EXPECT_EQ(probe->m_reviewCheck, -1);
    const std::string asked = GlobalData::GetStringData(ParentScene::kReviewTextId);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(platform::SceneManager::Instance().Find("WindowText")->GetComponent<platform::TextLabel>()->GetText(),
              asked);
    ASSERT_TRUE(FramesUntil([&] { return window.Status() == PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT; }));
    Frames(60);
    EXPECT_TRUE(marks.empty()) << "the script waits for the answer";
    window.OnClickButton(GetParam().button);
    ASSERT_TRUE(FramesUntil([&] { return !marks.empty(); }));
    EXPECT_EQ(probe->m_reviewCheck, GetParam().state);
    // The second prompt of the story passes at once, in the same frame.
    EXPECT_EQ(marks, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(markFrames[0], markFrames[1]);
    Frames(30);
    EXPECT_EQ(window.Status(), PurposeWindow::PURPOSE_STATUS_NON_INIT);
    EXPECT_EQ(probe->m_reviewCheck, GetParam().state);
    // Only yes opens the store page, once; an unconfigured build has none to open.
    std::vector<std::string> opened;
    if (GetParam().button == 0 && *GLOBAL_DATA_CONST::REVIEW_SITE) opened.push_back(GLOBAL_DATA_CONST::REVIEW_SITE);
    EXPECT_EQ(platform::OpenedUrls(), opened);
}

INSTANTIATE_TEST_SUITE_P(Table, Review, ::testing::Values(ReviewCase{0, 0}, ReviewCase{1, 1}));

struct SoundCase {
    int32_t kind;
    int32_t detail;
    bool skip;
    std::vector<std::string> clips;
};

class SoundRequest : public ScriptFunctions, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundRequest, PlaysTheSoundOfTheRequest) {
    StartStory();
    probe->m_scriptSkip = GetParam().skip;
    const int32_t request[] = {GetParam().kind, GetParam().detail};
    EXPECT_EQ(probe->ScriptSePlay(KovScriptSetData{request}, nullptr), 0);
    EXPECT_EQ(Playing(*main), GetParam().clips);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundRequest,
                         ::testing::Values(SoundCase{BUTTON_SELECT_SE, 0, false, {"audio/ok.wav"}},
                                           SoundCase{BUTTON_SELECT_SE, 1, true, {"audio/ok.wav"}},
                                           SoundCase{TEXT_SKIP_SE, 0, false, {"audio/page.wav"}},
                                           SoundCase{TEXT_SKIP_SE, 0, true, {}},
                                           SoundCase{TEXT_SKIP_SE, 1, false, {}}, SoundCase{7, 0, false, {}}));

TEST_F(ScriptFunctions, InitHandsTheEngineTheScenesSoundAndFade) {
    StartStory();
    probe->m_scriptSeNo = GLOBAL_SE_KEY_NO;
    probe->ScriptInit(script);
    EXPECT_EQ(probe->m_scriptSeNo, -1);  // a sound left over from before is dropped
    // A choice taken: the engine's sound request reaches the scene.
    script->OnSelectButtonClick(0);
    EXPECT_EQ(Playing(*main), std::vector<std::string>{"audio/ok.wav"});
    // A fade-in of the script clears the main scene's screen fade, which starts covered.
    BOMatScript& bo = *probe->GetBOMat();
    ASSERT_FLOAT_EQ(bo.Alpha(), 1);
    Play({KovScriptBwoi{ADV_BLACK_IN, 500}, Mark(1)});
    Frames(15);
    EXPECT_TRUE(bo.IsIn());
    EXPECT_GT(bo.Alpha(), 0.2f);
    EXPECT_LT(bo.Alpha(), 0.8f);
    EXPECT_TRUE(marks.empty());
    ASSERT_TRUE(FramesUntil([&] { return !marks.empty(); }, 30));
    EXPECT_FLOAT_EQ(bo.Alpha(), 0);
}

TEST_F(ScriptFunctions, FunctionsOfAControllerThatIsGoneLetTheScriptGoOn) {
    StartStory();
    KovLanguage::ChangeLang(KOV_LANGUAGE_JA);
    platform::SceneObject* other = platform::SceneManager::Instance().Find("MainSceneCamera")->CreateChild("Other");
    auto* gone = other->AddComponent<ProbeScene>();
    gone->ScriptInit(script);  // takes the registrations over from the probe
    other->Destroy();
    Frames(1);
    PlayBranch(17, {kJumpLabel});
    Frames(1);
    EXPECT_EQ(marks, std::vector<int32_t>{1});
}

TEST(IsCond, ComparesByTheConditionsKind) {
    struct Case {
        int32_t a, b, cond;
        bool result;
    };
    const Case cases[] = {{3, 3, ADV_CONDITION_EQ, true},        {3, 4, ADV_CONDITION_EQ, false},
                          {3, 4, ADV_CONDITION_NOT_EQ, true},    {3, 3, ADV_CONDITION_NOT_EQ, false},
                          {4, 3, ADV_CONDITION_ABOVE, true},     {3, 3, ADV_CONDITION_ABOVE, false},
                          {3, 3, ADV_CONDITION_ABOVE_EQ, true},  {2, 3, ADV_CONDITION_ABOVE_EQ, false},
                          {2, 3, ADV_CONDITION_BELOW, true},     {3, 3, ADV_CONDITION_BELOW, false},
                          {3, 3, ADV_CONDITION_BELOW_EQ, true},  {4, 3, ADV_CONDITION_BELOW_EQ, false},
                          {3, 3, 0, false},                      {3, 3, 7, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ParentScene::IsCond(c.a, c.b, c.cond), c.result) << c.a << " " << c.cond << " " << c.b;
}

// A scene of the game scene's kind, for the condition file.
class GameKindScene : public ParentScene {
public:
    int32_t GetSceneKind() const override { return 0; }
};

struct CondFileCase {
    const char* name;
    bool gameScene;
    std::vector<int32_t> words;
    int32_t result;
};

class CondFile : public ScriptFunctions, public ::testing::WithParamInterface<CondFileCase> {};

TEST_P(CondFile, FirstGroupThatHoldsGivesTheResult) {
    StartStory();
    GameKindScene game;
    ParentScene other;
    ParentScene& host = GetParam().gameScene ? static_cast<ParentScene&>(game) : other;
    m_assets.PutAsset("cond", WordBytes(GetParam().words));
    script->SetCondition(
        "cond", [&host](const KovScriptSetData& d, void* s) { return host.CheckScriptCond(d, s); }, script);
    platform::AssetLoader::Instance().WaitForReads();
    ASSERT_TRUE(FramesUntil([&] { return script->ConditionIsLoad(); }, 10));
    EXPECT_EQ(script->CheckCondition(), GetParam().result);
}

// Groups: count, count x (f c n), result. Kind 1000 compares the scene's kind (0 game, -1 other).
const std::vector<int32_t> kThreeGroups = {
    1, 5, ADV_CONDITION_EQ, 0, 10,                           // measures something no scene knows
    1, 1000, ADV_CONDITION_EQ, 0, 20,                        // the game scene
    2, 1000, ADV_CONDITION_BELOW, 0, 1000, ADV_CONDITION_NOT_EQ, 5, 30,  // any other scene
};

INSTANTIATE_TEST_SUITE_P(Table, CondFile,
                         ::testing::Values(CondFileCase{"GameScene", true, kThreeGroups, 20},
                                           CondFileCase{"OtherScene", false, kThreeGroups, 30},
                                           CondFileCase{"UnknownMeasureNeverHolds", true, {1, 5, 1, 0, 10}, -1},
                                           CondFileCase{"UnknownComparison", false, {1, 1000, 9, -1, 10}, -1}),
                         [](const ::testing::TestParamInfo<CondFileCase>& info) { return std::string(info.param.name); });

TEST(CheckScriptCond, AnySceneHoldsWithoutComparingAndNoConditionFails) {
    ParentScene scene;
    EXPECT_TRUE(scene.CheckScriptCondition({1000, ADV_CONDITION_EQ, 42}, true));
    EXPECT_FALSE(scene.CheckScriptCondition({1000, ADV_CONDITION_EQ, 42}, false));
    EXPECT_FALSE(scene.CheckScriptCondition({999, ADV_CONDITION_EQ, 42}, true));
    EXPECT_EQ(scene.CheckScriptCond(KovScriptSetData{}, nullptr), 0);
}

}  // namespace
