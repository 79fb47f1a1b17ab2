/*
 * Finds a handler by name by letting a component describe itself to a Schema that ignores data
 * fields and listens for handlers. The component overload runs one such visit; the object overload
 * repeats it over the object's components in order. In both, a handler that takes the wanted
 * argument kind beats an earlier one that does not, and otherwise the first match wins.
 */
#include "platform/core/HandlerLookup.h"

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/Schema.h"

namespace platform {
namespace {

// Visits a component's schema and keeps the one handler asked for.
class HandlerFinder final : public Schema {
public:
    HandlerFinder(Component* owner, std::string_view name, std::optional<HandlerArg::Kind> kind)
        : Schema(owner), m_name(name), m_kind(kind) {}
    BoundHandler found;

    // Data fields are left untouched, so running Describe() for a lookup changes none of the
    // values it passes here.
    void Int(const char*, int&) override {}
    void Float(const char*, float&) override {}
    void Bool(const char*, bool&) override {}
    void String(const char*, std::string&) override {}
    void Colour(const char*, Color&) override {}
    void Vector(const char*, Vec2&) override {}
    void IntList(const char*, std::vector<int>&) override {}
    void FloatList(const char*, std::vector<float>&) override {}
    void StringList(const char*, std::vector<std::string>&) override {}
    void Bindings(const char*, std::vector<Binding>&) override {}

protected:
    void RefField(const char*, RefSetter) override {}
    void RefListField(const char*, RefListSetter) override {}
    void HandlerField(const char* name, BoundHandler handler) override {
        if (m_name != name) return;
        const bool takesKind = m_kind && handler.expects == *m_kind;
        // With Int wanted, an OnClick without argument is kept at first, then replaced by an
        // OnClick taking an int; a further int version changes nothing. With no kind given,
        // takesKind stays false and the first one found remains.
        if (!found || (takesKind && !m_foundTakesKind)) {
            found = std::move(handler);
            m_foundTakesKind = takesKind;
        }
    }

private:
    std::string_view m_name;
    std::optional<HandlerArg::Kind> m_kind;
    bool m_foundTakesKind = false;
};

}  // namespace

BoundHandler FindHandler(Component& component, std::string_view handlerName, std::optional<HandlerArg::Kind> kind) {
    HandlerFinder finder(&component, handlerName, kind);
    component.Describe(finder);
    // A member of a local object is not moved implicitly on return, so std::move avoids copying
    // the std::function.
    return std::move(finder.found);
}

BoundHandler FindHandler(const SceneObject& object, std::string_view handlerName, std::string_view componentType,
                         std::optional<HandlerArg::Kind> kind) {
    BoundHandler first;
    for (auto& c : object.Components()) {
        // The type name must match exactly here; a derived component type does not count.
        if (!componentType.empty() && c->TypeName() != componentType) continue;
        BoundHandler h = FindHandler(*c, handlerName, kind);
        if (!h) continue;
        // An exact kind ends the search. A component whose handler takes another kind is
        // remembered as a fallback while later components are still tried.
        if (!kind || h.expects == *kind) return h;
        if (!first) first = std::move(h);
    }
    // Empty when no component offered the name, which callers can test through BoundHandler's bool
    // conversion.
    return first;
}

}  // namespace platform
