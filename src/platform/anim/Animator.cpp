#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <utility>

#include "platform/anim/AnimationController.h"
#include "platform/anim/AnimationControllerError.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/ModelData.h"
#include "platform/core/FieldJson.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Scene.h"
#include "platform/render/ModelCache.h"

namespace sq {
namespace {

// Clip times this close count as reached (seconds): sums of 1/60 s steps are inexact, and a
// 0.4 s clip must end after 24 frames, not 25.
constexpr double kTimeSlack = GameTime::kTimeEpsilon;
// A frame that jumps over more loops than this fires the events of the last ones only: a stall,
// or a tiny clip played fast, must not turn into a burst of calls.
constexpr int64_t kMaxLoopPassesPerFrame = 4;
// Non-looping states followed through "next" within one frame at most, so a cycle of
// zero-length states cannot spin the frame forever.
constexpr int kMaxStateHopsPerFrame = 8;
// The component the "model" object key adds, and its field holding the model's asset path.
constexpr const char* kModelInstanceType = "ModelInstance";
constexpr const char* kModelInstanceField = "model";
// ModelCache names the objects of unnamed nodes so.
constexpr const char* kUnnamedNode = "node";

// The model component on `start` or the nearest descendant with one (breadth first).
const Component* FindModelInstance(const SceneObject& start) {
    std::vector<const SceneObject*> level{&start};
    while (!level.empty()) {
        std::vector<const SceneObject*> below;
        for (const SceneObject* o : level) {
            for (const auto& c : o->components()) {
                if (!c->markedForDestroy() && c->typeName() == kModelInstanceType) return c.get();
            }
            below.insert(below.end(), o->children().begin(), o->children().end());
        }
        level.swap(below);
    }
    return nullptr;
}

const std::string& NodeObjectName(const ModelNode& n) {
    static const std::string unnamed = kUnnamedNode;
    return n.name.empty() ? unnamed : n.name;
}

SceneObject* FindDescendant(const SceneObject& root, const std::string& name) {
    for (SceneObject* child : root.children()) {
        if (child->name() == name && !child->markedForDestroy()) return child;
        if (SceneObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// The node's object: along the node's own path from the model's object (node names need not be
// unique), else anywhere below it by name (the scene may have regrouped the nodes).
SceneObject* FindNodeObject(const ModelData& data, size_t node, const SceneObject& modelObject) {
    std::vector<size_t> chain;
    for (int n = static_cast<int>(node); n >= 0; n = data.nodes[static_cast<size_t>(n)].parent) {
        chain.push_back(static_cast<size_t>(n));
    }
    const SceneObject* at = &modelObject;
    SceneObject* found = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend() && at; ++it) {
        found = at->FindChild(NodeObjectName(data.nodes[*it]));
        at = found;
    }
    if (found && !found->markedForDestroy()) return found;
    return FindDescendant(modelObject, NodeObjectName(data.nodes[node]));
}

std::string JoinClipNames(const ModelData& data) {
    std::string out;
    for (const ModelAnimation& a : data.animations) out += (out.empty() ? "" : ", ") + a.name;
    return out.empty() ? "none" : out;
}

// Whether every key of the channel holds the same value: sampling it gives that value at any time
// (to float rounding). A channel without keys samples as the property's identity: not constant.
bool Constant(const ModelAnimChannel& ch) {
    if (ch.times.empty()) return false;
    if (ch.path == ModelAnimPath::Rotation) {
        if (ch.rotations.empty()) return false;
        for (const glm::quat& q : ch.rotations) {
            if (q != ch.rotations.front()) return false;
        }
        return true;
    }
    if (ch.vectors.empty()) return false;
    for (const glm::vec3& v : ch.vectors) {
        if (v != ch.vectors.front()) return false;
    }
    return true;
}

std::string FormatSeconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g s", s);
    return buf;
}

}  // namespace

// The first varying channel of the nodes when all varying channels share its key times, key
// count and interpolation (so one key search serves them all); else null.
const ModelAnimChannel* Animator::SharedKeys(const std::vector<BoundNode>& nodes) {
    const ModelAnimChannel* shared = nullptr;
    for (const BoundNode& bn : nodes) {
        const std::pair<const ModelAnimChannel*, bool> channels[] = {
            {bn.translation, bn.translationConstant}, {bn.rotation, bn.rotationConstant}, {bn.scale, bn.scaleConstant}};
        for (const auto& [ch, constant] : channels) {
            if (!ch || constant) continue;
            if (AnimKeyCount(*ch) == 0) return nullptr;
            if (!shared) {
                shared = ch;
            } else if (ch->interpolation != shared->interpolation || AnimKeyCount(*ch) != AnimKeyCount(*shared) ||
                       (ch->times.data() != shared->times.data() && ch->times != shared->times)) {
                return nullptr;
            }
        }
    }
    return shared;
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Operation("Play", &Animator::PlayState)
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Validate([](const Animator& a) -> std::optional<std::string> {
            // A controller file that is missing or damaged is bad content like any other: the
            // scene does not load. (One that does not fit its model is told when it binds.)
            const AssetRoot* root = AnimationSystem::assetRoot();
            if (a.controller.empty() || !root) return std::nullopt;
            try {
                (void)AnimationController::Load(*root, a.controller);
            } catch (const AnimationControllerError& e) {
                return std::string("a controller file that loads (") + e.what() + ")";
            }
            return std::nullopt;
        });
}

Animator::~Animator() {
    // Normally the hidden step has left the phase already; this covers teardown paths that
    // delete a component without one.
    if (system_) system_->Hide(*this);
    UnwatchNodes();
}

void Animator::OnCreate() {
    system_ = &scene().GetOrAddSystem<AnimationSystem>();
    system_->Add(*this);
    EnsureBound();
}

void Animator::OnShown() {
    // Templates take no calls, so they never animate.
    if (system_ && !gameObject().isTemplate()) system_->Show(*this);
}

void Animator::OnHidden() {
    if (system_) system_->Hide(*this);
}

void Animator::PrefetchMembers() const {
    PrefetchToWrite(&nodeTransforms_);
    PrefetchToWrite(&bools_);
    PrefetchToWrite(&current_);
}

void Animator::PrefetchBuffers() const {
    PrefetchToWrite(nodeTransforms_.data());
    PrefetchToWrite(bools_.data());
}

void Animator::PrefetchNodes() const {
    if (current_ < 0) return;
    for (const BoundNode& bn : State(current_).nodes) {
        if (!bn.varies && !wholePose_) continue;
        // The pose fields and the version Changed() bumps share the transform's first lines.
        if (const Transform* tr = nodeTransforms_[bn.node]) PrefetchToWrite(tr);
    }
}

void Animator::OnTransformChanged() {
    // Someone else moved a node: the next pose puts every channel back, constant ones too.
    if (!writing_) wholePose_ = true;
}

void Animator::OnTransformGone(const Transform& gone) {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        NodeObject& n = nodes_[i];
        if (n.transform == &gone) {
            n.transform = nullptr;
            n.watched = false;
            nodeTransforms_[i] = nullptr;
        }
    }
}

void Animator::CheckNodes() {
    if (!nodeScene_ || nodeScene_->objectsMarked() == nodesChecked_) return;
    nodesChecked_ = nodeScene_->objectsMarked();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        NodeObject& n = nodes_[i];
        if (!n.transform) continue;
        const SceneObject* o = n.object.get();
        if (o && !o->markedForDestroy()) continue;
        // Gone: a watched transform told us before it went, so this one was not watched. Going:
        // it still exists until the end of the frame.
        if (o && n.watched) n.transform->Unwatch(*this);
        n.transform = nullptr;
        n.watched = false;
        nodeTransforms_[i] = nullptr;
    }
}

