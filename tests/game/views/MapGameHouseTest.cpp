// The map game as the house ships it: the real game scene with views 28, 86 and 87 from their
// scene files and the run of assets/anim/View086.json, played by taps on the screen from the
// second playthrough's start (the strip holding the stick, the cart, the pen and the stand).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "aids/ItemList.h"
#include "app/ComponentSetup.h"
#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "game/GameMainScene.h"
#include "game/OwnDataRig.h"
#include "game/QuizData.h"
#include "game/views/BG086.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/system/Paths.h"
#include "platform/system/SystemLanguage.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TextLabel.h"
#include "scene/EffectsHeard.h"
#include "scene/MainSceneClass.h"
#include "scene/SceneTestSupport.h"
#include "text/KovLanguage.h"

namespace {

using tundra::GameMainScene;
using tundra::GlobalData;
using ITEM = GameMainScene::ITEM_ID;
using Sounds = std::vector<int>;

constexpr int kNone = 0;
constexpr int BOU = ITEM::ITEM_ID_BOU, DAI = ITEM::ITEM_ID_DAI, DAISHA = ITEM::ITEM_ID_DAISHA, PEN = ITEM::ITEM_ID_PEN;
const std::string kGame = "/GameMainScene";
const std::string kPages = kGame + "/Quiz/BG087";

// A page's value for the item on it, as the pages keep them.
int ValueOf(int item) {
    switch (item) {
    case PEN: return 1;
    case DAI: return 2;
    case BOU: return 3;
    case DAISHA: return 4;
    }
    return 0;
}

std::string Icon(int item) {
    char name[8];
    std::snprintf(name, sizeof name, "Item%03d", item);
    return name;
}

bool IsSelfOrBelow(const platform::SceneObject* o, const platform::SceneObject* top) {
    for (; o; o = o->Parent())
        if (o == top) return true;
    return false;
}

class MapGameHouse : public gamescene_test::OwnDataRig {
protected:
    void SetUp() override {
        UseOwnData("mapgame");
        StartAndLoad();
        // After the first ending and story 6, with both machines run once: the map game is open.
        GlobalData::ResetSaveData();
        for (auto f : {GlobalData::FLAG_ID_SCRIPT_001, GlobalData::FLAG_ID_SCRIPT_002, GlobalData::FLAG_ID_SCRIPT_003,
                       GlobalData::FLAG_ID_SCRIPT_004, GlobalData::FLAG_ID_CLEAR, GlobalData::FLAG_ID_SCRIPT_SP_001,
                       GlobalData::FLAG_ID_BG028_CLEAR_LEFT, GlobalData::FLAG_ID_BG028_CLEAR_RIGHT,
                       GlobalData::FLAG_ID_SET_DAISHA1, GlobalData::FLAG_ID_SET_DAISHA2})
            GlobalData::SetFlag(f);
        GlobalData::SetBgNo(28);
        OpenGame();
    }

