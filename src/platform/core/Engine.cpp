/*
 * Owns the scene tree and drives it frame by frame. Spawning goes through BuildTree, which creates
 * objects, copies prototype components and registers them, and then WakeUp, which calls Awake and
 * OnEnable and queues Start. Frame runs starts, fixed steps, updates, routines and the systems'
 * work in a set order. Destroy marks and queues, so a hook can destroy its own object;
 * ProcessDestroys calls the last hooks and frees. The hook lists are walked by index: freed
 * components leave null entries, which CompactComponents removes between walks.
 */
#include "platform/core/Engine.h"

#include "platform/core/Assert.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Sets the object references of a copied component to the copies of their targets.
class LinkResolver final : public IgnoringFieldVisitor {
public:
    explicit LinkResolver(const std::vector<GameObject*>& made) : made_(made) {}
    void Visit(std::string_view, ObjectLink& v) override {
        GameObject* o =
            (v.defIndex >= 0 && static_cast<size_t>(v.defIndex) < made_.size()) ? made_[v.defIndex] : nullptr;
        // Into a copy of another template: down its children by name.
        for (size_t start = 0; o && !v.subPath.empty() && start <= v.subPath.size();) {
            // Takes one name per turn: for "Arm/Hand" the first turn finds "Arm" (0 to 3), the
            // second "Hand" (4 to 8), and start becomes 9, past the length 8, which ends the loop.
            size_t end = v.subPath.find('/', start);
            if (end == std::string::npos) end = v.subPath.size();
            o = o->FindChild(v.subPath.substr(start, end - start));
            start = end + 1;
        }
        // An index outside the list, or a step of the path that finds no child, leaves the link
        // null.
        v.object = o;
    }
    using IgnoringFieldVisitor::Visit;
    bool ResolvingOnly() const override { return true; }

private:
    // A reference, not a copy: the list must outlive the resolver, as it does in BuildTree.
    const std::vector<GameObject*>& made_;
};

}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      registry_(&ComponentRegistry::Global()),
      operations_(&OperationRegistry::Global()) {
    // Without a data directory nothing is created or swept here, and settings_ and saves_ stay as
    // default-constructed.
    if (!config_.dataDir.empty()) {
        MakeDirectories(config_.dataDir);
        RemoveStaleTemporaryFiles(config_.dataDir);
        const std::string& settingsDir = config_.configDir.empty() ? config_.dataDir : config_.configDir;
        if (settingsDir != config_.dataDir) {
            MakeDirectories(settingsDir);
            RemoveStaleTemporaryFiles(settingsDir);
        }
        settings_ = Settings(JoinPath(settingsDir, "settings.json"));
        saves_ = SaveStore(config_.dataDir);
    }
    if (!config_.language.empty()) app_.SetLanguageOverride(config_.language);
    templates_.Configure(JoinPath(config_.contentDir, "templates"), Content());
    time_.fixedDeltaTime = 0.02f;
}

Engine::~Engine() {
    // The scene goes first, while the engine's other members still exist: the destroy hooks and
    // UnregisterComponent use them.
    Clear();
    // A change made in the last second (or in an OnDestroy) is not lost.
    if (settings_.Dirty()) settings_.Save();
}

// ---------------------------------------------------------------- managers

void Engine::ProvideSlot(int index, void* manager, Component& owner) {
    const auto i = static_cast<size_t>(index);
    if (managers_.size() <= i) managers_.resize(i + 1);
    // A later provider of the same slot replaces the earlier one.
    managers_[i] = {manager, &owner};
    // Spares components that provide nothing the search through the slots when they are
    // unregistered.
    owner.providesManager_ = true;
}

void Engine::WithdrawAll(const Component& owner) {
    // Compares owners, so a manager that has already been replaced does not clear its successor's
    // slot.
    for (ManagerSlot& slot : managers_)
        if (slot.owner == &owner) slot = {};
}