void Animator::WatchConstantNodes() {
    CheckNodes();
    watchedState_ = current_;
    std::vector<char> wanted(nodes_.size(), 0);
    if (current_ >= 0) {
        for (const BoundNode& bn : State(current_).nodes) wanted[bn.node] = bn.varies ? 0 : 1;
    }
    for (size_t i = 0; i < nodes_.size(); ++i) {
        NodeObject& n = nodes_[i];
        if (!n.transform || n.watched == (wanted[i] != 0)) continue;
        if (wanted[i]) {
            n.transform->Watch(*this);
        } else {
            n.transform->Unwatch(*this);
        }
        n.watched = wanted[i] != 0;
    }
}

void Animator::UnwatchNodes() {
    CheckNodes();
    for (const NodeObject& n : nodes_) {
        if (n.watched) n.transform->Unwatch(*this);
    }
    nodes_.clear();
    nodeTransforms_.clear();
}

void Animator::EnsureBound() {
    // Also from the public calls: a component created earlier in the same load may talk to this
    // Animator before its own creation step has run.
    if (!bindTried_) Bind();
}

void Animator::Bind() {
    bindTried_ = true;
    if (controller.empty()) {
        Log::Error("{}: no controller file set (the field \"controller\", e.g. \"anim/player.anim.json\"); "
                   "it stays still",
                   DebugName());
        return;
    }
    const AssetRoot* root = AnimationSystem::assetRoot();
    if (!root) {
        Log::Error("{}: can't load {}: no asset root (the app calls AnimationSystem::SetAssetRoot before "
                   "loading a scene); it stays still",
                   DebugName(), controller);
        return;
    }
    std::shared_ptr<const AnimationController> loaded;
    try {
        loaded = AnimationController::Load(*root, controller);
    } catch (const AnimationControllerError& e) {
        Log::Error("{}: can't load its controller: {}; it stays still", DebugName(), e.what());
        return;
    }
    if (!BindModel(*root, *loaded)) return;
    controller_ = loaded;
    bools_.clear();
    for (const AnimationBool& b : loaded->bools()) bools_.push_back(b.defaultValue ? 1 : 0);
    triggers_.assign(loaded->triggers().size(), 0);
    EnterState(loaded->defaultState());
}

