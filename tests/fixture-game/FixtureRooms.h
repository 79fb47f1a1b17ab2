#pragma once
// Two small rooms for whole-game runs that must not depend on the house's current rooms:
// a cabinet with one unlocked drawer holding the poster, and a wall that takes it.
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class ComponentRegistry;
class SceneObject;
}  // namespace platform

namespace fixture {

class FixtureDrawerRoom : public tundra::QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void Update(float dt) override;
    void OnClick(int no) override;
    using QuizBG::OnClick;

private:
    platform::SceneObject* m_open = nullptr;  // the drawer shown open
    platform::SceneObject* m_item = nullptr;  // the poster lying in it
    HikidashiData m_drawer;
};

class FixturePosterWall : public tundra::QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;
    using QuizBG::OnClick;
    bool UseItemEndFunc() override;

private:
    platform::SceneObject* m_poster = nullptr;  // the poster once hung
};

void RegisterFixtureRooms(platform::ComponentRegistry& registry);

}  // namespace fixture
