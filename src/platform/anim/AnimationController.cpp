#include "platform/anim/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationControllerError.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/ContentReader.h"
#include "platform/core/FieldJson.h"

namespace sq {
namespace {

using Json = nlohmann::json;

// An empty list becomes "none", so a message still reads "known: none".
std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

std::string At(const std::string& path, std::string_view key) { return ContentReader::Key(path, key); }
std::string At(const std::string& path, size_t i) { return ContentReader::Index(path, i); }

// Created on first use. Its shared pointers keep every loaded controller alive until ClearCache.
std::map<std::string, std::shared_ptr<const AnimationController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimationController>> cache;
    return cache;
}

}  // namespace

// One file, read section by section: flags and triggers first (transitions refer to them), then
// the states' names (a "next" may name a state listed later), their bodies, the default state
// and the transitions. Every failure names the file, the JSON path and what would fit there.
class AnimationController::Parser {
public:
    Parser(const std::string& file, AnimationController& out) : r_(file), c_(out) {}

    void Read(std::string_view text) {
        const Json doc = r_.Parse(text);
        r_.Object(doc, "", "a controller with \"states\"");
        r_.OnlyKeys(doc, "", {"defaultState", "bools", "triggers", "states", "transitions"}, "a key of a controller");
        if (doc.contains("bools")) Bools(doc["bools"]);
        if (doc.contains("triggers")) Triggers(doc["triggers"]);
        if (!doc.contains("states")) r_.Fail("states", "a list of states (every controller needs at least one)");
        const Json& states = r_.Array(doc["states"], "states", "the controller's states");
        if (states.empty()) r_.Fail("states", "at least one state");
        for (size_t i = 0; i < states.size(); ++i) StateName(states[i], At("states", i));
        for (size_t i = 0; i < states.size(); ++i) StateBody(states[i], At("states", i), c_.states_[i]);
        if (doc.contains("defaultState")) DefaultState(doc["defaultState"]);
        if (doc.contains("transitions")) Transitions(doc["transitions"]);
    }

private:
    void Bools(const Json& bools) {
        r_.Object(bools, "bools", "flag names with their starting values, e.g. {\"Fly\": false}");
        for (auto it = bools.begin(); it != bools.end(); ++it) {
            if (it.key().empty()) r_.Fail("bools", "flag names that are not empty");
            c_.bools_.push_back({it.key(), r_.Bool(it.value(), At("bools", it.key()), "the flag's starting value")});
        }
    }

    void Triggers(const Json& triggers) {
        r_.Array(triggers, "triggers", "trigger names, e.g. [\"Talk\"]");
        for (size_t i = 0; i < triggers.size(); ++i) {
            const std::string path = At("triggers", i);
            std::string name = r_.Name(triggers[i], path, "a trigger name");
            if (c_.FindTrigger(name) >= 0) r_.Fail(path, "a trigger name not listed before ('" + name + "' is)");
            if (c_.FindBool(name) >= 0) {
                r_.Fail(path, "a name that is not also a bool flag ('" + name + "' is one; rename one of them)");
            }
            c_.triggers_.push_back(std::move(name));
        }
    }

    void StateName(const Json& s, const std::string& path) {
        r_.Object(s, path, "a state with \"name\" and \"clip\"");
        r_.OnlyKeys(s, path, {"name", "clip", "loop", "speed", "next", "events"}, "a key of a state");
        const std::string where = At(path, "name");
        if (!s.contains("name")) r_.Fail(where, "the state's name");
        AnimationState state;
        state.name = r_.Name(s["name"], where, "the state's name");
        if (state.name == "any") r_.Fail(where, "a state name other than \"any\" (transitions use it for any state)");
        if (c_.FindStateNamed(state.name) >= 0) {
            r_.Fail(where, "a name no other state has ('" + state.name + "' is listed twice)");
        }
        state.id = Animator::StringToHash(state.name);
        const int clash = c_.FindState(state.id);
        if (clash >= 0) {
            r_.Fail(where, "a name whose id differs from state '" + c_.states_[static_cast<size_t>(clash)].name +
                               "' (both hash to " + std::to_string(state.id) + "; rename one)");
        }
        c_.states_.push_back(std::move(state));
    }