bool Animator::BindModel(const AssetRoot& root, const AnimationController& ctrl) {
    const Component* instance = FindModelInstance(gameObject());
    if (!instance) {
        Log::Error("{}: no model to animate: neither its object nor any object below it was built from a "
                   "model file (give one the \"model\" key); it stays still",
                   DebugName());
        return false;
    }
    std::string path;
    if (const FieldInfo<Component>* field = instance->type().FindField(kModelInstanceField)) {
        const Json value = field->access->Save(*instance);
        if (value.is_string()) path = value.get<std::string>();
    }
    if (path.empty()) {
        Log::Error("{}: the model on '{}' names no model file; it stays still", DebugName(), instance->gameObject().Path());
        return false;
    }
    std::shared_ptr<const ModelAsset> model;
    try {
        model = ModelCache::Get(root, path);
    } catch (const std::exception& e) {
        Log::Error("{}: can't read its model: {}; it stays still", DebugName(), e.what());
        return false;
    }
    const ModelData& data = model->data;
    const SceneObject& modelObject = instance->gameObject();

    std::vector<BoundState> states(ctrl.states().size());
    std::string missing;
    for (size_t s = 0; s < ctrl.states().size(); ++s) {
        const AnimationState& def = ctrl.states()[s];
        states[s].clip = data.FindAnimation(def.clip);
        if (!states[s].clip) missing += (missing.empty() ? "" : ", ") + ("state '" + def.name + "' plays '" + def.clip + "'");
    }
    if (!missing.empty()) {
        Log::Error("{}: {} asks for clips that {} does not have ({}; the model's clips: {}); it stays still",
                   DebugName(), ctrl.file(), path, missing, JoinClipNames(data));
        return false;
    }

    std::vector<NodeObject> nodes(data.nodes.size());
    std::vector<char> looked(data.nodes.size(), 0);
    for (size_t s = 0; s < states.size(); ++s) {
        const AnimationState& def = ctrl.states()[s];
        BoundState& b = states[s];
        b.length = b.clip->duration;
        std::vector<int> slot(data.nodes.size(), -1);  // the node's place in b.nodes
        for (const ModelAnimChannel& ch : b.clip->channels) {
            if (ch.node < 0 || static_cast<size_t>(ch.node) >= data.nodes.size()) continue;
            const size_t node = static_cast<size_t>(ch.node);
            if (!looked[node]) {
                looked[node] = 1;
                if (SceneObject* o = FindNodeObject(data, node, modelObject)) {
                    nodes[node].object.Set(o);
                    nodes[node].transform = &o->transform();
                } else {
                    Log::Warning("{}: node '{}' of {} is not under '{}'; clips leave it alone", DebugName(),
                                 data.nodes[node].name, path, modelObject.Path());
                }
            }
            // A node this model's copy lacks stays in the shared binding, skipped when playing.
            if (slot[node] < 0) {
                slot[node] = static_cast<int>(b.nodes.size());
                b.nodes.push_back(BoundNode{});
                b.nodes.back().node = node;
            }
            BoundNode& bn = b.nodes[static_cast<size_t>(slot[node])];
            switch (ch.path) {
                case ModelAnimPath::Translation: bn.translation = &ch; break;
                case ModelAnimPath::Rotation: bn.rotation = &ch; break;
                case ModelAnimPath::Scale: bn.scale = &ch; break;
            }
        }
        for (BoundNode& bn : b.nodes) {
            bn.translationConstant = bn.translation && Constant(*bn.translation);
            bn.rotationConstant = bn.rotation && Constant(*bn.rotation);
            bn.scaleConstant = bn.scale && Constant(*bn.scale);
            bn.varies = (bn.translation && !bn.translationConstant) || (bn.rotation && !bn.rotationConstant) ||
                        (bn.scale && !bn.scaleConstant);
        }
        b.sharedKeys = SharedKeys(b.nodes);
        for (const AnimationClipEvent& ev : def.events) {
            double t = ev.time;
            if (t > b.length + kTimeSlack) {
                Log::Warning("{}: state '{}' fires '{}' at {}, after its clip '{}' ends ({}); it fires at the end",
                             DebugName(), def.name, ev.operation, FormatSeconds(t), def.clip, FormatSeconds(b.length));
                t = b.length;
            }
            b.eventTimes.push_back(t);
        }
    }
    model_ = model;
    states_ = Share(ctrl, *model, std::move(states));
    nodes_ = std::move(nodes);
    nodeTransforms_.clear();
    for (const NodeObject& n : nodes_) nodeTransforms_.push_back(n.transform);
    nodeScene_ = &modelObject.scene();
    nodesChecked_ = nodeScene_->objectsMarked();
    watchedState_ = -1;
    wholePose_ = true;
    return true;
}

