#include "platform/core/HandlerLookup.h"

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/Schema.h"

namespace platform {
namespace {

// Visits a component's schema and keeps the one handler asked for.
class HandlerFinder final : public Schema {
public:
    HandlerFinder(Component* owner, std::string_view name) : Schema(owner), m_name(name) {}
    BoundHandler found;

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
        if (!found && m_name == name) found = std::move(handler);
    }

private:
    std::string_view m_name;
};

}  // namespace

BoundHandler FindHandler(Component& component, std::string_view handlerName) {
    HandlerFinder finder(&component, handlerName);
    component.Describe(finder);
    return std::move(finder.found);
}

BoundHandler FindHandler(const SceneObject& object, std::string_view handlerName,
                         std::string_view componentType) {
    for (auto& c : object.Components()) {
        if (!componentType.empty() && c->TypeName() != componentType) continue;
        if (BoundHandler h = FindHandler(*c, handlerName)) return h;
    }
    return {};
}

}  // namespace platform