    void StateBody(const Json& s, const std::string& path, AnimationState& state) {
        if (!s.contains("clip")) r_.Fail(At(path, "clip"), "the name of the model's clip this state plays");
        state.clip = r_.Name(s["clip"], At(path, "clip"), "the name of the model's clip");
        if (s.contains("loop")) state.loop = r_.Bool(s["loop"], At(path, "loop"), "whether the clip loops");
        if (s.contains("speed")) {
            state.speed = r_.NonNegative(s["speed"], At(path, "speed"), "the playback rate, 1 = as authored");
        }
        if (s.contains("next")) {
            const std::string where = At(path, "next");
            if (state.loop) r_.Fail(where, "no \"next\" on a looping state (a looping clip never ends; set \"loop\": false)");
            const std::string next = r_.Name(s["next"], where, "the state played when this clip ends");
            state.next = c_.FindStateNamed(next);
            if (state.next < 0) r_.Fail(where, "the name of a state (there is no state '" + next + "')");
        }
        if (s.contains("events")) Events(s["events"], At(path, "events"), state);
    }

    void Events(const Json& events, const std::string& base, AnimationState& state) {
        r_.Array(events, base, "clip events");
        for (size_t e = 0; e < events.size(); ++e) {
            const std::string path = At(base, e);
            const Json& ev = events[e];
            r_.Object(ev, path, "an event with \"time\" and \"operation\"");
            r_.OnlyKeys(ev, path, {"time", "operation", "arg"}, "a key of a clip event");
            if (!ev.contains("time")) r_.Fail(At(path, "time"), "the event's time in clip seconds");
            if (!ev.contains("operation")) r_.Fail(At(path, "operation"), "the name of the operation to call");
            AnimationClipEvent event;
            event.time = r_.NonNegative(ev["time"], At(path, "time"), "the event's time in clip seconds");
            event.operation = r_.Name(ev["operation"], At(path, "operation"), "the name of the operation to call");
            if (ev.contains("arg")) event.arg = r_.Argument(ev["arg"], At(path, "arg"));
            state.events.push_back(std::move(event));
        }
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimationClipEvent& a, const AnimationClipEvent& b) { return a.time < b.time; });
    }

    void DefaultState(const Json& j) {
        const std::string name = r_.Name(j, "defaultState", "the name of the state played first");
        c_.defaultState_ = c_.FindStateNamed(name);
        if (c_.defaultState_ < 0) r_.Fail("defaultState", "the name of a state (there is no state '" + name + "')");
    }

    void Transitions(const Json& transitions) {
        r_.Array(transitions, "transitions", "the controller's transitions");
        for (size_t i = 0; i < transitions.size(); ++i) {
            const std::string path = At("transitions", i);
            const Json& t = transitions[i];
            r_.Object(t, path, "a transition with \"from\", \"to\" and a trigger or conditions");
            r_.OnlyKeys(t, path, {"from", "to", "trigger", "conditions"}, "a key of a transition");
            AnimationTransition tr;
            if (!t.contains("from")) r_.Fail(At(path, "from"), "the state it leaves, or \"any\"");
            const std::string from = r_.Name(t["from"], At(path, "from"), "the state it leaves, or \"any\"");
            if (from != "any") tr.from = StateNamed(from, At(path, "from"), "the name of a state or \"any\"");
            if (!t.contains("to")) r_.Fail(At(path, "to"), "the state it goes to");
            tr.to = StateNamed(r_.Name(t["to"], At(path, "to"), "the state it goes to"), At(path, "to"), "the name of a state");
            if (t.contains("trigger")) tr.trigger = Trigger(t["trigger"], At(path, "trigger"));
            if (t.contains("conditions")) Conditions(t["conditions"], At(path, "conditions"), tr);
            if (tr.trigger < 0 && tr.conditions.empty()) {
                r_.Fail(path, "a \"trigger\" or \"conditions\" (to follow a state when its clip ends, give that state a \"next\")");
            }
            c_.transitions_.push_back(std::move(tr));
        }
    }

    int StateNamed(const std::string& name, const std::string& path, const std::string& expected) const {
        const int index = c_.FindStateNamed(name);
        if (index < 0) r_.Fail(path, expected + " (there is no state '" + name + "')");
        return index;
    }

    int Trigger(const Json& j, const std::string& path) const {
        const std::string name = r_.Name(j, path, "a trigger name");
        const int index = c_.FindTrigger(name);
        if (index < 0) {
            r_.Fail(path, "a trigger listed under \"triggers\" (no trigger '" + name + "'; known: " + JoinNames(c_.triggers_) + ")");
        }
        return index;
    }

    void Conditions(const Json& conds, const std::string& base, AnimationTransition& tr) const {
        r_.Array(conds, base, "conditions such as {\"param\": \"Fly\", \"equals\": true}");
        for (size_t k = 0; k < conds.size(); ++k) {
            const std::string path = At(base, k);
            const Json& cj = conds[k];
            r_.Object(cj, path, "a condition with \"param\" and \"equals\"");
            r_.OnlyKeys(cj, path, {"param", "equals"}, "a key of a condition");
            if (!cj.contains("param")) r_.Fail(At(path, "param"), "the name of a bool flag");
            if (!cj.contains("equals")) r_.Fail(At(path, "equals"), "the value the flag must have (true or false)");
            AnimationCondition cond;
            const std::string name = r_.Name(cj["param"], At(path, "param"), "the name of a bool flag");
            cond.parameter = c_.FindBool(name);
            if (cond.parameter < 0) {
                std::vector<std::string> boolNames;
                for (const AnimationBool& b : c_.bools_) boolNames.push_back(b.name);
                r_.Fail(At(path, "param"), "a flag listed under \"bools\" (no flag '" + name + "'; known: " +
                                               JoinNames(boolNames) + ")");
            }
            cond.equals = r_.Bool(cj["equals"], At(path, "equals"), "the value the flag must have");
            tr.conditions.push_back(cond);
        }
    }

    const ContentReader r_;
    AnimationController& c_;
};