std::shared_ptr<const std::vector<Animator::BoundState>> Animator::Share(const AnimationController& ctrl,
                                                                        const ModelAsset& model,
                                                                        std::vector<BoundState> made) {
    // Keyed by address: while an entry lives, an Animator holding it holds the controller and
    // the model too, so neither address can be taken by a new one.
    using Key = std::pair<const AnimationController*, const ModelAsset*>;
    static std::map<Key, std::weak_ptr<const std::vector<BoundState>>> shared;
    const Key key{&ctrl, &model};
    if (auto found = shared.find(key); found != shared.end()) {
        if (auto kept = found->second.lock()) return kept;
    }
    for (auto it = shared.begin(); it != shared.end();) it = it->second.expired() ? shared.erase(it) : std::next(it);
    auto fresh = std::make_shared<const std::vector<BoundState>>(std::move(made));
    shared[key] = fresh;
    return fresh;
}

void Animator::Play(int32_t stateId) {
    EnsureBound();
    if (!controller_) return;  // inert: the reason was logged once, at creation
    const int index = controller_->FindState(stateId);
    if (index < 0) {
        if (FirstReport("state id " + std::to_string(stateId))) {
            Log::Warning("{}: {} has no state with id {}; it keeps playing '{}'", DebugName(), controller_->file(),
                         stateId, currentStateName());
        }
        return;
    }
    EnterState(index);
}

void Animator::PlayState(const std::string& stateName) {
    EnsureBound();
    if (!controller_) return;
    const int index = controller_->FindStateNamed(stateName);
    if (index < 0) {
        if (FirstReport("state " + stateName)) {
            Log::Warning("{}: {} has no state '{}'; it keeps playing '{}'", DebugName(), controller_->file(),
                         stateName, currentStateName());
        }
        return;
    }
    EnterState(index);
}

