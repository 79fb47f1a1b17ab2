/*
 * Keeps a factory and a type test under each name and uses them to create and classify components.
 * Lookups accept a string_view without building a string, through the map's transparent
 * comparison.
 */
#include "platform/core/ComponentRegistry.h"

namespace platform {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(const std::string& typeName, Factory factory, Checker isA) {
    // The name is captured by value because the test outlives this call.
    if (!isA) isA = [typeName](const Component& c) { return c.TypeName() == typeName; };
    // Registering a name again replaces its earlier entry.
    m_types[typeName] = {std::move(factory), std::move(isA)};
}

bool ComponentRegistry::Has(std::string_view typeName) const { return m_types.find(typeName) != m_types.end(); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = m_types.find(typeName);
    if (it == m_types.end()) return nullptr;
    std::unique_ptr<Component> c = it->second.factory();
    // The component is stamped with the registered name, which the default test in Add later
    // compares.
    c->m_typeName = it->first;
    return c;
}

bool ComponentRegistry::IsA(const Component& component, std::string_view typeName) const {
    auto it = m_types.find(typeName);
    return it != m_types.end() && it->second.isA(component);
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (auto& [name, _] : m_types) names.push_back(name);
    return names;
}

}  // namespace platform
