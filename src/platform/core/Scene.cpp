#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/Prefetch.h"

namespace sq {
namespace {
// Live scenes, the current one last: when it goes, the one before it is current again.
std::vector<Scene*>& LiveScenes() {
    // A function-local static is built on first use, so a scene made during static initialisation
    // already finds the list ready.
    static std::vector<Scene*> scenes;
    return scenes;
}

// A first frame may create objects whose first frames then run in the same phase; this bounds
// such chains so a component that spawns one object per first frame cannot hang the frame.
constexpr int kMaxFirstFramePasses = 16;
// Destroyed-steps may destroy more; teardown repeats the flush at most this often.
constexpr int kMaxTeardownPasses = 8;
// First frame of a scene without a measured previous frame: one frame at 60 Hz.
constexpr double kFirstFrameStep = 1.0 / 60.0;
// Components a phase asks the memory for ahead of the one it calls: a flock's components lie all
// over the heap, and each call would otherwise first wait for its component's flags and fields.
constexpr size_t kPhaseAhead = 4;
}  // namespace

// Lower order_ goes first and sequence_ breaks ties: order 0 with sequence 9 runs before order 5
// with sequence 2, but after order 0 with sequence 7. Sequences come from one growing counter, so
// two components of a scene don't compare equal.
struct PhaseOrder {
    bool operator()(const Component* a, const Component* b) const {
        if (a->order_ != b->order_) return a->order_ < b->order_;
        return a->sequence_ < b->sequence_;
    }
};

Scene::Scene() { LiveScenes().push_back(this); }

// The objects go first, while the systems still exist and the scene is still listed, so hidden and
// destroyed steps can use both.
Scene::~Scene() {
    TearDown();
    systems_.clear();
    systemByType_.clear();
    auto& live = LiveScenes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Scene* Scene::Current() { return LiveScenes().empty() ? nullptr : LiveScenes().back(); }

// Moves the scene to the end of the list. With A, B, C alive, A.MakeCurrent() gives B, C, A; if A
// then goes, C is current.
void Scene::MakeCurrent() {
    auto& live = LiveScenes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    live.push_back(this);
}

// --- Objects ---------------------------------------------------------------------------------

SceneObject& Scene::NewObject(std::string name, SceneObject* parent, bool asTemplate) {
    // Objects are appended to owned_ in the order they are made. LoadBatch relies on this: it
    // remembers the size at its start and can later drop the tail.
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* o = owned.get();
    o->sequence_ = nextSequence_++;
    // A child takes over its parent's template flag, so a tree is either wholly live or wholly
    // template.
    o->template_ = asTemplate || (parent && parent->template_);
    o->parent_ = parent;
    if (parent) {
        parent->children_.push_back(o);
    } else {
        (o->template_ ? templates_ : roots_).push_back(o);
    }
    owned_.push_back(std::move(owned));
    return *o;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    return NewObject(std::move(name), parent, false);
}

SceneObject& Scene::CreateTemplate(std::string name) { return NewObject(std::move(name), nullptr, true); }

void Scene::Register(Component& c) {
    // A phase lists only the components whose type has its own call for it: most types have
    // none of the three, and a frame should not visit them.
    const ComponentType* t = c.type_;
    auto add = [&c](PhaseList& l) {
        l.pending.push_back(&c);
        l.dirty = true;
    };
    if (!t || t->updates) add(updates_);
    if (!t || t->lateUpdates) add(lateUpdates_);
    if (!t || t->physicsSteps) add(physicsSteps_);
}

// The walk starts at the live roots, so templates are left out. With includeInactive, objects
// marked for destroy are still listed until the flush; without it they are skipped, as they don't
// count as active.
std::vector<SceneObject*> Scene::AllObjects(bool includeInactive) const {
    std::vector<SceneObject*> out;
    out.reserve(owned_.size());
    for (SceneObject* r : roots_) r->CollectPreorder(out, includeInactive);
    return out;
}

SceneObject* Scene::Find(std::string_view name) const {
    for (SceneObject* o : AllObjects(false)) {
        if (o->name() == name) return o;
    }
    return nullptr;
}

// For "/A/B" the first round reads "A" from position 1 and moves to 3, the second reads "B" and
// moves to 5, past the end. "/A/" has an empty last part and so asks for a child with an empty
// name. The first sibling that matches is followed, without going back to try a later one of the
// same name.
SceneObject* Scene::FindByPath(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    const std::vector<SceneObject*>* level = &roots_;
    SceneObject* found = nullptr;
    size_t pos = 1;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(pos, end - pos);
        found = nullptr;
        for (SceneObject* o : *level) {
            // Marked objects stay linked until the flush; skipping them lets a new object of the
            // same name be found at once.
            if (o->name() == part && !o->marked_) {
                found = o;
                break;
            }
        }
        if (!found) return nullptr;
        level = &found->children_;
        pos = end + 1;
    }
    return found;
}

// --- Cloning ---------------------------------------------------------------------------------

SceneObject& Scene::CloneInto(const SceneObject& original, SceneObject* parent,
                              const std::unordered_set<const SceneObject*>& originals, RefRemap& remap,
                              std::vector<std::pair<const Component*, Component*>>& pairs) {
    // The parent decides whether the copy is a template, not the original: a template cloned with
    // a null parent becomes a live root.
    SceneObject& copy = NewObject(original.name_, parent, parent ? parent->template_ : false);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    // Bit for bit: SetLocalRotation would normalise the quaternion again and move its last bits.
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    // The pose fields were written directly, so the version is moved on by hand.
    ++copy.transform_.localVersion_;
    remap.map[&original] = &copy;
    for (const auto& c : original.components_) {
        // A component waiting for its destroy is not carried into the copy.
        if (c->marked_) continue;
        if (!c->type_ || !c->type_->create) {
            Log::Error("{} can't be cloned: its type has no default constructor", c->DebugName());
            continue;
        }
        std::unique_ptr<Component> n = c->type_->create();
        n->type_ = c->type_;
        n->enabled_ = c->enabled_;
        // Records old and new address, so that a reference to this component can later be turned
        // into one to its copy.
        remap.map[c.get()] = n.get();
        pairs.emplace_back(c.get(), n.get());
        // Clone holds a LoadBatch, so adding the component here runs no step while its fields
        // still have their defaults.
        copy.AddComponent(std::move(n));
    }
    // Only objects of the tree as it was before the clone began: a clone placed under the
    // original (or under one of its children) must not copy itself over and over.
    const std::vector<SceneObject*> kids = original.children_;
    for (const SceneObject* k : kids) {
        if (!k->marked_ && originals.count(k)) CloneInto(*k, &copy, originals, remap, pairs);
    }
    return copy;
}

// Works in two passes: CloneInto builds the objects and components and fills the map, then the
// fields are copied. A field may refer to an object further down the tree, so copying fields
// during the first pass would miss copies not made yet.
SceneObject& Scene::Clone(const SceneObject& original, SceneObject* parent) {
    RefRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<SceneObject*> tree;
    original.CollectPreorder(tree, true);
    const std::unordered_set<const SceneObject*> originals(tree.begin(), tree.end());
    SceneObject* copy = nullptr;
    {
        // Steps run only once the whole tree exists and its references point into it.
        LoadBatch batch(*this);
        // The batch ends with this block, and its release runs the creation and shown steps before
        // Clone returns. Inside an outer batch they wait for that one instead.
        copy = &CloneInto(original, parent, originals, remap, pairs);
        for (auto& [src, dst] : pairs) {
            for (const auto& f : src->type_->fields) {
                f.access->Copy(*dst, *src, &remap);
                // Copied lists hold new references: give them the field's name for messages.
                f.access->Name(*dst, f.name.c_str());
            }
        }
    }
    return *copy;
}

// --- Loading batches -------------------------------------------------------------------------

Scene::LoadBatch::LoadBatch(Scene& s) : scene_(s) {
    // Batches nest, and only the outermost notes where its objects begin. If owned_ holds 10
    // objects now, those made in the batch start at index 10.
    if (scene_.loadDepth_++ == 0) scene_.loadStart_ = scene_.owned_.size();
}

void Scene::LoadBatch::Abandon() { abandon_ = true; }

Scene::LoadBatch::~LoadBatch() {
    // The flag outlives an inner batch: abandoning one at depth 2 makes the outermost release
    // throw away everything since its own start.
    if (abandon_) scene_.loadAbandoned_ = true;
    if (--scene_.loadDepth_ > 0) return;
    std::vector<Component*> made;
    // Taken out of the member first, because the steps below may open a batch of their own, which
    // fills loadedComponents_ again.
    made.swap(scene_.loadedComponents_);
    if (scene_.loadAbandoned_) {
        scene_.loadAbandoned_ = false;
        scene_.DiscardSince(scene_.loadStart_, made);
        return;
    }
    for (Component* c : made) {
        // Checked for each component, since an earlier step may have destroyed or switched off its
        // object. One that is skipped as inactive gets its creation step from ActivateTree later.
        if (c->marked_ || !c->owner_->activeInHierarchy()) continue;
        // An earlier step may have activated this object and so created the component already; the
        // flag keeps OnCreate to one call.
        if (!c->created_) {
            c->created_ = true;
            Guarded(c, "creation step", [c] { c->OnCreate(); });
        }
        scene_.TryShow(*c);
    }
}

void Scene::DiscardSince(size_t firstOwned, const std::vector<Component*>& made) {
    // Nothing made in a failed batch has run any step, so it goes without calls.
    ++objectsMarked_;  // its objects go without being marked
    std::unordered_set<const Component*> gone(made.begin(), made.end());
    for (PhaseList* l : {&updates_, &lateUpdates_, &physicsSteps_}) {
        auto drop = [&](Component* c) { return gone.count(c) > 0; };
        l->pending.erase(std::remove_if(l->pending.begin(), l->pending.end(), drop), l->pending.end());
        l->items.erase(std::remove_if(l->items.begin(), l->items.end(), drop), l->items.end());
    }
    std::unordered_set<const SceneObject*> objs;
    for (size_t i = firstOwned; i < owned_.size(); ++i) objs.insert(owned_[i].get());
    // Components added in the batch to objects that existed before it.
    for (size_t i = 0; i < firstOwned; ++i) {
        auto& comps = owned_[i]->components_;
        comps.erase(std::remove_if(comps.begin(), comps.end(),
                                   [&](const std::unique_ptr<Component>& c) { return gone.count(c.get()); }),
                    comps.end());
        auto& kids = owned_[i]->children_;
        kids.erase(std::remove_if(kids.begin(), kids.end(), [&](SceneObject* k) { return objs.count(k); }),
                   kids.end());
    }
    auto dropObj = [&](SceneObject* o) { return objs.count(o) > 0; };
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), dropObj), roots_.end());
    templates_.erase(std::remove_if(templates_.begin(), templates_.end(), dropObj), templates_.end());
    owned_.resize(firstOwned);
}

