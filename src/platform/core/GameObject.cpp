/*
 * Keeps the object tree and its activity state: parents own their children, and an object counts
 * as active when it and all its ancestors are switched on. That result is cached per object, and
 * RefreshActive brings it up to date down the subtree after a switch or a move. Components not yet
 * awake are only collected on that walk, then handed to Engine::WakeUp once the whole subtree is
 * settled.
 */
#include "platform/core/GameObject.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <typeindex>

namespace engine {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    GameObject* marked = nullptr;
    // A child marked for destruction is the fallback, so a same-named replacement made this frame
    // wins.
    for (const auto& c : children_) {
        if (c->name != childName) continue;
        if (!c->destroyed_) return c.get();
        if (!marked) marked = c.get();
    }
    return marked;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Outside the scene only the flag changes; no hooks run.
    if (!inScene_) return;
    std::vector<Component*> toAwake;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true, toAwake);
    engine_->WakeUp(toAwake);
}

void GameObject::RefreshActive(bool parentActive, std::vector<Component*>& toAwake) {
    bool now = parentActive && activeSelf_;
    bool was = activeInHierarchy_;
    activeInHierarchy_ = now;
    if (now != was) {
        // By index, because a hook may add a component and reallocate the vector.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            if (now) {
                if (!c->awake_)
                    toAwake.push_back(c);
                else if (c->enabled_ && !c->hookEnabled_) {
                    // Set before the hook, so a nested refresh from OnEnable cannot run it twice.
                    c->hookEnabled_ = true;
                    c->OnEnable();
                    engine_->OnComponentEnabled(*c);
                }
            } else if (c->awake_ && c->hookEnabled_) {
                c->hookEnabled_ = false;
                c->StopAllCoroutines();
                c->OnDisable();
            }
        }
    }
    // A child switched off itself has now == was == false here, so its hooks stay quiet.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(now, toAwake);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_) assert(p != this && "an object cannot be its own ancestor");
    // Read before the move, while the old parent still defines the world place.
    Vec3 world = transform_.position();
    float worldRot = transform_.rotation();
    std::unique_ptr<GameObject> self;
    auto& from = parent_ ? parent_->children_ : engine_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            // Ownership is taken out first; erasing a filled slot would free this object.
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    assert(self && "object not found under its parent");
    parent_ = newParent;
    auto& to = newParent ? newParent->children_ : engine_->roots_;
    to.push_back(std::move(self));
    if (keepWorldPosition) {
        transform_.SetPosition(world);
        transform_.SetRotation(worldRot);
    }
    if (inScene_) {
        std::vector<Component*> toAwake;
        RefreshActive(parent_ ? parent_->activeInHierarchy_ : true, toAwake);
        engine_->WakeUp(toAwake);
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    // A type set beforehand is kept; otherwise the component's dynamic type is looked up.
    if (!c->type_) c->type_ = engine_->registry().Find(std::type_index(typeid(*c)));
    components_.push_back(std::move(component));
    engine_->RegisterComponent(*c);
    // On an inactive object the component stays unawakened until RefreshActive collects it.
    if (inScene_ && activeInHierarchy_) engine_->WakeUp({c});
    return c;
}

}  // namespace engine
