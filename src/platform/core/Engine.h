#pragma once
// Layer rule — core/: engine, objects, components, events, routines; over io/ and input/ only.
// The engine: the scene of objects, the frame loop, and the services components reach through it.
//
// One frame: input → pending first-frame hooks → zero or more fixed steps (each: fixed-step
// hooks, then the systems' physics step and contact delivery) → per-frame hooks → due routines →
// the calls left for the end of the hooks (AfterHooks) → systems' late update and drawing →
// destruction of everything destroyed this frame.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerTable.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Operations.h"
#include "platform/core/Random.h"
#include "platform/core/StatusBoard.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/SaveStore.h"
#include "platform/io/Settings.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

struct EngineConfig {
    bool headless = true;
    std::string dataDir;  ///< empty: settings and saves stay in memory (tests)
    /// Where settings.json lives; empty: the data folder (a test's, or --data-dir's).
    std::string configDir;
    /// What may be made again but is kept to start sooner (rasterised pictures); empty: nothing.
    std::string cacheDir;
    std::string contentDir = REGOLITH_CONTENT_DIR;
    std::string generatedDir = REGOLITH_GENERATED_DIR;
    std::uint32_t seed = 1;  ///< the shared random generator's first seed
    std::string language;    ///< overrides the device language when set
    bool autoplay = false;   ///< the game plays itself (read by the game)
    /// The game-services back end as a URI (--services: "sqlite:FILE", a bare path, "memory:");
    /// empty: the store file of the stored setting, or the default one.
    std::string services;
    bool undead = false;  ///< with autoplay: the driven vehicle cannot die
    /// No player answers for this run (--headless, --autoplay): what only the player may decide,
    /// such as the advertising consent, is answered for the run alone and never stored.
    bool unattended = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Settings& settings() { return settings_; }
    SaveStore& saves() { return saves_; }
    Application& app() { return app_; }
    LayerTable& layers() { return layers_; }
    ComponentRegistry& registry() { return *registry_; }
    OperationRegistry& operations() { return *operations_; }
    TemplateLibrary& templates() { return templates_; }
    StatusBoard& status() { return status_; }
    /// How content files are read by this engine.
    ContentContext Content();

    // ---- systems ----
    /// The first system of kind T, or null (the answer is kept until a system is added).
    template <class T>
    T* GetSystem() const {
        const auto index = static_cast<size_t>(TypeIndexOf<T>());
        if (index < systemCache_.size() && systemCache_[index].known)
            return static_cast<T*>(systemCache_[index].system);
        T* found = nullptr;
        for (const auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        if (systemCache_.size() <= index) systemCache_.resize(index + 1);
        systemCache_[index] = {found, true};
        return found;
    }
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        systemCache_.clear();
        return raw;
    }