// --- Activation ------------------------------------------------------------------------------

void Scene::TryShow(Component& c) {
    if (loadDepth_ > 0 || c.marked_ || c.shown_ || !c.enabled_ || !c.created_) return;
    if (!c.owner_->activeInHierarchy()) return;
    c.shown_ = true;
    if (!c.started_ && !c.queuedFirst_) {
        c.queuedFirst_ = true;
        firstFrames_.push_back(&c);
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnComponentShown(c);
    Guarded(&c, "shown step", [&c] { c.OnShown(); });
}

void Scene::TryHide(Component& c) {
    // A marked component takes no calls until the flush, which runs its hidden step.
    if (!c.shown_ || c.marked_) return;
    c.shown_ = false;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnComponentHidden(c);
    Guarded(&c, "hidden step", [&c] { c.OnHidden(); });
}

void Scene::ActivateTree(SceneObject& root) {
    // Objects and components are listed up front, because steps may add to either. The pointers
    // stay valid, as destroying is deferred to the flush.
    std::vector<SceneObject*> objs;
    root.CollectPreorder(objs, false);
    for (SceneObject* o : objs) {
        std::vector<Component*> comps;
        for (const auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            // Earlier steps may have switched things off again; re-check before each call.
            if (c->marked_ || !o->activeInHierarchy()) continue;
            if (!c->created_) {
                // Set before the call, so an OnCreate that switches its own object off and on
                // doesn't get created again.
                c->created_ = true;
                Guarded(c, "creation step", [c] { c->OnCreate(); });
            }
            TryShow(*c);
        }
    }
}

void Scene::DeactivateTree(SceneObject& root, bool stopRoutines) {
    std::vector<SceneObject*> objs;
    // Inactive objects must be included: the root is already inactive here, so the walk would
    // otherwise return nothing.
    root.CollectPreorder(objs, true);
    for (SceneObject* o : objs) {
        if (o->activeInHierarchy()) continue;  // reactivated by an earlier hidden step
        std::vector<Component*> comps;
        for (const auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            // Not tied to shown_, so routines of a disabled component stop too.
            if (stopRoutines && c->routineCount_ > 0) routines_.StopAll(*c);
            TryHide(*c);
        }
    }
}

// --- Destroying ------------------------------------------------------------------------------

void Scene::Destroy(SceneObject& object) {
    if (object.marked_) return;
    ++objectsMarked_;
    std::vector<SceneObject*> objs;
    object.CollectPreorder(objs, true);
    for (SceneObject* o : objs) {
        o->marked_ = true;
        for (const auto& c : o->components_) c->marked_ = true;
    }
    destroyObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.marked_) return;
    component.marked_ = true;
    destroyComponents_.push_back(&component);
}

