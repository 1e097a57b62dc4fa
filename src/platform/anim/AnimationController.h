#pragma once
// An animation controller file: the states a model can be in (each plays one clip of the model),
// bool flags and triggers, the transitions between states, and the clip events (an operation
// name at a time in a clip). Loaded once per file and shared by every Animator that uses it.
//
//   { "defaultState": "Idle",
//     "bools": { "Fly": false },
//     "triggers": [ "Talk" ],
//     "states": [
//       { "name": "Idle", "clip": "Idle", "loop": true },
//       { "name": "Talk", "clip": "Wave", "speed": 1.5, "next": "Idle",
//         "events": [ { "time": 0.25, "operation": "PlayHello", "arg": 2 } ] },
//       { "name": "Fly", "clip": "Flap", "loop": true } ],
//     "transitions": [
//       { "from": "any", "to": "Talk", "trigger": "Talk" },
//       { "from": "Idle", "to": "Fly", "conditions": [ { "param": "Fly", "equals": true } ] },
//       { "from": "Fly", "to": "Idle", "conditions": [ { "param": "Fly", "equals": false } ] } ] }
//
// A state: "name" (unique; "any" is reserved), "clip" (a clip of the model), "loop" (default
// false), "speed" (playback rate, 0 or more, default 1), "next" (the state played when a
// non-looping clip ends; without it the last pose is held), "events" (times in clip seconds,
// before the speed is applied). The default state is the first one unless "defaultState" names
// another. A transition needs a trigger, conditions, or both; "from" is a state or "any" (any
// state but its own target).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace sq {

class AssetRoot;

/// One clip event: at `time` (clip seconds) the operation is called with `arg`.
struct AnimationClipEvent {
    float time = 0.f;
    std::string operation;
    OpArg arg;
};

/// One state of a controller.
struct AnimationState {
    std::string name;
    int32_t id = 0;          ///< Animator::StringToHash(name)
    std::string clip;        ///< name of the model's clip
    bool loop = false;
    float speed = 1.f;       ///< playback rate
    int next = -1;           ///< index of the state played when a non-looping clip ends, or -1
    std::vector<AnimationClipEvent> events;  ///< sorted by time (file order among equal times)
};

/// A bool flag with its starting value.
struct AnimationBool {
    std::string name;
    bool defaultValue = false;
};

/// "The flag `parameter` equals `equals`".
struct AnimationCondition {
    int parameter = -1;  ///< index into bools()
    bool equals = true;
};

/// A switch from one state (or any) to another when its trigger is set and its conditions hold.
struct AnimationTransition {
    int from = -1;       ///< index of the source state, or AnimationController::kAnyState
    int to = -1;         ///< index of the target state
    int trigger = -1;    ///< index into triggers(), or -1 for none
    std::vector<AnimationCondition> conditions;
};

/// A loaded controller file (immutable once loaded).
class AnimationController {
public:
    /// `from` value of a transition that leaves any state.
    static constexpr int kAnyState = -1;

    /// Parses controller JSON; `file` names it in errors. Throws AnimationControllerError (the
    /// content error every content reader throws).
    static AnimationController Parse(std::string_view text, const std::string& file);
    /// The controller at an asset path, loaded once per file and then shared. Throws
    /// AnimationControllerError (a missing file included); failures are not cached.
    static std::shared_ptr<const AnimationController> Load(const AssetRoot& root, const std::string& path);
    /// Forgets every loaded controller (the next Load reads the file again).
    static void ClearCache();

    /// The file name it was parsed from.
    const std::string& file() const { return file_; }
    const std::vector<AnimationState>& states() const { return states_; }
    const std::vector<AnimationBool>& bools() const { return bools_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    /// In file order, which is the order they are tried in.
    const std::vector<AnimationTransition>& transitions() const { return transitions_; }
    /// Index of the state played first.
    int defaultState() const { return defaultState_; }

    /// Index of the state with this id, or -1.
    int FindState(int32_t id) const;
    /// Index of the state with this name, or -1.
    int FindStateNamed(std::string_view name) const;
    /// Index of the bool flag, or -1.
    int FindBool(std::string_view name) const;
    /// Index of the trigger, or -1.
    int FindTrigger(std::string_view name) const;

private:
    class Parser;  // reads a file section by section

    std::string file_;
    std::vector<AnimationState> states_;
    std::vector<AnimationBool> bools_;
    std::vector<std::string> triggers_;
    std::vector<AnimationTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace sq