// The context points at members of this engine, so it must not be used after the engine is gone.
ContentContext Engine::Content() {
    ContentContext ctx;
    ctx.components = registry_;
    ctx.layers = &layers_;
    ctx.operations = operations_;
    ctx.templates = &templates_;
    ctx.contentDir = config_.contentDir;
    return ctx;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::NewObject(const std::string& name, GameObject* parent, bool activeSelf) {
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject* raw = obj.get();
    raw->parent_ = parent;
    raw->activeSelf_ = activeSelf;
    raw->inScene_ = true;
    // The parent's flag already covers its own ancestors, so one level is enough.
    raw->activeInHierarchy_ = activeSelf && (!parent || parent->activeInHierarchy_);
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    return raw;
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) { return NewObject(name, parent, true); }

void Engine::RegisterComponent(Component& c) {
    // Both sources number types through TypeIndexFor, so a registered and an unregistered path
    // give one type the same index.
    if (c.typeIndex_ < 0) c.typeIndex_ = c.type_ && c.type_->index >= 0 ? c.type_->index : TypeIndexFor(typeid(c));
    // Adding during a walk is safe: the walks go by index and a new component has not started.
    c.slot_ = static_cast<int>(components_.size());
    components_.push_back(&c);
    // A component enters the per-frame lists by its hook mask, so hooks_ must be set before
    // registration.
    if (c.hooks_ & Component::kHookUpdate) {
        c.updateSlot_ = static_cast<int>(updates_.items.size());
        updates_.items.push_back(&c);
    }
    if (c.hooks_ & Component::kHookFixedUpdate) {
        c.fixedUpdateSlot_ = static_cast<int>(fixedUpdates_.items.size());
        fixedUpdates_.items.push_back(&c);
    }
}

void Engine::UnregisterComponent(Component& c) {
    REGOLITH_ASSERT(walkDepth_ == 0, "components are freed only between the walks of the hooks");
    // Empties the slot instead of erasing it, so the slot numbers of the other components stay
    // right. Checking that the entry is really this component makes a second call harmless to the
    // counts, which ComponentCount and CompactComponents rely on.
    auto take = [&c](std::vector<Component*>& list, size_t& freed, int& slot) {
        if (slot >= 0 && static_cast<size_t>(slot) < list.size() && list[static_cast<size_t>(slot)] == &c) {
            list[static_cast<size_t>(slot)] = nullptr;
            ++freed;
        }
        slot = -1;
    };
    take(components_, freedSlots_, c.slot_);
    take(updates_.items, updates_.freed, c.updateSlot_);
    take(fixedUpdates_.items, fixedUpdates_.freed, c.fixedUpdateSlot_);
    if (c.providesManager_) WithdrawAll(c);
}

void Engine::OnComponentEnabled(Component& c) {
    // Enabled, disabled and enabled again before its first frame, a component is still queued
    // once.
    if (c.started_ || c.pendingStart_) return;
    c.pendingStart_ = true;
    pendingStarts_.emplace_back(&c);
}

void Engine::AddRoutineOwner(Component& c) {
    // The flag keeps a component with several routines from being listed, and so resumed, more
    // than once per frame.
    if (c.routineOwner_) return;
    c.routineOwner_ = true;
    routineOwners_.emplace_back(&c);
}

void Engine::WakeUp(const std::vector<Component*>& created) {
    // Holding references: an Awake may destroy other components of the list (a second manager).
    std::vector<Ref<Component>> refs(created.begin(), created.end());
    for (auto& r : refs) {
        Component* c = r.get();
        // Components on inactive objects are passed over with awake_ still false, so their Awake
        // can come later.
        if (!c || c->destroyed_ || c->awake_ || !c->object_->activeInHierarchy_) continue;
        // Set before the call, so that SetEnabled works inside Awake and a nested wake-up does not
        // call Awake twice.
        c->awake_ = true;
        c->Awake();
        // Awake may have disabled or destroyed the component. It may also have switched it off and
        // on, in which case SetEnabled has already called OnEnable and hookEnabled_ prevents a
        // second call.
        if (c->enabled_ && !c->destroyed_ && c->object_->activeInHierarchy_ && !c->hookEnabled_) {
            c->hookEnabled_ = true;
            c->OnEnable();
            OnComponentEnabled(*c);
        }
    }
}

std::vector<GameObject*> Engine::BuildTree(const ObjectTemplate& tmpl, GameObject* parent,
                                           std::vector<Component*>& created, int depth) {
    const auto& defs = tmpl.Defs();
    // Runs parallel to the definitions, so a definition's index also finds its object; links are
    // resolved through the same numbers.
    std::vector<GameObject*> made(defs.size(), nullptr);
    std::vector<Component*> linked;
    // Definitions are stored parents first, so one pass in order builds the tree.
    for (size_t i = 0; i < defs.size(); ++i) {
        const ObjectDef& d = defs[i];
        // A negative parent marks a definition at the top of the template, which goes under the
        // caller's parent.
        GameObject* p = d.parent >= 0 ? made[static_cast<size_t>(d.parent)] : parent;
        if (d.parent >= 0 && !p) continue;
        GameObject* o = nullptr;
        if (!d.instanceOf.empty()) {
            const ObjectTemplate* sub = d.instanceOf.get();
            // The depth limit ends the recursion of a template that contains itself: the outermost
            // call has depth 0, and a nested template met at depth 16 is reported instead of
            // copied.
            if (sub && depth < 16) {
                auto subRoots = BuildTree(*sub, p, created, depth + 1);
                o = subRoots.empty() ? nullptr : subRoots.front();
            } else {
                Log::Errorf("{}: {}: the template \"{}\" cannot be copied{}", tmpl.File(), d.path, d.instanceOf.name,
                            depth >= 16 ? " (it contains itself)" : "");
            }
            // A plain object stands in when the template could not be copied, so the children and
            // links that refer to this definition still find something.
            if (!o) o = NewObject(d.name, p, d.active);
            using O = ObjectDef::Override;
            // Just the flagged fields are replaced; the others keep the values the nested template
            // gave them.
            if (d.overrides & O::kName) o->name = d.name;
            if (d.overrides & O::kTag) o->tag = d.tag;
            if (d.overrides & O::kLayer) o->layer = d.layer;
            if (d.overrides & O::kPosition) o->transform_.localPosition = d.position;
            if (d.overrides & O::kRotation) o->transform_.localRotation = d.rotation;
            if (d.overrides & O::kScale) o->transform_.localScale = d.scale;
            if ((d.overrides & O::kActive) && o->activeSelf_ != d.active) {
                o->activeSelf_ = d.active;
                std::vector<Component*> none;  // nothing is awake yet, so no hooks run here
                o->RefreshActive(p ? p->activeInHierarchy_ : true, none);
            }
        } else {
            o = NewObject(d.name, p, d.active);
            o->tag = d.tag;
            o->layer = d.layer;
            o->transform_.localPosition = d.position;
            o->transform_.localRotation = d.rotation;
            o->transform_.localScale = d.scale;
            for (size_t k = 0; k < d.prototypes.size(); ++k) {
                const Component& proto = *d.prototypes[k];
                std::unique_ptr<Component> c = proto.Type()->clone(proto);
                // The copy does not carry these over. They must be in place before
                // RegisterComponent, which reads the type's index and the hooks.
                c->type_ = proto.Type();
                c->hooks_ = proto.Type()->hooks;
                c->object_ = o;
                Component* raw = c.get();
                o->components_.push_back(std::move(c));
                RegisterComponent(*raw);
                created.push_back(raw);
                if (d.prototypeLinks[k]) linked.push_back(raw);
            }
        }
        made[i] = o;
    }
    // Resolved after the whole pass, because a link may point to an object defined later. A nested
    // template has resolved its own links by now, against its own list.
    LinkResolver resolver(made);
    for (Component* c : linked) c->Reflect(resolver);
    std::vector<GameObject*> roots;
    for (int r : tmpl.Roots())
        if (made[static_cast<size_t>(r)]) roots.push_back(made[static_cast<size_t>(r)]);
    return roots;
}

GameObject* Engine::SpawnImpl(const ObjectTemplate* tmpl, const Vec3* position, float rotation, GameObject* parent) {
    if (!tmpl) return nullptr;
    std::vector<Component*> created;
    auto roots = BuildTree(*tmpl, parent, created, 0);
    // A template that yields no root gives null, and there is nothing to wake.
    if (roots.empty()) return nullptr;
    // The first root is the one that is placed and returned; further roots are built and woken
    // where the template puts them.
    GameObject* root = roots.front();
    // Placed before WakeUp, so Awake and OnEnable already see the final position.
    if (position) {
        root->transform_.SetPosition(*position);
        root->transform_.SetRotation(rotation);
    }
    WakeUp(created);
    return root;
}

GameObject* Engine::Spawn(const ObjectTemplate* tmpl, GameObject* parent) {
    return SpawnImpl(tmpl, nullptr, 0.0f, parent);
}

GameObject* Engine::Spawn(const ObjectTemplate* tmpl, Vec3 position, float rotation, GameObject* parent) {
    return SpawnImpl(tmpl, &position, rotation, parent);
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyed_) return;
    if (delay > 0.0f) {
        // Due in game time, so the time scale applies: a delay of 2 asked for at time 10 falls due
        // at 12. Until then the object is not marked and goes on as usual.
        delayed_.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    // The whole tree is marked at once, but just its top is queued, since freeing that takes the
    // children along.
    object->ForEachInTree([](GameObject& o) { o.destroyed_ = true; });
    toDestroy_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // The mark also keeps a second call from queueing the component again.
    component->destroyed_ = true;
    componentsToDestroy_.emplace_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    // LoadScene looks at the roots alone, so the mark goes on the root even when a child is
    // passed.
    if (object) object->root()->persistent_ = true;
}

void Engine::FreeObject(GameObject* object) {
    std::vector<GameObject*> tree;
    object->ForEachInTree([&](GameObject& o) {
        o.destroyed_ = true;
        tree.push_back(&o);
    });
    // The hooks run in separate passes: the whole tree gets OnDisable before any OnDestroy, and
    // nothing is unregistered until both are done, so the hooks can still reach the rest of the
    // tree.
    for (GameObject* o : tree)
        for (auto& c : o->components_)
            if (c->awake_ && c->hookEnabled_) {
                c->hookEnabled_ = false;
                c->StopAllCoroutines();
                c->OnDisable();
            }
    for (GameObject* o : tree)
        for (auto& c : o->components_)
            if (c->awake_) c->OnDestroy();
    for (GameObject* o : tree) {
        // The systems are told while the object and its components still exist, so they can drop
        // what they hold for it.
        for (auto& s : systems_) s->OnObjectDestroyed(*o);
        for (auto& c : o->components_) {
            UnregisterComponent(*c);
            c->routines_.clear();
        }
    }
    auto& from = object->parent_ ? object->parent_->children_ : roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == object; });
    if (it != from.end()) from.erase(it);  // frees the whole subtree
}