void Animator::SetBool(const std::string& name, bool value) {
    EnsureBound();
    if (!controller_) return;
    const int index = controller_->FindBool(name);
    if (index < 0) {
        if (FirstReport("bool " + name)) {
            Log::Warning("{}: {} has no bool flag '{}'; add it under \"bools\"", DebugName(), controller_->file(), name);
        }
        return;
    }
    bools_[static_cast<size_t>(index)] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
    if (!controller_) return false;
    const int index = controller_->FindBool(name);
    return index >= 0 && bools_[static_cast<size_t>(index)] != 0;
}

void Animator::SetTrigger(const std::string& name) { WriteTrigger(name, 1); }

void Animator::ResetTrigger(const std::string& name) { WriteTrigger(name, 0); }

void Animator::WriteTrigger(const std::string& name, char value) {
    EnsureBound();
    if (!controller_) return;
    const int index = controller_->FindTrigger(name);
    if (index < 0) {
        if (FirstReport("trigger " + name)) {
            Log::Warning("{}: {} has no trigger '{}'; add it under \"triggers\"", DebugName(), controller_->file(), name);
        }
        return;
    }
    triggers_[static_cast<size_t>(index)] = value;
}

int32_t Animator::currentStateId() const {
    return current_ < 0 ? 0 : controller_->states()[static_cast<size_t>(current_)].id;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ < 0 ? none : controller_->states()[static_cast<size_t>(current_)].name;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0.f;
    const AnimationState& def = controller_->states()[static_cast<size_t>(current_)];
    const BoundState& b = State(current_);
    if (b.length <= 0.0) return (!def.loop && !fresh_) ? 1.f : 0.f;
    const double n = time_ / b.length;
    return static_cast<float>(def.loop ? n : std::min(n, 1.0));
}

void Animator::EnterState(int index) {
    current_ = index;
    time_ = 0.0;
    fresh_ = true;
    wholePose_ = true;  // the new clip may hold other constants than the last
    ++serial_;
}

void Animator::EvaluateTransitions() {
    for (const AnimationTransition& t : controller_->transitions()) {
        // "any" never re-enters its own target: a flag that stays true would restart it every frame.
        if (t.from == AnimationController::kAnyState ? t.to == current_ : t.from != current_) continue;
        if (t.trigger >= 0 && !triggers_[static_cast<size_t>(t.trigger)]) continue;
        bool hold = true;
        for (const AnimationCondition& c : t.conditions) {
            hold = hold && (bools_[static_cast<size_t>(c.parameter)] != 0) == c.equals;
        }
        if (!hold) continue;
        if (t.trigger >= 0) triggers_[static_cast<size_t>(t.trigger)] = 0;
        EnterState(t.to);
        return;
    }
}

void Animator::Advance(float gameStep) {
    if (current_ < 0 || !(gameStep > 0.f)) return;
    EvaluateTransitions();
    double remaining = gameStep;  // game seconds still to play this frame
    for (int hop = 0; hop <= kMaxStateHopsPerFrame; ++hop) {
        const int state = current_;
        const AnimationState& def = controller_->states()[static_cast<size_t>(state)];
        const BoundState& b = State(state);
        const bool fresh = fresh_;
        fresh_ = false;
        const double from = time_;
        const double unclamped = from + remaining * def.speed;
        double to = unclamped;
        const bool ended = !def.loop && unclamped + kTimeSlack >= b.length;
        if (ended) to = b.length;
        if (def.loop && b.length <= 0.0) to = 0.0;  // a zero-length loop has nowhere to go
        time_ = to;
        if (!FireEvents(state, from, to, fresh)) {
            // An event switched the state (or took the Animator out of play): the new state
            // starts from its time 0 next frame; show its first pose now.
            if (isShown()) SamplePose();
            return;
        }
        if (!ended || def.next < 0) break;
        // Carry the time past the end into the next state, so a chain keeps its authored timing.
        remaining = def.speed > 0.f ? std::max(0.0, (unclamped - b.length) / def.speed) : 0.0;
        EnterState(def.next);
    }
    SamplePose();
}

