/*
 * Runs a drawer and a wall whose lasting state is two flags in the shared save record. StartDraw
 * sets the pictures from those flags, and OnClick leaves the tap to the game's own drawer and
 * item-use helpers, adding a sound for one outcome. The taken flag hides the poster in the drawer,
 * the hung flag shows it on the wall.
 */
#include "FixtureRooms.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"

namespace fixture {

using tundra::GameMainScene;
using tundra::GlobalData;

namespace {
constexpr GlobalData::FLAG_ID kTakenFlag = GlobalData::FLAG_ID_BG009_ITEM_RIGHT_DOWN;
constexpr GlobalData::FLAG_ID kHungFlag = GlobalData::FLAG_ID_BG010_SET_ITEM;
constexpr int kWrongItemMessage = 112;
}  // namespace

void FixtureDrawerRoom::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_open", m_open);
    s.Ref("m_item", m_item);
}

// The open drawer is not saved: the drawer state and the open picture are reset together so that
// they agree, while the poster stays hidden once its flag is set.
void FixtureDrawerRoom::StartDraw() {
    QuizBG::StartDraw();
    m_drawer.Reset();
    if (m_open) m_open->SetActive(false);
    if (m_item) m_item->SetActive(!GlobalData::IsFlag(kTakenFlag));
}

void FixtureDrawerRoom::Update(float dt) { QuizBG::Update(dt); }

void FixtureDrawerRoom::OnClick(int) {
    if (!m_scene) return;
    const bool handled = m_drawer.Hikidashi(m_scene, 1, kTakenFlag, GlobalData::FLAG_ID_NON, m_item, m_open,
                                            GameMainScene::ITEM_ID_POSTER, tundra::GLOBAL_SE_HIKIDASHI_OPEN_NO,
                                            tundra::GLOBAL_SE_HIKIDASHI_CLOSE_NO, GameMainScene::ITEM_ID_POSTER, 0,
                                            {}, nullptr, 0);
    if (handled) m_scene->KetteiSePlay();
}

void FixturePosterWall::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_poster", m_poster);
}

void FixturePosterWall::StartDraw() {
    QuizBG::StartDraw();
    if (m_poster) m_poster->SetActive(GlobalData::IsFlag(kHungFlag));
}

void FixturePosterWall::OnClick(int) {
    // Only a result of -1 plays the sound here.
    if (ClickUseItemChangeMap(GameMainScene::ITEM_ID_POSTER, kHungFlag, 0, kWrongItemMessage,
                              tundra::GLOBAL_SE_OK_NO, nullptr, "") == -1 && m_scene)
        m_scene->KetteiSePlay();
}

// Shows the poster directly, because StartDraw reads the flag only when it runs.
bool FixturePosterWall::UseItemEndFunc() {
    if (m_poster) m_poster->SetActive(true);
    return true;
}

// main calls this before RunTundra, so both names are registered when the game starts.
void RegisterFixtureRooms(platform::ComponentRegistry& registry) {
    registry.Register<FixtureDrawerRoom>("FixtureDrawerRoom");
    registry.Register<FixturePosterWall>("FixturePosterWall");
}

}  // namespace fixture