AnimationController AnimationController::Parse(std::string_view text, const std::string& file) {
    AnimationController c;
    c.file_ = file;
    Parser(file, c).Read(text);
    return c;
}

std::shared_ptr<const AnimationController> AnimationController::Load(const AssetRoot& root, const std::string& path) {
    std::string key;
    std::string text;
    try {
        // Keyed by the file itself: two asset roots may hold different files under one name.
        key = root.Resolve(path).string();
        // A hit skips reading, so a file edited meanwhile is not seen until ClearCache.
        auto it = Cache().find(key);
        if (it != Cache().end()) return it->second;
        text = root.ReadText(path);
    } catch (const AssetError& e) {
        // Rethrown as the one type Animator::Bind catches around Load.
        throw AnimationControllerError(path, "", std::string("a readable controller file (") + e.what() + ")");
    }
    // Outside the try block, as Parse already throws the right type. A throw here skips the store
    // below, so a corrected file can load on the next call. The path as first asked for becomes
    // file(), even for later callers that reach the same file by another path.
    auto loaded = std::make_shared<const AnimationController>(Parse(text, path));
    Cache()[key] = loaded;
    return loaded;
}

// Controllers still held through a shared pointer live on; only the cache lets go.
void AnimationController::ClearCache() { Cache().clear(); }

int AnimationController::FindState(int32_t id) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

// The match is exact, including case. During Parse it sees only the states added so far, which is
// what the duplicate check relies on.
int AnimationController::FindStateNamed(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The result also indexes the Animator's own flag values, which are filled in the same order.
int AnimationController::FindBool(std::string_view name) const {
    for (size_t i = 0; i < bools_.size(); ++i) {
        if (bools_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The result also indexes the Animator's pending triggers, sized from this list.
int AnimationController::FindTrigger(std::string_view name) const {
    for (size_t i = 0; i < triggers_.size(); ++i) {
        if (triggers_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace sq