void Scene::RunDestroySteps(Component& c) {
    if (c.routineCount_ > 0) routines_.StopAll(c);
    scheduler_.CancelAll(c);
    if (c.shown_) {
        c.shown_ = false;
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnComponentHidden(c);
        Guarded(&c, "hidden step", [&c] { c.OnHidden(); });
    }
    if (c.created_) Guarded(&c, "destroyed step", [&c] { c.OnDestroyed(); });
}

void Scene::FlushDestroys() {
    // Steps run below may destroy more. The queues are swapped out, so such requests land in the
    // empty members and are handled by another round.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<SceneObject*> objs;
        std::vector<Component*> comps;
        objs.swap(destroyObjects_);
        comps.swap(destroyComponents_);
        // Keep only the tops of marked trees: a child marked earlier whose parent was marked
        // later goes with its parent (filtered before anything is deleted).
        objs.erase(std::remove_if(objs.begin(), objs.end(),
                                  [](SceneObject* o) { return o->parent_ && o->parent_->marked_; }),
                   objs.end());
        // A component whose object is dying too is reached through that object; keeping it here
        // would run its destroyed step twice.
        comps.erase(std::remove_if(comps.begin(), comps.end(),
                                   [](Component* c) { return c->owner_->marked_; }),
                    comps.end());

        std::vector<SceneObject*> deadObjs;
        for (SceneObject* o : objs) o->CollectPreorder(deadObjs, true);
        // Hidden and destroyed steps first, in scene order, while everything still exists.
        for (Component* c : comps) RunDestroySteps(*c);
        for (SceneObject* o : deadObjs) {
            std::vector<Component*> own;  // a step may add components to its object
            for (const auto& c : o->components_) own.push_back(c.get());
            for (Component* c : own) RunDestroySteps(*c);
        }
        // Those steps may have added children or components to the dying trees; they go with
        // them (they never ran a step: their objects were marked), so collect the trees again.
        deadObjs.clear();
        for (SceneObject* o : objs) o->CollectPreorder(deadObjs, true);
        // The lone components and those of the dying trees together form the set whose pointers
        // are cleared from the phase lists and queues before anything is freed.
        std::unordered_set<const Component*> deadComps(comps.begin(), comps.end());
        for (SceneObject* o : deadObjs) {
            for (const auto& c : o->components_) deadComps.insert(c.get());
        }

        auto dead = [&](Component* c) { return deadComps.count(c) > 0; };
        for (PhaseList* l : {&updates_, &lateUpdates_, &physicsSteps_}) {
            l->pending.erase(std::remove_if(l->pending.begin(), l->pending.end(), dead), l->pending.end());
            l->items.erase(std::remove_if(l->items.begin(), l->items.end(), dead), l->items.end());
        }
        firstFrames_.erase(std::remove_if(firstFrames_.begin(), firstFrames_.end(), dead), firstFrames_.end());
        loadedComponents_.erase(std::remove_if(loadedComponents_.begin(), loadedComponents_.end(), dead),
                                loadedComponents_.end());

        // Frees the components destroyed on their own; their objects live on.
        for (Component* c : comps) {
            auto& list = c->owner_->components_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                       list.end());
        }
        std::unordered_set<const SceneObject*> deadSet(deadObjs.begin(), deadObjs.end());
        // Only the tops need unlinking: the other objects' parents die with them.
        for (SceneObject* o : objs) {
            auto& list = o->parent_ ? o->parent_->children_ : (o->template_ ? templates_ : roots_);
            list.erase(std::remove(list.begin(), list.end(), o), list.end());
        }
        // This frees the objects and the components they own.
        owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                    [&](const std::unique_ptr<SceneObject>& p) {
                                        return deadSet.count(p.get()) > 0;
                                    }),
                     owned_.end());
    }
    routines_.Compact();
}

