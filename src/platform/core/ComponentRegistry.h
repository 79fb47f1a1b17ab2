#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

// Type name -> factory, so scene files can create components by name. The field schema
// and the handlers come from each component's Describe(). Each registration also keeps
// an "is a" test, so scene data can look for a base type ("^QuizBG") and find a view
// whose component is a class derived from it.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Checker = std::function<bool(const Component&)>;

    static ComponentRegistry& Instance();

    template <class T>
    void Register(const std::string& typeName) {
        Add(typeName, [] { return std::unique_ptr<Component>(new T()); },
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    // Without a checker a component is only "a" type of exactly its own name.
    void Add(const std::string& typeName, Factory factory, Checker isA = {});
    bool Has(std::string_view typeName) const;
    // nullptr for an unknown type name.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    // Whether the component is of the registered type or of a type derived from it;
    // false for a name nobody registered.
    bool IsA(const Component& component, std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;

private:
    struct Entry {
        Factory factory;
        Checker isA;
    };
    std::map<std::string, Entry, std::less<>> m_types;
};

}  // namespace platform
