#pragma once
// The game scene as the build ships it, loaded over the main scene for the lints of the
// room views, and the test for a view still drawn as the numbered card.
#include <gtest/gtest.h>

#include <string>

#include "app/ComponentSetup.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace lint {

// Loads MainScene and GameMainScene; `quiz` is the room switcher's object (null, with a
// failure recorded, when the scenes do not load). Everything is unloaded again at the end.
class HouseScene {
public:
    HouseScene() {
        platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        tundra::RegisterAllComponents();
        auto& sm = platform::SceneManager::Instance();
        sm.UnloadAll();
        std::string error;
        if (!sm.LoadSceneNow("MainScene", &error)) {
            ADD_FAILURE() << error;
            return;
        }
        platform::Scene* game = sm.LoadSceneNow("GameMainScene", &error);
        if (!game) {
            ADD_FAILURE() << error;
            return;
        }
        quiz = game->Root()->FindDescendant("Quiz");
        if (!quiz) ADD_FAILURE() << "GameMainScene has no Quiz";
    }
    ~HouseScene() { platform::SceneManager::Instance().UnloadAll(); }
    HouseScene(const HouseScene&) = delete;
    HouseScene& operator=(const HouseScene&) = delete;

    platform::SceneObject* quiz = nullptr;
};

// A view still drawn as the numbered card the house started from.
inline bool IsPlaceholder(const platform::SceneObject& view) {
    for (const auto& child : view.Children())
        if (auto* image = child->GetComponent<platform::Image>();
            image && image->Sprite() == "art/game/view_placeholder.png")
            return true;
    return false;
}

}  // namespace lint
