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
// and the handlers come from each component's Describe().
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    template <class T>
    void Register(const std::string& typeName) {
        Add(typeName, [] { return std::unique_ptr<Component>(new T()); });
    }
    void Add(const std::string& typeName, Factory factory);
    bool Has(std::string_view typeName) const;
    // nullptr for an unknown type name.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;

private:
    std::map<std::string, Factory, std::less<>> m_factories;
};

}  // namespace platform