void Scene::TearDown() {
    tearingDown_ = true;
    // Destroyed steps may make new root objects, so marking and flushing repeat until none are
    // left or the limit of 8 passes is reached.
    for (int pass = 0; pass < kMaxTeardownPasses && (!roots_.empty() || !templates_.empty()); ++pass) {
        const std::vector<SceneObject*> all = roots_;
        for (SceneObject* o : all) Destroy(*o);
        const std::vector<SceneObject*> tpl = templates_;
        for (SceneObject* o : tpl) Destroy(*o);
        FlushDestroys();
    }
    routines_.Clear();
    // Whatever is left after the last pass is freed here without steps.
    owned_.clear();
    roots_.clear();
    templates_.clear();
}

// --- Frame -----------------------------------------------------------------------------------

void Scene::PhaseList::Merge() {
    // Sorts only the newcomers and merges them into the sorted rest. Items with orders 0 and 5
    // plus a new 0 give 0, new 0, 5, since the newcomer has the higher sequence.
    if (!dirty) return;
    dirty = false;
    if (pending.empty()) return;
    std::stable_sort(pending.begin(), pending.end(), PhaseOrder{});
    const auto mid = static_cast<std::ptrdiff_t>(items.size());
    items.insert(items.end(), pending.begin(), pending.end());
    pending.clear();
    std::inplace_merge(items.begin(), items.begin() + mid, items.end(), PhaseOrder{});
}

