#pragma once
// Plays a model's animation controller (see AnimationController.h for the file).
//
// On its creation step the Animator loads `controller` through the AssetRoot given to
// AnimationSystem::SetAssetRoot, finds its model (a ModelInstance on its own object, else on the
// nearest descendant, breadth first) and binds every clip channel to the model's node object of
// that name under the model's object. It then plays the default state. Each frame's animation
// phase advances the current state by the game step times the state's speed, tries the
// transitions (first match in file order; one per frame), fires the clip events passed and
// writes the clip's pose into the node objects' local transforms. At time scale 0 nothing moves.
// A node whose channels each hold one value over the whole clip is written when the state starts
// and again only after something else has moved it: it keeps its pose without being touched.
//
// A clip event calls the operation of that name on every component of the Animator's own object
// that registered one (disabled ones too), each call guarded. An event fires once per pass over
// its time: a looping clip fires it again on every loop, an event at time 0 when the state
// starts (in the first animation phase after it started).
//
// A missing or broken controller file, a missing model or a clip the model lacks logs an error
// and leaves the Animator inert: it plays nothing and ignores calls. The scene still loads.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TransformWatcher.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class AnimationController;
class AnimationSystem;
class AssetRoot;
struct ModelAnimChannel;
struct ModelAnimation;
struct ModelAsset;

class Animator : public Component, private TransformWatcher {
public:
    static constexpr const char* kTypeName = "Animator";
    Animator() = default;
    ~Animator() override;
    /// Field "controller"; operations "Play" (a state name), "SetTrigger", "ResetTrigger".
    static void Describe(TypeBuilder<Animator>& t);

    /// The id of a state name: 32-bit FNV-1a over its UTF-8 bytes (offset basis 2166136261,
    /// prime 16777619: for each byte, xor it in, then multiply modulo 2^32), read as a signed
    /// two's-complement int. Fixed for good: ids may be stored in scenes and dumps.
    static constexpr int32_t StringToHash(std::string_view name) {
        constexpr uint32_t kOffsetBasis = 2166136261u;
        constexpr uint32_t kPrime = 16777619u;
        uint32_t h = kOffsetBasis;
        for (char ch : name) {
            h ^= static_cast<uint32_t>(static_cast<unsigned char>(ch));
            h *= kPrime;
        }
        return static_cast<int32_t>(h);
    }

    /// Asset path of the controller file, e.g. "anim/player.anim.json".
    std::string controller;

    /// Switches to the state with this id at once (no cross-fade), its clip from time 0. An
    /// unknown id logs a warning (once per id) and keeps the current state.
    void Play(int32_t stateId);
    /// Play by state name (registered as the operation "Play").
    void PlayState(const std::string& stateName);
    /// Sets a bool flag; an unknown name logs a warning once.
    void SetBool(const std::string& name, bool value);
    /// A bool flag's value (false for an unknown name or an inert Animator).
    bool GetBool(const std::string& name) const;
    /// Sets a trigger; it stays set until a transition consumes it or it is reset.
    void SetTrigger(const std::string& name);
    /// Clears a trigger that no transition has consumed yet.
    void ResetTrigger(const std::string& name);

    /// Id of the current state (0 when inert).
    int32_t currentStateId() const;
    /// Name of the current state (empty when inert).
    const std::string& currentStateName() const;
    /// Time in the current state over its clip's length: the whole part counts finished loops;
    /// a non-looping clip stops at 1.
    float normalizedTime() const;
    /// Has a controller and a model, and plays.
    bool ready() const { return current_ >= 0; }
    /// The loaded controller, or null when inert.
    const AnimationController* controllerData() const { return controller_.get(); }

    /// Advances by `gameStep` seconds (the animation phase calls this once a frame).
    void Advance(float gameStep);

    /// Takes its place in the scene's animation order and loads the controller and model.
    void OnCreate() override;
    /// Joins the animation phase.
    void OnShown() override;
    /// Leaves the animation phase.
    void OnHidden() override;

private:
    friend class AnimationSystem;

