/*
 * Enters the game scene's classes in the component registry under fixed names, leaving the room
 * views to two functions that each register a group.
 */
#include "game/GameComponents.h"

#include "game/GameMainScene.h"
#include "game/QuizBG.h"
#include "game/QuizData.h"
#include "game/views/ViewRegistry.h"
#include "platform/core/ComponentRegistry.h"

namespace tundra {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
    registry.Register<GameMainScene>("GameMainScene");
    registry.Register<QuizData>("QuizData");
    registry.Register<QuizBG>("QuizBG");
    RegisterExploredViews(registry);
    RegisterLockViews(registry);
}

}  // namespace tundra