template <class Fn>
void Scene::RunPhase(PhaseList& list, const char* what, Fn fn) {
    list.Merge();
    // Components registered during the phase wait in `pending` until the next phase run.
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kPhaseAhead < n) {
            const Component* ahead = list.items[i + kPhaseAhead];
            Prefetch(ahead);
            Prefetch(reinterpret_cast<const char*>(ahead) + kCacheLine);
        }
        Component* c = list.items[i];
        if (!c->shown_ || !c->started_ || c->marked_) continue;
        Guarded(c, what, [&] { fn(*c); });
    }
}

void Scene::RunFirstFrames() {
    for (int pass = 0; pass < kMaxFirstFramePasses && !firstFrames_.empty(); ++pass) {
        std::vector<Component*> batch;
        batch.swap(firstFrames_);
        std::stable_sort(batch.begin(), batch.end(), PhaseOrder{});
        // Cleared for the whole batch before the first call. If one first frame hides a later
        // component, that one is skipped here and can be queued again when shown.
        for (Component* c : batch) c->queuedFirst_ = false;
        for (Component* c : batch) {
            // A component hidden and shown again during the batch is queued a second time but
            // still runs here; started_ makes the next pass skip it. What remains after 16 passes
            // waits for the next Tick.
            if (c->marked_ || c->started_ || !c->shown_) continue;
            c->started_ = true;
            Guarded(c, "first frame", [c] { c->OnFirstFrame(); });
        }
    }
}

void Scene::Tick(std::optional<double> realStep) {
    double measured = kFirstFrameStep;
    if (realStep) {
        // The caller timed the frame: the clock is not read again (a read costs in the browser).
        measured = *realStep;
    } else {
        const auto now = std::chrono::steady_clock::now();
        if (lastTick_) measured = std::chrono::duration<double>(now - *lastTick_).count();
        lastTick_ = now;
    }

    const int steps = time_.BeginFrame(measured);
    Log::SetFrame(time_.frameCount());

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput(*this);
    RunFirstFrames();
    for (int s = 0; s < steps; ++s) {
        time_.SetInPhysicsStep(true);
        RunPhase(physicsSteps_, "physics step", [](Component& c) { c.OnPhysicsStep(); });
        for (size_t i = 0; i < systems_.size(); ++i) {
            systems_[i]->OnPhysicsStep(*this, GameTime::kFixedDeltaTime);
        }
        time_.SetInPhysicsStep(false);
    }
    RunPhase(updates_, "update", [](Component& c) { c.OnUpdate(); });
    routines_.ResumeTimed();
    scheduler_.Run();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnTweens(*this);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAnimation(*this);
    RunPhase(lateUpdates_, "after-update", [](Component& c) { c.OnLateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender(*this);
    routines_.ResumeEndOfFrame();
    FlushDestroys();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd(*this);
}

}  // namespace sq