    // The game scene as the title's continue opens it, up to the moment the player may tap.
    void OpenGame() {
        std::string error;
        platform::Scene* scene = platform::SceneManager::Instance().LoadSceneNow("GameMainScene", &error);
        ASSERT_NE(scene, nullptr) << error;
        platform::SceneObject* controller = scene->Root()->FindChild("GameMain");
        game = controller ? controller->GetComponent<GameMainScene>() : nullptr;
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return Ready(); }, 900)) << "phase " << game->Phase();
    }
    void LeaveGame() {
        auto op = platform::SceneManager::Instance().UnloadSceneAsync("GameMainScene");
        ASSERT_TRUE(FramesUntil([&] { return op->IsDone(); }));
        tundra::KovFile::WaitForAllJobs();
        game = nullptr;
    }
    bool Ready() const {
        return game->Phase() == GameMainScene::GAME_PARENT_SCENE_WAIT_PHASE && !game->IsClickNG();
    }

    platform::SceneObject* Object(const std::string& path) const {
        platform::SceneObject* o = platform::SceneManager::Instance().ResolvePath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // A finger on the object's centre, as a player taps it: it must be what the tap reaches.
    void Tap(const std::string& path) {
        platform::SceneObject* o = Object(path);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->IsActiveInHierarchy()) << path << " is hidden";
        const platform::Vec2 pixel = m_engine->View().WorldToPixel(o->WorldPosition());
        const platform::SceneObject* hit =
            platform::EventSystem::Instance().Raycast(m_engine->View().PixelToWorld(pixel));
        ASSERT_TRUE(hit && (IsSelfOrBelow(hit, o) || IsSelfOrBelow(o, hit)))
            << path << ": the tap goes to " << (hit ? hit->Path() : "nothing");
        platform::Input::Instance().MouseDown(0, pixel);
        Step(1.f / 60.f);
        platform::Input::Instance().MouseUp(0, pixel);
        Step(1.f / 60.f);
    }
    // Taps that change the view wait until the new view takes taps.
    void TapTo(const std::string& path, int view) {
        Tap(path);
        ASSERT_TRUE(FramesUntil([&] { return ShownView() == view && Ready(); }, 120))
            << path << ": view " << ShownView();
    }
    int ShownView() const { return game->Quiz()->GetBgNo(); }
    tundra::BG086* Run() const { return dynamic_cast<tundra::BG086*>(game->Quiz()->GetBG(86)); }

    // Strip
    void Select(int item) {
        Tap(Icon(item));
        ASSERT_EQ(game->GetSelectItem(), item);
    }
    void Deselect() {
        if (game->GetSelectItem() > 0) Tap(Icon(game->GetSelectItem()));
        ASSERT_LE(game->GetSelectItem(), 0);
    }
    std::vector<int> Held() const {
        std::vector<int> held(game->GetItemList()->HeldItems().begin(), game->GetItemList()->HeldItems().end());
        std::sort(held.begin(), held.end());
        return held;
    }
    static std::vector<int> Sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    // Puts the items on the pages from the first (kNone leaves a page empty), starting
    // from view 28, and ends on view 87's first page.
    void Place(const std::vector<int>& items) {
        TapTo(kGame + "/Quiz/BG028/Spot1", 87);
        for (size_t page = 0; page < items.size(); ++page) {
            if (items[page] != kNone) {
                Select(items[page]);
                Tap(kPages + "/Spot0");
            }
            if (page + 1 < items.size()) Tap(kPages + "/Spot2");
        }
        TapTo(kGame + "/BackButton", 28);
        TapTo(kGame + "/Quiz/BG028/Spot1", 87);
    }
    // The item picture on the page shown: its value, 0 for none, -1 for more than one.
    int PictureShown() const {
        int shown = 0;
        for (int k = 0; k < 4; ++k)
            if (Object(kPages + "/Item" + std::to_string(k))->IsActiveSelf()) shown = shown ? -1 : k + 1;
        return shown;
    }

    // Sound: the effects the main object's channels play.
    void Hush() { scene_test::HushEffects(*game->GetMainScene()); }
    Sounds Playing() const { return scene_test::EffectsPlaying(*game->GetMainScene()); }
    bool Hears(int se) const {
        const Sounds s = Playing();
        return std::find(s.begin(), s.end(), se) != s.end();
    }

    GameMainScene* game = nullptr;
};