void Engine::ProcessDestroys() {
    for (size_t i = 0; i < delayed_.size();) {
        GameObject* o = delayed_[i].object.get();
        if (!o) {
            // The object was freed some other way. The index stays put, as the next entry has
            // moved into this place.
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
        } else if (time_.time >= delayed_[i].due) {
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
            // Without a delay this queues the object, and the loop below frees it in the same
            // call.
            Destroy(o);
        } else {
            ++i;
        }
    }
    // Destroy hooks may destroy more; keep going until nothing is left.
    while (!toDestroy_.empty() || !componentsToDestroy_.empty()) {
        // The queue is taken out first, because the hooks called below may add to it; additions
        // are handled on the next round.
        auto comps = std::move(componentsToDestroy_);
        componentsToDestroy_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            // Its object may have been freed since it was queued, and the component with it.
            if (!c) continue;
            if (c->awake_ && c->hookEnabled_) {
                c->hookEnabled_ = false;
                c->StopAllCoroutines();
                c->OnDisable();
            }
            if (c->awake_) c->OnDestroy();
            UnregisterComponent(*c);
            auto& list = c->object_->components_;
            // Frees the component. It has left the object's list before objects are freed below,
            // so FreeObject does not call its hooks a second time.
            list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        auto objs = std::move(toDestroy_);
        toDestroy_.clear();
        for (auto& r : objs)
            if (GameObject* o = r.get()) FreeObject(o);
    }
    CompactComponents();
}