bool Animator::FireEvents(int state, double from, double to, bool includeFrom) {
    const AnimationState& def = controller_->states()[static_cast<size_t>(state)];
    const BoundState& b = State(state);
    if (def.events.empty()) return true;
    // An instant counts as reached at time T once it is <= T + slack; an event fires in the advance
    // that first reaches it. A state that just started has reached nothing yet, time 0 included.
    int64_t firstPass = 0;
    int64_t lastPass = 0;
    if (def.loop && b.length > 0.0) {
        firstPass = includeFrom ? 0 : static_cast<int64_t>(std::floor((from + kTimeSlack) / b.length));
        lastPass = static_cast<int64_t>(std::floor((to + kTimeSlack) / b.length));
        firstPass = std::max(firstPass, lastPass - kMaxLoopPassesPerFrame + 1);
        firstPass = std::max<int64_t>(firstPass, 0);
    }
    for (int64_t pass = firstPass; pass <= lastPass; ++pass) {
        for (size_t e = 0; e < def.events.size(); ++e) {
            const double at = b.eventTimes[e] + static_cast<double>(pass) * b.length;
            const bool reachedNow = at <= to + kTimeSlack;
            const bool reachedBefore = !includeFrom && at <= from + kTimeSlack;
            if (reachedNow && !reachedBefore && !FireEvent(state, e)) return false;
        }
    }
    return true;
}

bool Animator::FireEvent(int state, size_t event) {
    const AnimationClipEvent& ev = controller_->states()[static_cast<size_t>(state)].events[event];
    // Receivers are collected first: a call may add or remove components of the object.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject().components()) {
        if (!c->markedForDestroy() && c->type().FindOperation(ev.operation)) receivers.emplace_back(c.get());
    }
    if (receivers.empty()) {
        if (FirstReport("event " + ev.operation)) {
            Log::Warning("{}: clip event '{}' of state '{}' has no receiver: no component of '{}' has an operation "
                         "of that name",
                         DebugName(), ev.operation, controller_->states()[static_cast<size_t>(state)].name,
                         gameObject().Path());
        }
        return true;
    }
    const uint64_t serial = serial_;
    const std::string what = "animation event '" + ev.operation + "'";
    // Every receiver gets the event, even when an earlier one switched the state: it did happen.
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (!c || c->markedForDestroy()) continue;
        const Operation* op = c->type().FindOperation(ev.operation);
        Guarded(c, what.c_str(), [&] { op->call(*c, ev.arg); });
    }
    return serial_ == serial && isShown();
}

void Animator::SamplePose() {
    if (current_ < 0) return;
    const AnimationState& def = controller_->states()[static_cast<size_t>(current_)];
    const BoundState& b = State(current_);
    double t = time_;
    if (def.loop && b.length > 0.0) t = std::fmod(time_, b.length);
    const float at = static_cast<float>(t);
    CheckNodes();
    if (watchedState_ != current_) WatchConstantNodes();
    // A node of constants already holds its pose unless the state just started or something
    // else moved it since (its watch says so): only then is it written. The others are written
    // whole every frame.
    const bool whole = wholePose_;
    wholePose_ = false;
    struct Writing {
        bool& flag;
        explicit Writing(bool& f) : flag(f) { flag = true; }
        ~Writing() { flag = false; }
    } writing(writing_);
    const ModelAnimChannel* shared = b.sharedKeys;
    const ModelAnimKeys keys =
        shared ? FindAnimKeys(shared->times, AnimKeyCount(*shared), shared->interpolation, at) : ModelAnimKeys{};
    const auto vector = [&](const ModelAnimChannel& ch) { return shared ? SampleVector(ch, keys) : SampleVector(ch, at); };
    const auto rotation = [&](const ModelAnimChannel& ch) {
        return shared ? SampleRotation(ch, keys) : SampleRotation(ch, at);
    };
    for (const BoundNode& bn : b.nodes) {
        if (!whole && !bn.varies) continue;
        Transform* tr = nodeTransforms_[bn.node];
        if (!tr) continue;
        if (bn.translation) {
            tr->SetLocalPosition(bn.translationConstant ? bn.translation->vectors.front() : vector(*bn.translation));
        }
        if (bn.rotation) {
            tr->SetLocalRotation(bn.rotationConstant ? bn.rotation->rotations.front() : rotation(*bn.rotation));
        }
        if (bn.scale) tr->SetLocalScale(bn.scaleConstant ? bn.scale->vectors.front() : vector(*bn.scale));
    }
}

}  // namespace sq
