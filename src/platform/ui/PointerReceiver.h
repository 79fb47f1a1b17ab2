#pragma once
#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

// Receives every pointer event on its object and passes it on: down, up and click to
// handlers bound in the scene data, and all of them (drags too) to callbacks set in code.
class PointerReceiver : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public DragHandler {
public:
    using Callback = std::function<void(const PointerEventData&)>;

    void Describe(Schema& s) override;

    void OnPointerDown(const PointerEventData& e) override { Fire(m_onDown, m_down, e); }
    void OnPointerUp(const PointerEventData& e) override { Fire(m_onUp, m_up, e); }
    void OnPointerClick(const PointerEventData& e) override { Fire(m_onClick, m_click, e); }
    void OnBeginDrag(const PointerEventData& e) override { Fire({}, m_beginDrag, e); }
    void OnDrag(const PointerEventData& e) override { Fire({}, m_drag, e); }
    void OnEndDrag(const PointerEventData& e) override { Fire({}, m_endDrag, e); }

    void SetOnDown(Callback c) { m_down = std::move(c); }
    void SetOnUp(Callback c) { m_up = std::move(c); }
    void SetOnClick(Callback c) { m_click = std::move(c); }
    void SetOnBeginDrag(Callback c) { m_beginDrag = std::move(c); }
    void SetOnDrag(Callback c) { m_drag = std::move(c); }
    void SetOnEndDrag(Callback c) { m_endDrag = std::move(c); }

private:
    void Fire(const std::vector<Binding>& bindings, const Callback& callback, const PointerEventData& e);

    std::vector<Binding> m_onDown, m_onUp, m_onClick;
    Callback m_down, m_up, m_click, m_beginDrag, m_drag, m_endDrag;
};

}  // namespace platform
