#pragma once
// The kinds of component that content files may name, filled per subsystem at start-up
// (RegisterWorldComponents(registry), ...).
#include "platform/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    unsigned hooks = Component::kAllHooks;  ///< the per-frame hooks the kind overrides
    int index = -1;                         ///< TypeIndexFor of the kind
};

class ComponentRegistry {
public:
    /// Registers T under NAME (its class name). T must be default- and copy-constructible.
    template <class T>
    void Add(const std::string& name) {
        auto type = std::make_unique<ComponentType>(ComponentType{
            name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
            [](const Component& c) {
                return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
            },
            HookMaskOf<T>(), TypeIndexOf<T>()});
        byType_[type->type] = type.get();
        byName_[name] = std::move(type);
    }

    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(std::type_index type) const;
    /// Every registered name, sorted.
    std::vector<std::string> Names() const;

    /// The registry the running game uses (filled once by the executable, the tests and benchmarks).
    static ComponentRegistry& Global();

private:
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::map<std::type_index, const ComponentType*> byType_;
};

}  // namespace engine