void Engine::CompactComponents() {
    // Moving the lists' entries under a walk would skip or repeat components.
    if (!REGOLITH_ASSERT(walkDepth_ == 0, "the component lists are compacted only between walks")) return;
    auto compact = [](std::vector<Component*>& list, size_t& freed, int Component::*slot) {
        // Compacts when there are at least 64 holes and they fill half the list: 90 holes in 200
        // entries stay, 100 in 200 are removed.
        if (freed < 64 || freed * 2 < list.size()) return;
        size_t w = 0;
        for (Component* c : list) {
            if (!c) continue;
            // The survivors keep their order, and with it the order of hooks; their stored slots
            // must follow, or UnregisterComponent would not find them.
            c->*slot = static_cast<int>(w);
            list[w++] = c;
        }
        list.resize(w);
        freed = 0;
    };
    compact(components_, freedSlots_, &Component::slot_);
    compact(updates_.items, updates_.freed, &Component::updateSlot_);
    compact(fixedUpdates_.items, fixedUpdates_.freed, &Component::fixedUpdateSlot_);
}

void Engine::LoadScene(const ObjectTemplate& scene) {
    if (inFrame_) {
        // Freeing the scene now would free the component whose hook is running.
        pendingScene_ = &scene;
        return;
    }
    std::vector<GameObject*> old;
    for (auto& r : roots_)
        if (!r->persistent_) old.push_back(r.get());
    for (GameObject* o : old) Destroy(o);
    // The old scene is freed, OnDestroy included, before the new one is built, so new components
    // do not wake beside old managers.
    ProcessDestroys();
    std::vector<Component*> created;
    BuildTree(scene, nullptr, created, 0);
    WakeUp(created);
}

