#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace tundra {

class Memo;

// Sits on the memo pad's drawing surface and hands every press on it to the pad, which
// then follows the pointer itself until it lifts.
class MemoEvent : public platform::Component, public platform::PointerDownHandler {
public:
    void SetItemObject(Memo* memo) { m_object = memo; }
    void OnPointerDown(const platform::PointerEventData& data) override;
    void OnDestroy() override { m_object = nullptr; }

    Memo* m_object = nullptr;
};

}  // namespace tundra
