#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Handler.h"
#include "platform/core/Math.h"

namespace platform {

class SceneObject;
class Component;
struct Binding;

// What a component shows to scene files: its fields and its bindable handlers.
// A component's Describe(Schema&) names each member once; the engine runs it with
// different Schema visitors to fill fields from JSON, resolve references after the
// whole tree is built, find handlers by name, and list the names for the scene lint.
class Schema {
public:
    explicit Schema(Component* owner) : m_owner(owner) {}
    virtual ~Schema() = default;

    virtual void Int(const char* name, int& field) = 0;
    virtual void Float(const char* name, float& field) = 0;
    virtual void Bool(const char* name, bool& field) = 0;
    virtual void String(const char* name, std::string& field) = 0;
    virtual void Colour(const char* name, Color& field) = 0;
    virtual void Vector(const char* name, Vec2& field) = 0;
    virtual void IntList(const char* name, std::vector<int>& field) = 0;
    virtual void FloatList(const char* name, std::vector<float>& field) = 0;
    virtual void StringList(const char* name, std::vector<std::string>& field) = 0;
    virtual void Bindings(const char* name, std::vector<Binding>& field) = 0;

    // A reference to an object, or to a component of type T on it, given by path.
    template <class T>
    void Ref(const char* name, T*& field) {
        RefField(name, [&field](SceneObject* o) { return Assign(field, o); });
    }
    template <class T>
    void RefList(const char* name, std::vector<T*>& field) {
        RefListField(name, [&field](std::vector<SceneObject*> objects) {
            std::vector<T*> out;
            for (SceneObject* o : objects) {
                T* one = nullptr;
                if (!Assign(one, o)) return false;
                out.push_back(one);
            }
            field = std::move(out);
            return true;
        });
    }

    template <class T>
    void Handler(const char* name, void (T::*fn)()) {
        HandlerField(name, {HandlerArg::Kind::None,
                            [o = Self<T>(), fn](const HandlerArg&) { (o->*fn)(); }});
    }
    template <class T>
    void Handler(const char* name, void (T::*fn)(int)) {
        HandlerField(name, {HandlerArg::Kind::Int,
                            [o = Self<T>(), fn](const HandlerArg& a) { (o->*fn)(a.i); }});
    }
    template <class T>
    void Handler(const char* name, void (T::*fn)(bool)) {
        HandlerField(name, {HandlerArg::Kind::Bool,
                            [o = Self<T>(), fn](const HandlerArg& a) { (o->*fn)(a.b); }});
    }
    template <class T>
    void Handler(const char* name, void (T::*fn)(const std::string&)) {
        HandlerField(name, {HandlerArg::Kind::String,
                            [o = Self<T>(), fn](const HandlerArg& a) { (o->*fn)(a.s); }});
    }

protected:
    using RefSetter = std::function<bool(SceneObject*)>;
    using RefListSetter = std::function<bool(std::vector<SceneObject*>)>;
    virtual void RefField(const char* name, RefSetter set) = 0;
    virtual void RefListField(const char* name, RefListSetter set) = 0;
    virtual void HandlerField(const char* name, BoundHandler handler) = 0;

    Component* Owner() const { return m_owner; }

private:
    template <class T>
    T* Self() const { return static_cast<T*>(m_owner); }

    template <class T>
    static bool Assign(T*& field, SceneObject* o);

    Component* m_owner;
};

}  // namespace platform

#include "platform/core/SceneObject.h"

namespace platform {
template <class T>
bool Schema::Assign(T*& field, SceneObject* o) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        field = o;
        return o != nullptr;
    } else {
        field = o ? o->template GetComponent<T>() : nullptr;
        return field != nullptr;
    }
}
}  // namespace platform