void Engine::Clear() {
    REGOLITH_ASSERT(walkDepth_ == 0, "the scene is not cleared from inside a hook");
    // An OnDestroy hook may create new roots, so this repeats until none are left. Persistent
    // objects are destroyed too.
    while (!roots_.empty()) {
        for (auto& r : roots_) Destroy(r.get());
        ProcessDestroys();
    }
    pendingStarts_.clear();
    routineOwners_.clear();
    delayed_.clear();
}

GameObject* Engine::Find(const std::string& name) const {
    GameObject* marked = nullptr;
    GameObject* found = nullptr;
    for (const auto& r : roots_) {
        r->ForEachInTree([&](GameObject& o) {
            // Inactive objects are not found. A live match wins; one already marked for
            // destruction is kept as a fallback, for when no live one exists in any tree.
            if (found || o.name != name || !o.activeInHierarchy()) return;
            if (o.IsDestroyed()) {
                if (!marked) marked = &o;
            } else
                found = &o;
        });
        if (found) return found;
    }
    return marked;
}

// The same rules as Find, by tag: the first live, active match, else the first that is marked for
// destruction.
GameObject* Engine::FindWithTag(const std::string& tag) const {
    GameObject* marked = nullptr;
    GameObject* found = nullptr;
    for (const auto& r : roots_) {
        r->ForEachInTree([&](GameObject& o) {
            if (found || o.tag != tag || !o.activeInHierarchy()) return;
            if (o.IsDestroyed()) {
                if (!marked) marked = &o;
            } else
                found = &o;
        });
        if (found) return found;
    }
    return marked;
}

size_t Engine::ComponentCount() const { return components_.size() - freedSlots_; }

// ---------------------------------------------------------------- the loop

