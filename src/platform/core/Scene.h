#pragma once
// The live scene and its frame loop.
//
// One frame (Tick), in this order: input and UI pointer events; first frames; physics steps at
// 50 Hz of game time (each: components' physics-step calls, then the systems' simulation and
// trigger calls); per-frame updates; routines waiting for the next frame or a time; scheduled
// calls; tweens; animation; after-update calls; rendering; routines waiting for the end of the
// frame; deferred destroys. Inside a phase components go by per-type order, then scene order.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameTime.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Scheduler.h"

namespace sq {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene being played: the most recently made (or made current) one that still exists.
    static Scene* Current();
    /// Makes this the current scene.
    void MakeCurrent();

    // --- Objects ---
    /// A new active root object (or child of `parent`), with no components.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// A new template root: kept outside the live scene, takes no calls.
    SceneObject& CreateTemplate(std::string name);
    /// Deep copy of an object with its children and components; references inside the copied
    /// tree point into the copy. Creation and shown steps have run when this returns. The copy
    /// keeps the original's own active flag and local pose, under `parent` (null = root).
    SceneObject& Clone(const SceneObject& original, SceneObject* parent = nullptr);
    /// Marks for destroy at the end of the frame; no further calls reach it from now on.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    /// Bumped whenever objects are marked for destroy: something that keeps plain pointers to
    /// objects checks them again only when this has changed.
    uint64_t objectsMarked() const { return objectsMarked_; }
    /// Live root objects in scene order.
    const std::vector<SceneObject*>& roots() const { return roots_; }
    const std::vector<SceneObject*>& templates() const { return templates_; }
    /// Every live object, depth first in scene order.
    std::vector<SceneObject*> AllObjects(bool includeInactive = true) const;
    /// First object active in the hierarchy with this name, or null.
    SceneObject* Find(std::string_view name) const;
    /// Object by "/Root/Child" path (inactive ones too), or null.
    SceneObject* FindByPath(std::string_view path) const;
    /// First shown component of type T (enabled, on an active object), or null.
    template <class T>
    T* FindActiveComponent() const;
    template <class T>
    std::vector<T*> FindActiveComponents() const;

    // --- Loading ---
    /// While held, new objects and components get no creation or shown steps; when released,
    /// those steps run for everything made meanwhile, in scene order.
    class LoadBatch {
    public:
        explicit LoadBatch(Scene& s);
        ~LoadBatch();
        /// Throws away what was made in the batch (a failed load) instead of starting it.
        void Abandon();

    private:
        Scene& scene_;
        bool abandon_ = false;
    };
    bool loading() const { return loadDepth_ > 0; }

    // --- Frame ---
    /// Runs one frame. `realStep` overrides the measured real time (the fixed step wins).
    void Tick(std::optional<double> realStep = std::nullopt);
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    RoutineRunner& routines() { return routines_; }
    Scheduler& scheduler() { return scheduler_; }

    // --- Systems ---
    template <class T>
    T* GetSystem() const;
    /// The system of type T, added on first use (made from the scene if it takes one).
    template <class T>
    T& GetOrAddSystem();

private:
    friend class SceneObject;
    friend class Component;
    friend struct PhaseOrder;

    struct PhaseList {
        std::vector<Component*> items;
        std::vector<Component*> pending;
        bool dirty = false;
        void Merge();
    };

    void Register(Component& c);
    void ActivateTree(SceneObject& root);
    void DeactivateTree(SceneObject& root, bool stopRoutines);
    void TryShow(Component& c);
    void TryHide(Component& c);
    void RunFirstFrames();
    template <class Fn>
    void RunPhase(PhaseList& list, const char* what, Fn fn);
    void FlushDestroys();
    void RunDestroySteps(Component& c);
    void DiscardSince(size_t firstOwned, const std::vector<Component*>& made);
    void TearDown();
    SceneObject& NewObject(std::string name, SceneObject* parent, bool asTemplate);
    SceneObject& CloneInto(const SceneObject& original, SceneObject* parent,
                           const std::unordered_set<const SceneObject*>& originals, RefRemap& remap,
                           std::vector<std::pair<const Component*, Component*>>& pairs);

    GameTime time_;
    RoutineRunner routines_{*this};
    Scheduler scheduler_{*this};
    std::vector<std::unique_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> roots_;
    std::vector<SceneObject*> templates_;
    PhaseList updates_, lateUpdates_, physicsSteps_;
    std::vector<Component*> firstFrames_;
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<Component*> loadedComponents_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::unordered_map<std::type_index, SceneSystem*> systemByType_;
    uint64_t nextSequence_ = 1;
    uint64_t objectsMarked_ = 0;
    int loadDepth_ = 0;
    size_t loadStart_ = 0;
    bool loadAbandoned_ = false;
    bool tearingDown_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastTick_;
};

template <class T>
T* Scene::FindActiveComponent() const {
    for (SceneObject* o : AllObjects(false)) {
        for (const auto& c : o->components()) {
            if (!c->isShown()) continue;
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindActiveComponents() const {
    std::vector<T*> out;
    for (SceneObject* o : AllObjects(false)) {
        for (const auto& c : o->components()) {
            if (!c->isShown()) continue;
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* Scene::GetSystem() const {
    auto it = systemByType_.find(std::type_index(typeid(T)));
    return it == systemByType_.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T& Scene::GetOrAddSystem() {
    if (T* s = GetSystem<T>()) return *s;
    std::unique_ptr<T> owned;
    if constexpr (std::is_constructible_v<T, Scene&>) {
        owned = std::make_unique<T>(*this);
    } else {
        owned = std::make_unique<T>();
    }
    T* raw = owned.get();
    systems_.push_back(std::move(owned));
    systemByType_[std::type_index(typeid(T))] = raw;
    return *raw;
}

}  // namespace sq