// A tap on the first page, after `placed` was put there and with `selected` in hand.
struct PageCase {
    const char* name;
    int placed;
    int selected;
    int value;  // the item on the page afterwards
    std::vector<int> held;
    int sound;
    bool explains;  // the info line shows the page's message
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class MapGamePage : public MapGameHouse, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MapGamePage, SwapsTakesBackOrExplains) {
    const PageCase& c = GetParam();
    Place({c.placed});
    if (c.selected != kNone) Select(c.selected);
    else Deselect();
    Hush();
    Tap(kPages + "/Spot0");

    EXPECT_EQ(Run()->GetAnimNo(0), ValueOf(c.value));
    EXPECT_EQ(PictureShown(), ValueOf(c.value));
    EXPECT_EQ(Held(), Sorted(c.held));
    EXPECT_EQ(Playing(), Sounds{c.sound});
    const std::string info = game->InfoText()->GetText();
    if (c.explains) {
        EXPECT_EQ(info, GlobalData::GetStringData("ST_INFO_111"));
        EXPECT_FALSE(info.empty());
    } else {
        EXPECT_EQ(info, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MapGamePage,
    ::testing::Values(
        PageCase{"TheSelectedItemTakesThePlaceOfTheOneThere", BOU, PEN, PEN, {BOU, DAI, DAISHA},
                 tundra::GLOBAL_SE_OK_NO, false},
        PageCase{"NothingInHandTakesTheItemBack", BOU, kNone, kNone, {BOU, DAI, DAISHA, PEN},
                 tundra::GLOBAL_SE_CANCEL_NO, false},
        PageCase{"AnEmptyPageWithNothingInHandExplainsItself", kNone, kNone, kNone, {BOU, DAI, DAISHA, PEN},
                 tundra::GLOBAL_SE_OK_NO, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct RunCase {
    const char* name;
    std::vector<int> pages;
    bool won;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class MapGameRun : public MapGameHouse, public ::testing::WithParamInterface<RunCase> {};

TEST_P(MapGameRun, TheRunEndsAsThePagesSay) {
    const RunCase& c = GetParam();
    Place(c.pages);
    TapTo(kGame + "/BackButton", 28);
    Hush();
    TapTo(kGame + "/Quiz/BG028/Spot0", 86);

    const int end = c.won ? tundra::GLOBAL_SE_GAMECLEAR_NO : tundra::GLOBAL_SE_GAMEOVER_NO;
    // The whole winning run is meant to last about six seconds.
    ASSERT_TRUE(FramesUntil([&] { return Hears(end); }, 7 * 60)) << "the run never ended";
    EXPECT_FALSE(Hears(c.won ? tundra::GLOBAL_SE_GAMEOVER_NO : tundra::GLOBAL_SE_GAMECLEAR_NO));
    EXPECT_EQ(GlobalData::IsFlag(GlobalData::FLAG_ID_BG086_CLEAR), c.won);

    if (!c.won) {
        EXPECT_EQ(ShownView(), 86);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(Run()->GetAnimNo(p), ValueOf(c.pages[size_t(p)])) << "page " << p;
        TapTo(kGame + "/BackButton", 28);
        TapTo(kGame + "/Quiz/BG028/Spot1", 87);
        EXPECT_EQ(PictureShown(), ValueOf(c.pages[0])) << "the items stay on their pages";
        return;
    }
    // View 28 brings the card out of the gold machine's tray.
    ASSERT_TRUE(FramesUntil([&] { return ShownView() == 28 && Ready(); }, 300));
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_BG028_CLEAR_CARD));
    EXPECT_NEAR(Object(kGame + "/Quiz/BG028/Tray/Card")->Position().y, 13.7f, 1e-3f);
    TapTo(kGame + "/BackButton", 26);
    TapTo(kGame + "/Quiz/BG026/Spot1", 28);
    EXPECT_NEAR(Object(kGame + "/Quiz/BG028/Tray/Card")->Position().y, 13.7f, 1e-3f) << "still out on a new visit";
    const int cards = game->GetCardNum();
    Tap(kGame + "/Quiz/BG028/Spot2");
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_BG028_ITEM));
    EXPECT_EQ(game->GetCardNum(), cards + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, MapGameRun,
                         ::testing::Values(RunCase{"AWrongItemStopsItOnItsPage", {BOU, PEN, DAISHA, DAI}, false},
                                           RunCase{"AnEmptyPageStopsIt", {BOU, DAI, kNone, PEN}, false},
                                           RunCase{"TheStickTheStandTheCartAndThePenWin", {BOU, DAI, DAISHA, PEN},
                                                   true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pages live only as long as the game scene: whatever lay on them is back in the strip
// when the game is opened again, and the pages are empty.
TEST_F(MapGameHouse, LeavingTheGameGivesThePlacedItemsBack) {
    Place({BOU, DAI, kNone, PEN});
    ASSERT_EQ(Held(), std::vector<int>{DAISHA});
    LeaveGame();
    OpenGame();

    EXPECT_EQ(Held(), Sorted({BOU, DAI, DAISHA, PEN}));
    for (int p = 0; p < 4; ++p) EXPECT_EQ(Run()->GetAnimNo(p), 0) << "page " << p;
    ASSERT_EQ(ShownView(), 87) << "the game goes on where it was left";
    EXPECT_EQ(PictureShown(), 0);
    Tap(kPages + "/Spot2");
    EXPECT_EQ(PictureShown(), 0);
}

}  // namespace