void Engine::RunPendingStarts() {
    // The size is read anew on each turn, so components queued by a Start are started in this same
    // pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (!c) continue;
        // Cleared even when the component is skipped, so that enabling it later can queue it
        // again.
        c->pendingStart_ = false;
        // A component whose object was destroyed before its first frame (a second copy of a
        // run-long manager) never starts, so it never runs a per-frame hook either.
        if (c->started_ || !c->isActiveAndEnabled() || c->object_->destroyed_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

void Engine::RunFixedUpdates() {
    // While this is above zero, the lists must not be compacted or components freed; the
    // assertions elsewhere check it.
    ++walkDepth_;
    for (size_t i = 0; i < fixedUpdates_.items.size(); ++i) {
        Component* c = fixedUpdates_.items[i];
        // Tested entry by entry, since an earlier hook in the walk may have disabled this one;
        // started_ holds back components added during the walk.
        if (c && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) c->FixedUpdate();
    }
    --walkDepth_;
}

void Engine::RunUpdates() {
    ++walkDepth_;
    for (size_t i = 0; i < updates_.items.size(); ++i) {
        Component* c = updates_.items[i];
        if (c && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) c->Update();
    }
    --walkDepth_;
}

void Engine::RunRoutines() {
    for (size_t i = 0; i < routineOwners_.size(); ++i) {
        Component* c = routineOwners_[i].get();
        if (c && c->isActiveAndEnabled()) c->RunDueRoutines();
    }
    // An owner with routines left stays listed even if it is inactive now. When the list is empty
    // the flag is cleared, so a later StartCoroutine can add the component again.
    std::erase_if(routineOwners_, [](const Ref<Component>& r) {
        Component* c = r.get();
        if (!c) return true;
        if (c->routines_.empty()) {
            c->routineOwner_ = false;
            return true;
        }
        return false;
    });
}

void Engine::Frame(double realDelta) {
    // From here on LoadScene just notes the scene, until the flag is cleared below.
    inFrame_ = true;
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(realDelta);
    time_.realtime += realDelta;
    input_.BeginFrame();
    for (auto& s : systems_) s->BeginFrame();

    // Clamped first, then scaled: with a maximum of 0.1 and a time scale of 0.5, a pause of 0.3 s
    // moves game time by 0.05 s. Real time above takes the full 0.3.
    double dt = std::min(realDelta, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
    time_.time += dt;
    RunPendingStarts();
    // The queue is swapped for an empty one before it runs, so a function posted by one of these
    // waits for the next frame.
    for (auto& fn : std::exchange(posted_, {})) fn();

    // Fixed steps catch the physics clock up with game time.
    const double step = time_.fixedDeltaTime;
    // With a step of 0.02, a first frame of 0.05 s runs two steps and leaves 0.01 for later
    // frames. The small tolerance keeps rounding from putting off a step that is due.
    while (time_.fixedTime + step <= time_.time + 1e-9) {
        time_.fixedTime += step;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        // Run before every step, so that what an earlier step spawned is started before its first
        // FixedUpdate.
        RunPendingStarts();
        RunFixedUpdates();
        for (auto& s : systems_) s->FixedStep();
        time_.inFixedStep = false;
    }
    // The steps set deltaTime to the fixed step; Update needs the frame's own.
    time_.deltaTime = static_cast<float>(dt);

    RunPendingStarts();
    RunUpdates();
    RunRoutines();
    for (auto& fn : std::exchange(afterHooks_, {})) fn();
    for (auto& s : systems_) s->LateUpdate();
    for (auto& s : systems_) s->Render();
    // Comes after rendering, so objects destroyed in this frame still exist for LateUpdate and
    // Render.
    ProcessDestroys();
    inFrame_ = false;
    // The flag must be down by now, or LoadScene would put the scene off again.
    if (const ObjectTemplate* scene = std::exchange(pendingScene_, nullptr)) LoadScene(*scene);
    // One save writes and flushes the file twice: a slider dragged for a second costs one, not 60.
    if (settings_.Dirty() && time_.realtime >= lastSettingsSave_ + kSettingsSaveInterval) {
        settings_.Save();
        lastSettingsSave_ = time_.realtime;
    }
}

void Engine::RunFrames(int frames) {
    // A constant frame time makes the simulated time depend on the frame count, not on the
    // machine's speed.
    for (int i = 0; i < frames; ++i) Frame(kHeadlessFrameTime);
}

}  // namespace engine
