// The scene base over the real main scene: scene names, frame rate, sounds through the
// main object, the delayed script sound, the review prompt and the detached answers.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "ads/AdClass.h"
#include "ads/AdServers.h"
#include "foundation/GLOBAL_DATA_CONST.h"
#include "foundation/GlobalData.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/system/OpenUrl.h"
#include "platform/ui/TextLabel.h"
#include "scene/BOMatScript.h"
#include "scene/MainSceneClass.h"
#include "scene/PurposeWindow.h"

using namespace tundra;
using scene_test::ProbeScene;

namespace {

// The id is held as a plain int, so the table can also carry 6 and -1, which name no scene; both
// must map to the empty string.
struct SceneNameCase {
    int scene;
    const char* name;
};

class SceneNames : public ::testing::TestWithParam<SceneNameCase> {};

TEST_P(SceneNames, MapEveryIdAndNothingElse) {
    EXPECT_EQ(ParentScene::GetSceneString(SCENE_NO(GetParam().scene)), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Table, SceneNames,
                         ::testing::Values(SceneNameCase{BOOT_SCENE_ID, "BootScene"},
                                           SceneNameCase{TITLE_SCENE_ID, "TitleScene"},
                                           SceneNameCase{GAME_MAIN_SCENE_ID, "GameMainScene"},
                                           SceneNameCase{RANKING_SCENE_ID, "RankingScene"},
                                           SceneNameCase{CREDIT_SCENE_ID, "CreditScene"},
                                           SceneNameCase{HELP_SCENE_ID, "HelpScene"}, SceneNameCase{6, ""},
                                           SceneNameCase{-1, ""}));

// The stored setting is the asked one clamped to 0..3, and the vsync count is the stored one plus
// 1: 7 is stored as 3 and gives 4, -2 is stored as 0 and gives 1.
struct FpsCase {
    int asked;
    int stored;
    int vsync;
};

class SetFps : public ::testing::TestWithParam<FpsCase> {};

// Detached on purpose: the frame rate is applied with or without the main scene.
TEST_P(SetFps, ClampsStoresAndPacesTheDisplay) {
    ParentScene scene;
    // The setting lands in static state of GlobalData and Screen, not in this controller, so it
    // outlives the test body unless it is put back.
    scene.SetFps(GetParam().asked);
    EXPECT_EQ(GlobalData::GetFps(), GetParam().stored);
    EXPECT_EQ(platform::Screen::VSyncCount(), GetParam().vsync);
    scene.SetFps(1);  // back to the default record's value
}

INSTANTIATE_TEST_SUITE_P(Table, SetFps,
                         ::testing::Values(FpsCase{7, 3, 4}, FpsCase{-2, 0, 1}, FpsCase{0, 0, 1}, FpsCase{2, 2, 3},
                                           FpsCase{3, 3, 4}));

// Fixture for controllers in the real main scene. Its helpers look everything up anew on each
// call, so they follow whichever probe g_last points to, and StartMainScene must have run before
// the first of them is used.
class ParentSceneTest : public scene_test::EngineTest {
protected:
    ProbeScene& Boot() {
        // EXPECT_ rather than ASSERT_, because the fatal macros return without a value and so only
        // compile in a void function.
        EXPECT_NE(ProbeScene::g_last, nullptr);
        return *ProbeScene::g_last;
    }
    MainSceneClass& Main() { return *Boot().GetMainScene(); }
    // A channel number outside the list makes at() throw, which fails the test instead of reading
    // past the end.
    platform::AudioSource& Channel(int no) { return *Main().SeSources().at(size_t(no)); }
};

TEST_F(ParentSceneTest, AttachedControllerFindsTheSharedObjectsAndPlacesTheBanner) {
    StartMainScene();
    ProbeScene& boot = Boot();
    EXPECT_FALSE(boot.IsDetached());
    ASSERT_NE(boot.GetMainScene(), nullptr);
    EXPECT_EQ(boot.GetMainScene()->Object()->Name(), "MainSceneCamera");
    ASSERT_NE(boot.GetBOMat(), nullptr);
    EXPECT_EQ(boot.GetBOMat()->Object()->Name(), "BOMat");
    ASSERT_NE(boot.GetPurposeWindow(), nullptr);
    ASSERT_NE(boot.GetMyBanner(), nullptr);
    // Placed with its top edge at the top of the 960-high design area.
    auto* canvas = platform::SceneManager::Instance().Find("MyBannerCanvas");
    // Position is the canvas's middle, measured from the middle of the design area: a canvas 100
    // high sits at 430, and half its height more reaches the top edge at 480.
    EXPECT_FLOAT_EQ(canvas->Position().y, (960 - canvas->Local().size.y) / 2);
    EXPECT_TRUE(boot.IsMyBannerStop());
    // The screen starts covered and the fade counts as over: a scene may leave at once.
    EXPECT_TRUE(boot.IsBWOIEnd());
}

// The canvas file is replaced before the main scene starts, because the controller looks its
// shared objects up when it attaches. Only the banner is missing then, which must not make the
// whole controller count as detached.
TEST_F(ParentSceneTest, BannerCanvasWithoutABannerIsNoBannerAndStillAttached) {
    m_assets.WriteScene("main/MyBannerCanvas", R"({"objects": [{"name": "MyBannerCanvas"}]})");
    StartMainScene();
    ProbeScene& boot = Boot();
    EXPECT_FALSE(boot.IsDetached());
    EXPECT_EQ(boot.GetMyBanner(), nullptr);
    // With no banner the two queries answer as they do for a detached controller: not stopped, but
    // successful. Start and stop have no result to check; they only have to return.
    EXPECT_FALSE(boot.IsMyBannerStop());
    EXPECT_TRUE(boot.IsMyBannerSuccess());
    boot.MyBannerStart();
    boot.MyBannerStop();
}

// Only the engine is started here, without the main scene, so the probe finds no main object. Each
// query must then give a fixed answer that lets a caller polling it move on.
TEST_F(ParentSceneTest, DetachedControllerAnswersSoEveryWaitEnds) {
    StartEngine();
    platform::Scene* alone = platform::SceneManager::Instance().CreateScene("Alone");
    auto* probe = alone->Root()->CreateChild("Probe")->AddComponent<ProbeScene>();
    probe->m_runBaseUpdate = true;
    Frames(1);
    ASSERT_TRUE(probe->IsStarted());
    EXPECT_TRUE(probe->IsDetached());
    EXPECT_TRUE(probe->IsBWOIEnd());
    // Button 1 is the declining one, so a caller waiting for a choice gets "no" and never an
    // unintended "yes".
    EXPECT_EQ(probe->GetWindowSelectButton(), 1);
    EXPECT_FALSE(probe->IsBGMPlay());
    EXPECT_FALSE(probe->SEPlay(GLOBAL_SE_OK_NO));
    EXPECT_FALSE(probe->SEPlay(platform::SoundClip::Load("audio/ok.wav")));
    EXPECT_EQ(probe->GetSeNo(), -1);
    EXPECT_FALSE(probe->IsSePlay(0));
    EXPECT_FALSE(probe->IsAllSePlay());
    EXPECT_TRUE(probe->IsStopInter());
    EXPECT_TRUE(probe->IsReview());
    EXPECT_FALSE(probe->IsMyBannerStop());
    EXPECT_TRUE(probe->IsMyBannerSuccess());
    // Forwarding does nothing and breaks nothing.
    probe->NextScene(TITLE_SCENE_ID);
    probe->BlackOut(0.5f);
    probe->BGMFadePlay(ParentScene::BGM_TITLE);
    probe->StartYNWindow("ST_GAME001");
    probe->AdInit();
    probe->SetLoadingVisible(true);
    // A review prompt "open" while detached is declined at once.
    probe->m_reviewCheck = -1;
    Frames(1);
    // One frame is enough: the prompt's state goes from -1 (open) to 1 (declined), the value an
    // answer with button 1 leaves.
    EXPECT_EQ(probe->m_reviewCheck, 1);
    // Gives a scene change time to happen if NextScene above had queued one; the list must still
    // hold just the scene made by hand.
    Frames(2);
    EXPECT_EQ(platform::SceneManager::Instance().SceneNames(), std::vector<std::string>({"Alone"}));
}

struct NextSceneCase {
    int scene;
    std::vector<std::string> loaded;
};

class NextSceneTable : public ParentSceneTest, public ::testing::WithParamInterface<NextSceneCase> {};

TEST_P(NextSceneTable, UnloadsTheCurrentSceneAndLoadsTheNamedOne) {
    // Written before the start so that the credit scene has something to load.
    m_assets.WriteProbeScene("CreditScene");
    StartMainScene();
    // The probe behind this reference is unloaded by the change, so the checks below ask the scene
    // manager instead.
    Boot().NextScene(SCENE_NO(GetParam().scene));
    Frames(3);
    EXPECT_EQ(platform::SceneManager::Instance().SceneNames(), GetParam().loaded);
}

// The main scene stays loaded in each case. Ids 6 and -1 have an empty name: the boot scene still
// goes, but nothing takes its place.
INSTANTIATE_TEST_SUITE_P(Table, NextSceneTable,
                         ::testing::Values(NextSceneCase{CREDIT_SCENE_ID, {"MainScene", "CreditScene"}},
                                           NextSceneCase{6, {"MainScene"}}, NextSceneCase{-1, {"MainScene"}}));

struct WindowSoundCase {
    int no;
    const char* clip;
};

class WindowSound : public ParentSceneTest, public ::testing::WithParamInterface<WindowSoundCase> {};

// Nothing else has played in this fresh scene, so the effect is expected on the first channel.
// Button 2 shows that it is zero against the rest, not 0 against 1.
TEST_P(WindowSound, FirstButtonConfirmsAnyOtherCancels) {
    StartMainScene();
    Boot().PurposeWindowSePlay(GetParam().no);
    EXPECT_TRUE(Channel(0).IsPlaying());
    EXPECT_EQ(Channel(0).ClipPath(), GetParam().clip);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowSound,
                         ::testing::Values(WindowSoundCase{0, "audio/ok.wav"}, WindowSoundCase{1, "audio/cancel.wav"},
                                           WindowSoundCase{2, "audio/cancel.wav"}));

TEST_F(ParentSceneTest, BgmFadePlayOfTheCurrentMusicDoesNotRestartIt) {
    StartMainScene();
    platform::AudioSource& bgm = *Main().BgmSource();
    Boot().BGMFadePlay(ParentScene::BGM_TITLE);
    ASSERT_TRUE(bgm.IsPlaying());
    EXPECT_EQ(Main().GetBgmNo(), 0);
    // 40 frames at 60 per second are about 0.67 s, long enough to pass the half second checked
    // below and the end of the fade-in.
    Frames(40);
    const float playedFor = bgm.Time();
    ASSERT_GT(playedFor, 0.5f);
    EXPECT_FLOAT_EQ(bgm.GetVolume(), 1);  // the fade-in is over
    Boot().BGMFadePlay(0);
    // No frame runs between the request and this check, so the position must be exactly the same;
    // a restart would show 0.
    EXPECT_FLOAT_EQ(bgm.Time(), playedFor);
    EXPECT_FLOAT_EQ(bgm.GetVolume(), 1);
    // Once stopped, asking again starts it afresh.
    Boot().BGMFadeStop();
    // The number is cleared at once, without waiting for the fade-out. That is why the next
    // request for 0 is not taken for the music already playing.
    EXPECT_EQ(Main().GetBgmNo(), -1);
    Boot().BGMFadePlay(0);
    EXPECT_FLOAT_EQ(bgm.Time(), 0);
}

// The effect plays once the summed frame time is greater than 1.5 s. With 0.5 three frames only
// reach 1.5, so the fourth plays it; with 0.4 three give 1.2 and the fourth 1.6; a single frame of
// 2 is already past.
struct DelayCase {
    float dt;
    int frame;  // the Update call that plays the effect
};

class DelayedSound : public ParentSceneTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedSound, PlaysOnceOnTheFirstFramePastTheDelay) {
    StartMainScene();
    ProbeScene& boot = Boot();
    std::vector<int> startedOn;  // frames counted from the delay being set
    int base = boot.m_frames;
    boot.m_afterUpdate = [&](ProbeScene& p) {
        for (int n = 0; n < int(p.GetMainScene()->SeSources().size()); ++n) {
            auto* channel = p.GetMainScene()->SeSources()[size_t(n)];
            // A channel that plays at time 0 was started in this very frame, so a clip that runs
            // on over several frames is recorded once.
            if (channel->IsPlaying() && channel->Time() == 0) startedOn.push_back(p.m_frames - base);
        }
    };
    boot.m_scriptSeNo = GLOBAL_SE_CURSOR_NO;
    boot.m_scriptSeTimer = 1.5f;
    // The eight extra frames would reveal a second start, which would add another entry to the
    // list.
    Frames(GetParam().frame + 8, GetParam().dt);
    EXPECT_EQ(startedOn, std::vector<int>{GetParam().frame});
    EXPECT_EQ(boot.m_scriptSeNo, -1);
}

// 1.5 s is 6 frames of 0.25 s exactly, which does not yet exceed it.
INSTANTIATE_TEST_SUITE_P(Table, DelayedSound,
                         ::testing::Values(DelayCase{0.25f, 7}, DelayCase{0.5f, 4}, DelayCase{0.4f, 4},
                                           DelayCase{2.f, 1}));

// The state is what m_reviewCheck holds after the answer: 0 for yes, 1 for no. Before that it is
// -1 while the prompt is open.
struct ReviewCase {
    int button;
    int state;
    const char* sound;
};

class ReviewPrompt : public ParentSceneTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewPrompt, AnswerIsStoredOnceAndOnlyYesOpensTheStorePage) {
    StartMainScene();
    // The list of opened pages is kept outside the fixture, so entries from earlier tests must go
    // first.
    platform::ClearOpenedUrls();
    ProbeScene& boot = Boot();
    // Sets up by hand what the script's review function would: the state says "open" and the
    // window is shown, and the controller's own update then picks up the answer.
    boot.m_reviewCheck = -1;
    boot.StartYNWindow("ST_GAME001");
    PurposeWindow& window = *boot.GetPurposeWindow();
    ASSERT_TRUE(FramesUntil([&] { return window.Status() == PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT; }));
    window.OnClickButton(GetParam().button);
    EXPECT_EQ(Channel(0).ClipPath(), GetParam().sound);  // through the callback the scene base gave
    EXPECT_EQ(boot.m_reviewCheck, -1);  // waits for the window to close
    ASSERT_TRUE(FramesUntil([&] { return boot.m_reviewCheck != -1; }));
    EXPECT_EQ(boot.m_reviewCheck, GetParam().state);
    // The answer must be used up only once; if later frames handled it again, the page list below
    // would hold a second entry.
    Frames(30);
    EXPECT_EQ(boot.m_reviewCheck, GetParam().state);
    std::vector<std::string> expected;
    // An unconfigured build has no store page: yes then opens nothing.
    if (GetParam().button == 0 && *GLOBAL_DATA_CONST::REVIEW_SITE) expected.push_back(GLOBAL_DATA_CONST::REVIEW_SITE);
    EXPECT_EQ(platform::OpenedUrls(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ReviewPrompt,
                         ::testing::Values(ReviewCase{0, 0, "audio/ok.wav"}, ReviewCase{1, 1, "audio/cancel.wav"}));

// The window lives on in the main scene while the controller that gave it its sound callback is
// gone. A click must then neither reach that controller nor play anything.
TEST_F(ParentSceneTest, WindowLeftOpenByAnUnloadedSceneSoundsNothing) {
    StartMainScene();
    Boot().StartYNWindow("ST_GAME001");
    // Taken before the scene change, since Boot() and Main() go through the probe, which no longer
    // exists afterwards. For the same reason the main object is found by name further down.
    PurposeWindow& window = *Boot().GetPurposeWindow();
    Main().NextScene("");  // the boot scene goes, and no controller follows
    ASSERT_TRUE(FramesUntil([&] { return window.Status() == PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT; }));
    ASSERT_EQ(platform::SceneManager::Instance().GetScene("BootScene"), nullptr);
    MainSceneClass& main = *platform::SceneManager::Instance().Find("MainSceneCamera")->GetComponent<MainSceneClass>();
    window.OnClickButton(0);
    EXPECT_FALSE(main.IsAllSePlay());
}

TEST_F(ParentSceneTest, AdInitAsksForTheAdOrderThroughTheMainObjectAndHidesTheDebugLabel) {
    StartMainScene();
    auto* debug = platform::SceneManager::Instance().Find("DebugText");
    ASSERT_NE(debug, nullptr);
    Boot().SetDebugText("frame 2");
    EXPECT_EQ(debug->GetComponent<platform::TextLabel>()->GetText(), "frame 2");
    auto* ads = dynamic_cast<AdClass*>(Main().GetAdManager());
    ASSERT_NE(ads, nullptr);
    // Makes sure the loading seen after AdInit was started by that call and not by the scene's
    // start.
    ASSERT_FALSE(ads->IsOrderLoading());
    AdServers::SetAdListServer("");  // whatever the build says: no server
    Boot().AdInit();
    EXPECT_TRUE(ads->IsOrderLoading());  // so the main object handed over its HTTP component
    EXPECT_FALSE(debug->IsActiveSelf());
    // Without a server the request fails and the order stays.
    ASSERT_TRUE(FramesUntil([&] { return !ads->IsOrderLoading(); }));
    EXPECT_EQ(ads->GetOrder(), (AdClass::Order{0, 1}));
    // The server setting is static, so the empty one would otherwise carry over into later tests.
    AdServers::Reset();
}

TEST_F(ParentSceneTest, SetTextLooksTheIdUpAndIgnoresWhatIsMissing) {
    StartMainScene();
    GlobalData::Init();
    // The texts are read in the background: the read is waited for, and the frame after it lets
    // the data be taken over before IsLoad is checked.
    platform::AssetLoader::Instance().WaitForReads();
    Frames(1);
    ASSERT_TRUE(GlobalData::IsLoad());
    auto* label = platform::SceneManager::Instance().Find("DebugText")->GetComponent<platform::TextLabel>();
    ParentScene::SetText("DebugText", "ST_YES");
    // Checked on its own, because the comparison below would also pass if both texts were empty.
    EXPECT_FALSE(label->GetText().empty());
    EXPECT_EQ(label->GetText(), GlobalData::GetStringData("ST_YES"));
    ParentScene::SetText("DebugText", "NO_SUCH_ID");  // a missing id is the empty text
    EXPECT_EQ(label->GetText(), "");
    ParentScene::SetText("NoSuchObject", "ST_YES");
    ParentScene::SetText("BOMat", "ST_YES");  // an object without a label
    // The cast selects the overload that takes a label directly, here with none given.
    ParentScene::SetText(static_cast<platform::TextLabel*>(nullptr), "ST_YES");
    // Still the empty text from the missing id: none of the three calls without a target wrote to
    // this label by mistake.
    EXPECT_EQ(label->GetText(), "");
}

}  // namespace
