// Deferred destruction when components destroy objects from their own OnDestroy.
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// Destroys another object when its own goes, as a scene controller releasing an object it
// created does.
class Releaser : public Component {
public:
    SceneObject* m_target = nullptr;
    void OnDestroy() override {
        if (m_target) m_target->Destroy();
        ++g_destroyed;
    }
    static inline int g_destroyed = 0;
};

TEST(SceneObjectDestroy, AChildDestroyedWhileItsAncestorIsFlushedGoesWithIt) {
    Releaser::g_destroyed = 0;
    auto holder = std::make_unique<SceneObject>("Holder");
    SceneObject* root = holder->CreateChild("Root");
    SceneObject* created = root->CreateChild("Holder")->CreateChild("Created");
    created->AddComponent<Releaser>();  // counts its own end
    root->AddComponent<Releaser>()->m_target = created;
    root->Destroy();
    SceneObject::FlushDestroyed();
    EXPECT_EQ(holder->ChildCount(), 0u);
    EXPECT_EQ(Releaser::g_destroyed, 2);  // each notified once
    SceneObject::FlushDestroyed();         // the released object is not in the queue any more
    EXPECT_EQ(Releaser::g_destroyed, 2);
}

TEST(SceneObjectDestroy, AQueuedObjectDeletedWithItsParentLeavesTheQueue) {
    auto parent = std::make_unique<SceneObject>("Parent");
    parent->CreateChild("Child")->Destroy();
    parent.reset();  // gone before the end of the frame
    // The next flush sees only what is queued now.
    auto other = std::make_unique<SceneObject>("Other");
    other->CreateChild("Queued")->Destroy();
    SceneObject::FlushDestroyed();
    EXPECT_EQ(other->ChildCount(), 0u);
}

}  // namespace