    // Sets or clears a trigger by name (warns once about a name the controller lacks).
    void WriteTrigger(const std::string& name, char value);
    // The channels of one node in a state's clip (the last one wins where a file repeats a
    // property). A node whose channels all hold one value over the clip is written when the
    // state starts and again only after something else moved it; the others every frame.
    struct BoundNode {
        size_t node = 0;  // index into nodes_
        const ModelAnimChannel* translation = nullptr;
        const ModelAnimChannel* rotation = nullptr;
        const ModelAnimChannel* scale = nullptr;
        // Per channel: every key holds one value, written as it stands without a key search.
        bool translationConstant = false;
        bool rotationConstant = false;
        bool scaleConstant = false;
        bool varies = false;
    };
    struct BoundState {
        const ModelAnimation* clip = nullptr;
        double length = 0.0;             // clip seconds
        std::vector<double> eventTimes;  // per event, clamped into the clip
        std::vector<BoundNode> nodes;
        // Set when every channel that varies has the same key times (as clips sampled at one
        // rate do): the pose then finds its keys once, among this channel's, for all of them.
        const ModelAnimChannel* sharedKeys = nullptr;
    };
    // A model node's object. The plain pointer is checked against the reference again only when
    // the scene has marked objects for destroy since the last check. The transforms of the
    // current state's constant nodes are watched, to hear when something else moves them.
    struct NodeObject {
        Ref<SceneObject> object;
        Transform* transform = nullptr;  // null: not found, gone or going
        bool watched = false;
    };

    // Warm-up for the animation phase, which goes through Animators scattered over the heap and
    // would otherwise wait on memory for the nodes of each in turn: the phase asks the ones a few
    // places ahead for the members that point to their short buffers, then those buffers, then the
    // transforms their next pose writes.
    void PrefetchMembers() const;
    void PrefetchBuffers() const;
    void PrefetchNodes() const;

    void OnTransformChanged() override;
    void OnTransformGone(const Transform& gone) override;
    // Drops the nodes destroyed or marked for destroy since the last check.
    void CheckNodes();
    // Watches the constant nodes of the current state, and only those.
    void WatchConstantNodes();
    void UnwatchNodes();
    // The copy of `made` that Animators of this controller and model share.
    static std::shared_ptr<const std::vector<BoundState>> Share(const AnimationController& ctrl,
                                                                const ModelAsset& model,
                                                                std::vector<BoundState> made);
    const BoundState& State(int index) const { return (*states_)[static_cast<size_t>(index)]; }
    static const ModelAnimChannel* SharedKeys(const std::vector<BoundNode>& nodes);
    void EnsureBound();
    void Bind();
    bool BindModel(const AssetRoot& root, const AnimationController& ctrl);
    void EnterState(int index);
    void EvaluateTransitions();
    bool FireEvents(int state, double from, double to, bool includeFrom);
    bool FireEvent(int state, size_t event);
    void SamplePose();

    std::shared_ptr<const AnimationController> controller_;
    std::shared_ptr<const ModelAsset> model_;
    std::vector<NodeObject> nodes_;        // by model node index
    // The same nodes' transforms (null where nodes_ has none), apart so that a pose reads one
    // short array rather than a line of nodes_ per node.
    std::vector<Transform*> nodeTransforms_;
    // By controller state index. Alike for every Animator of the same controller and model, so
    // they share one copy (see Share), which stays in the cache while a flock plays.
    std::shared_ptr<const std::vector<BoundState>> states_;
    std::vector<char> bools_;
    std::vector<char> triggers_;
    int current_ = -1;
    double time_ = 0.0;       // clip seconds played in the current state (loops counted)
    bool fresh_ = false;      // the state has not advanced yet: events at its time 0 are due
    uint64_t serial_ = 0;     // bumped by every state change, to notice one made inside an event
    bool bindTried_ = false;
    bool wholePose_ = true;   // the next pose writes constant channels too
    bool writing_ = false;    // SamplePose is moving the nodes: not someone else's change
    int watchedState_ = -1;   // the state whose constant nodes are watched
    const Scene* nodeScene_ = nullptr;  // the scene of the nodes
    uint64_t nodesChecked_ = 0;         // its objectsMarked() at the last check
    AnimationSystem* system_ = nullptr;  // the phase it joined (set by its creation step)
    uint64_t order_ = 0;      // place in the phase's creation order (0: none yet)
};

}  // namespace sq
