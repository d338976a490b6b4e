#pragma once
// Scene objects: a name, tag, layer, active flag, transform, children and components.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Engine;

class GameObject : public LifeTracked {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  ///< index into the engine's layer table

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates this object and so its subtree; hooks run at once.
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    /// Marked by Destroy this frame (or freed at its end).
    bool IsDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    GameObject* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    /// The direct child of that name (the first one not marked for destruction, else any).
    GameObject* FindChild(const std::string& childName) const;
    /// Moves this object under NEWPARENT (null: a root), keeping its world place when asked.
    void SetParent(GameObject* newParent, bool keepWorldPosition = true);
    /// Preorder walk over this object and its descendants.
    template <class F>
    void ForEachInTree(F&& f);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// This object first, then its descendants in preorder; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false);
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false);
    /// The nearest component of kind T on this object or above it.
    template <class T>
    T* GetComponentInParent();
    /// Adds a component; on an active object its Awake and OnEnable run at once.
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    void RefreshActive(bool parentActive, std::vector<Component*>& toAwake);

    Engine* engine_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool inScene_ = false;
};

// ---- templates ----

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
}

template <class F>
void GameObject::ForEachInTree(F&& f) {
    f(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) {
    std::vector<T*> out;
    ForEachInTree([&](GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return;
        for (T* t : o.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() {
    for (GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::AddComponent() {
    auto component = std::make_unique<T>();
    component->SetHooks(HookMaskOf<T>());
    component->typeIndex_ = TypeIndexOf<T>();
    return static_cast<T*>(AddComponent(std::move(component)));
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

template <class T>
T* ComponentLink<T>::get() const {
    GameObject* o = link.get();
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace engine
