/*
 * Passes pointer events on through Fire(), which runs the scene bindings first and then the
 * callback set in code. The enabled check is made once, so a binding that disables the component
 * doesn't stop the callback.
 */
#include "platform/ui/PointerReceiver.h"

#include "platform/core/Schema.h"

namespace platform {

void PointerReceiver::Describe(Schema& s) {
    s.Bindings("m_onDown", m_onDown);
    s.Bindings("m_onUp", m_onUp);
    s.Bindings("m_onClick", m_onClick);
}

void PointerReceiver::Fire(const std::vector<Binding>& bindings, const Callback& callback,
                           const PointerEventData& e) {
    if (!IsEnabled()) return;
    for (const Binding& b : bindings) b.Invoke();
    if (callback) callback(e);
}

}  // namespace platform
