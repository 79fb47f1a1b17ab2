#include "platform/core/ComponentRegistry.h"

namespace platform {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(const std::string& typeName, Factory factory) {
    m_factories[typeName] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view typeName) const {
    return m_factories.find(typeName) != m_factories.end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = m_factories.find(typeName);
    if (it == m_factories.end()) return nullptr;
    std::unique_ptr<Component> c = it->second();
    c->m_typeName = it->first;
    return c;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (auto& [name, _] : m_factories) names.push_back(name);
    return names;
}

}  // namespace platform