    // ---- services ----
    /// The engine's one facility of kind T (the localisation table, ...): made with T's default
    /// constructor on first use and kept until the engine goes, after every scene object is
    /// freed, so components may still reach it from OnDestroy. Adding one never moves another.
    template <class T>
    T& Service() {
        auto& slot = services_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // ---- managers ----
    /// This engine's manager of kind T (the game's managers register themselves with Provide),
    /// or null. Only this engine's own: two engines in one process never see each other's.
    template <class T>
    T* Get() const {
        const auto index = static_cast<size_t>(TypeIndexOf<T>());
        return index < managers_.size() ? static_cast<T*>(managers_[index].manager) : nullptr;
    }
    /// SELF, a component of this engine, becomes its manager of kind T (a base of SELF's kind
    /// may be given: Provide<Base>(self)). The slot empties by itself when SELF is freed, so Get
    /// never answers a freed manager.
    template <class T, class Self>
    void Provide(Self* self) {
        static_assert(std::is_base_of_v<Component, Self> && std::is_base_of_v<T, Self>);
        ProvideSlot(TypeIndexOf<T>(), static_cast<T*>(self), *self);
    }
    /// Empties the slot of kind T when SELF holds it (a later copy never empties the first's).
    template <class T, class Self>
    void Withdraw(const Self* self) {
        if (Get<T>() == static_cast<const T*>(self)) managers_[static_cast<size_t>(TypeIndexOf<T>())] = {};
    }

    // ---- the scene ----
    /// A new empty object (active) at the root or under PARENT.
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    /// A copy of TEMPLATE under PARENT at its authored local place. Every component of the
    /// copied tree is created (Awake, OnEnable) before this returns. Null when TEMPLATE is null.
    GameObject* Spawn(const ObjectTemplate* tmpl, GameObject* parent = nullptr);
    /// The same, with the root at world POSITION and world ROTATION (degrees).
    GameObject* Spawn(const ObjectTemplate* tmpl, Vec3 position, float rotation, GameObject* parent = nullptr);
    GameObject* Spawn(const TemplateRef& ref, Vec3 position, float rotation, GameObject* parent = nullptr) {
        return Spawn(ref.get(), position, rotation, parent);
    }
    /// Marks OBJECT (and its subtree) for destruction at the end of this frame, or DELAY seconds
    /// of game time from now. Safe inside any hook; a second call does nothing.
    void Destroy(GameObject* object, float delay = 0.0f);
    /// Removes one component at the end of this frame.
    void Destroy(Component* component);
    /// Keeps a root object (and its subtree) when a scene loads.
    void DontDestroyOnLoad(GameObject* object);
    /// Frees every object not kept across loads, then spawns the scene's objects: all their
    /// creation hooks run before any first-frame hook. Called during a frame (from a hook or a
    /// system), the load happens at the end of that frame, after its destruction; SCENE must
    /// live until then (library templates do).
    void LoadScene(const ObjectTemplate& scene);
    /// Frees every object now, kept ones included (shutdown, tests).
    void Clear();

    /// The first component of kind T in the scene, on an active object. One not marked for
    /// destruction (itself or its object) is preferred; one marked this frame is found when
    /// nothing else matches.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// An active object by name (the first root-first match, live ones preferred).
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    /// Every live component in creation order (slots of freed ones are skipped).
    size_t ComponentCount() const;

    // ---- the loop ----
    /// Runs one frame of REALDELTA real seconds.
    void Frame(double realDelta);
    /// Headless: runs N frames of the fixed frame time (1/60 s).
    void RunFrames(int frames);
    static constexpr double kHeadlessFrameTime = 1.0 / 60.0;
    /// The least real time between two saves of changed settings; the last change is saved at
    /// the end of the first frame past it, and at shutdown.
    static constexpr double kSettingsSaveInterval = 1.0;
    bool InFrameWalk() const { return walkDepth_ > 0; }
    /// Runs FN in the next frame, after that frame's first-frame hooks and before its fixed
    /// steps, as a control pressed during the frame would act (input scripts' calls). So a call
    /// for the very first frame meets a scene whose components have all started.
    void Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }
    /// Runs FN once, after this frame's per-frame hooks and due routines and before the systems'
    /// late update and drawing: where every hook of the frame has run and nothing has been drawn
    /// (a state machine makes its moves there). Called outside a frame or past that point (from FN
    /// itself), at that point of the next frame.
    void AfterHooks(std::function<void()> fn) { afterHooks_.push_back(std::move(fn)); }

    /// Installed by the UI canvas: a pointer press and release on the UI object of that name.
    std::function<bool(const std::string&)> uiClick;
    /// Installed by the renderer: writes the last drawn frame as a PNG.
    std::function<bool(const std::string&)> screenshot;

    // used by GameObject and Component
    void RegisterComponent(Component& c);
    void OnComponentEnabled(Component& c);
    void AddRoutineOwner(Component& c);

private:
    friend class GameObject;
    // Builds every root of TMPL under PARENT without running hooks; returns the built roots.
    std::vector<GameObject*> BuildTree(const ObjectTemplate& tmpl, GameObject* parent, std::vector<Component*>& created,
                                       int depth);
    GameObject* NewObject(const std::string& name, GameObject* parent, bool activeSelf);
    GameObject* SpawnImpl(const ObjectTemplate* tmpl, const Vec3* position, float rotation, GameObject* parent);
    void WakeUp(const std::vector<Component*>& created);
    void RunPendingStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunRoutines();
    void ProcessDestroys();
    void FreeObject(GameObject* object);
    // Takes a freed component out of the component list and its hook lists.
    void UnregisterComponent(Component& c);
    void CompactComponents();

