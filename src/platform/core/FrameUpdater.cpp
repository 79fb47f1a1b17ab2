/*
 * Collects the enabled components of active objects, parents before children, and runs them in
 * three full passes. Every pending Start therefore comes before the first Update, and each pass
 * checks again whether a component may still run.
 */
#include "platform/core/FrameUpdater.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace platform {

void FrameUpdater::Gather(SceneObject& object) {
    // Returning here skips the whole subtree, not just this object.
    if (!object.IsActiveInHierarchy() || object.IsDestroyPending()) return;
    for (auto& c : object.Components())
        if (c->IsEnabled()) m_active.push_back(c.get());
    for (auto& child : object.Children()) Gather(*child);
}

void FrameUpdater::Run(float dt) {
    m_active.clear();
    const auto& scenes = SceneManager::Instance().Scenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i]->IsAlive()) Gather(*scenes[i]->Root());

    // Earlier calls in the same frame may have disabled a component, deactivated its object or
    // marked it for destruction since Gather listed it.
    auto stillRunning = [](Component* c) {
        return c->IsEnabled() && c->Object()->IsActiveInHierarchy() && !c->Object()->IsDestroyPending();
    };
    for (Component* c : m_active) {
        if (!c->IsStarted() && stillRunning(c)) {
            // Marked before the call, so IsStarted() is already true inside Start().
            c->MarkStarted();
            c->Start();
        }
    }
    for (Component* c : m_active)
        if (c->IsStarted() && stillRunning(c)) c->Update(dt);
    for (Component* c : m_active)
        if (c->IsStarted() && stillRunning(c)) c->LateUpdate(dt);
}

}  // namespace platform
