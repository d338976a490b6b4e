/*
 * Finds component kinds by name or by C++ type; the name map owns the records and the type map
 * points into it.
 */
#include "platform/core/ComponentRegistry.h"

namespace engine {

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, t] : byName_) out.push_back(name);
    return out;
}

ComponentRegistry& ComponentRegistry::Global() {
    // Built on the first call, so the order of static initialisation does not matter.
    static ComponentRegistry registry;
    return registry;
}

}  // namespace engine