    EngineConfig config_;
    Time time_;
    Input input_;
    Random random_;
    Settings settings_;
    SaveStore saves_;
    Application app_;
    LayerTable layers_;
    ComponentRegistry* registry_;
    OperationRegistry* operations_;
    TemplateLibrary templates_;
    StatusBoard status_;
    struct CachedSystem {
        void* system = nullptr;  // the T* itself, so no cast is needed to hand it out
        bool known = false;
    };
    // GetSystem's answers by TypeIndexOf<T>; declared first, so it outlives the systems.
    mutable std::vector<CachedSystem> systemCache_;
    std::vector<std::unique_ptr<System>> systems_;
    std::map<std::type_index, std::shared_ptr<void>> services_;  // freed after the scene (see ~Engine)
    struct ManagerSlot {
        void* manager = nullptr;           // as the kind it was provided as
        const Component* owner = nullptr;  // the component that provided it
    };
    void ProvideSlot(int index, void* manager, Component& owner);
    // Empties the slots OWNER provided (it is being freed).
    void WithdrawAll(const Component& owner);
    std::vector<ManagerSlot> managers_;  // by type index

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // creation order; null where freed
    size_t freedSlots_ = 0;
    // The components whose kind overrides a per-frame hook, in creation order; null where freed.
    // Only these are walked for that hook.
    struct HookList {
        std::vector<Component*> items;
        size_t freed = 0;
    };
    HookList updates_;
    HookList fixedUpdates_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> routineOwners_;
    std::vector<Ref<GameObject>> toDestroy_;
    std::vector<Ref<Component>> componentsToDestroy_;
    struct Delayed {
        Ref<GameObject> object;
        double due;
    };
    std::vector<Delayed> delayed_;
    double accumulator_ = 0.0;
    int walkDepth_ = 0;
    double lastSettingsSave_ = -kSettingsSaveInterval;  // real time of the last settings save
    bool inFrame_ = false;
    const ObjectTemplate* pendingScene_ = nullptr;   // a load asked for during a frame
    std::vector<std::function<void()>> posted_;      // run in the next frame (Post)
    std::vector<std::function<void()>> afterHooks_;  // run at the end of the hooks (AfterHooks)
};

// ---- templates ----

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    T* marked = nullptr;
    for (Component* c : components_) {
        if (!c) continue;
        auto* t = ComponentCast<T>(c);
        if (!t) continue;
        GameObject& o = c->gameObject();
        if (!includeInactive && !o.activeInHierarchy()) continue;
        if (o.IsDestroyed() || c->destroyed_) {
            if (!marked) marked = t;
            continue;
        }
        return t;
    }
    return marked;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_) {
        if (!c) continue;
        auto* t = ComponentCast<T>(c);
        if (t && (includeInactive || c->gameObject().activeInHierarchy())) out.push_back(t);
    }
    return out;
}

template <class A>
bool OperationRegistry::Convert(const std::string& s, A& out) {
    using D = std::decay_t<A>;
    try {
        if constexpr (std::is_same_v<D, int>) {
            size_t n;
            out = std::stoi(s, &n);
            return n == s.size();
        } else if constexpr (std::is_same_v<D, float>) {
            size_t n;
            out = std::stof(s, &n);
            return n == s.size();
        } else if constexpr (std::is_same_v<D, bool>) {
            if (s == "true" || s == "1") {
                out = true;
                return true;
            }
            if (s == "false" || s == "0") {
                out = false;
                return true;
            }
            return false;
        } else if constexpr (std::is_same_v<D, std::string>) {
            out = s;
            return true;
        } else
            static_assert(sizeof(D) == 0, "unsupported operation argument type");
    } catch (...) {
        return false;
    }
}

template <class T, class R, class... A>
void OperationRegistry::Bind(const std::string& name, R (T::*method)(A...)) {
    Add(name, static_cast<int>(sizeof...(A)), [name, method](Engine& engine, const std::vector<std::string>& args) {
        T* target = engine.FindObjectOfType<T>();
        if (!target) {
            Log::Warningf("Operation {}: no live component to run it on", name);
            return;
        }
        if constexpr (sizeof...(A) == 0) {
            (target->*method)();
        } else {
            std::tuple<std::decay_t<A>...> values;
            bool ok = true;
            size_t i = 0;
            std::apply([&](auto&... v) { ((ok = ok && i < args.size() && Convert(args[i], v), ++i), ...); }, values);
            if (!ok) {
                Log::Errorf("Operation {}: bad arguments", name);
                return;
            }
            std::apply([&](auto&... v) { (target->*method)(v...); }, values);
        }
    });
}

}  // namespace engine
