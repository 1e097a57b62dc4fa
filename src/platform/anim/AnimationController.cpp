#include "platform/anim/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationControllerError.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/FieldJson.h"

namespace sq {
namespace {

using Json = nlohmann::json;

std::string Key(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

// Reads one file; every failure names the file, the JSON path and what would fit there.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& expected) const {
        throw AnimationControllerError(file_, path, expected);
    }

    void RequireObject(const Json& j, const std::string& path, const std::string& what) const {
        if (!j.is_object()) Fail(path, "an object (" + what + ")");
    }

    // A typo in a key must not pass silently as "left at its default".
    void OnlyKeys(const Json& j, const std::string& path, std::initializer_list<const char*> known,
                  const std::string& what) const {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool found = false;
            std::string list;
            for (const char* k : known) {
                found = found || it.key() == k;
                list += (list.empty() ? "" : ", ") + std::string(k);
            }
            if (!found) Fail(Key(path, it.key()), "a key of " + what + " (known: " + list + ")");
        }
    }

    std::string Name(const Json& j, const std::string& path, const std::string& what) const {
        if (!j.is_string() || j.get<std::string>().empty()) Fail(path, "a non-empty string (" + what + ")");
        return j.get<std::string>();
    }

    float Number(const Json& j, const std::string& path, const std::string& what) const {
        if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0.0) {
            Fail(path, "a number of 0 or more (" + what + ")");
        }
        return j.get<float>();
    }

    bool Bool(const Json& j, const std::string& path, const std::string& what) const {
        if (!j.is_boolean()) Fail(path, "true or false (" + what + ")");
        return j.get<bool>();
    }

    const Json& Array(const Json& j, const std::string& path, const std::string& what) const {
        if (!j.is_array()) Fail(path, "an array (" + what + ")");
        return j;
    }

private:
    const std::string& file_;
};

OpArg ReadArg(const Reader& r, const Json& j, const std::string& path) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer() || j.is_number_unsigned()) {
        if (!detail::IsInt32(j)) r.Fail(path, "a whole number that fits 32 bits");
        return static_cast<int32_t>(j.get<int64_t>());
    }
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    r.Fail(path, "the event's argument: true or false, a number or a string (or leave \"arg\" out)");
}

std::map<std::string, std::shared_ptr<const AnimationController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimationController>> cache;
    return cache;
}

}  // namespace

AnimationController AnimationController::Parse(std::string_view text, const std::string& file) {
    const Reader r(file);
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
        r.Fail("", std::string("valid JSON (") + e.what() + ")");
    }
    r.RequireObject(doc, "", "a controller with \"states\"");
    r.OnlyKeys(doc, "", {"defaultState", "bools", "triggers", "states", "transitions"}, "a controller");

    AnimationController c;
    c.file_ = file;

    // Flags and triggers first: transitions refer to them.
    if (doc.contains("bools")) {
        const Json& bools = doc["bools"];
        r.RequireObject(bools, "bools", "flag names with their starting values, e.g. {\"Fly\": false}");
        for (auto it = bools.begin(); it != bools.end(); ++it) {
            if (it.key().empty()) r.Fail("bools", "flag names that are not empty");
            c.bools_.push_back({it.key(), r.Bool(it.value(), Key("bools", it.key()), "the flag's starting value")});
        }
    }
    if (doc.contains("triggers")) {
        const Json& triggers = r.Array(doc["triggers"], "triggers", "trigger names, e.g. [\"Talk\"]");
        for (size_t i = 0; i < triggers.size(); ++i) {
            const std::string path = Index("triggers", i);
            std::string name = r.Name(triggers[i], path, "a trigger name");
            if (c.FindTrigger(name) >= 0) r.Fail(path, "a trigger name not listed before ('" + name + "' is)");
            if (c.FindBool(name) >= 0) {
                r.Fail(path, "a name that is not also a bool flag ('" + name + "' is one; rename one of them)");
            }
            c.triggers_.push_back(std::move(name));
        }
    }

    if (!doc.contains("states")) r.Fail("states", "a list of states (every controller needs at least one)");
    const Json& states = r.Array(doc["states"], "states", "the controller's states");
    if (states.empty()) r.Fail("states", "at least one state");
    // Names first, so "next" may name a state listed later.
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string path = Index("states", i);
        const Json& s = states[i];
        r.RequireObject(s, path, "a state with \"name\" and \"clip\"");
        r.OnlyKeys(s, path, {"name", "clip", "loop", "speed", "next", "events"}, "a state");
        if (!s.contains("name")) r.Fail(Key(path, "name"), "the state's name");
        AnimationState state;
        state.name = r.Name(s["name"], Key(path, "name"), "the state's name");
        if (state.name == "any") r.Fail(Key(path, "name"), "a state name other than \"any\" (transitions use it for any state)");
        if (c.FindStateNamed(state.name) >= 0) {
            r.Fail(Key(path, "name"), "a name no other state has ('" + state.name + "' is listed twice)");
        }
        state.id = Animator::StringToHash(state.name);
        const int clash = c.FindState(state.id);
        if (clash >= 0) {
            r.Fail(Key(path, "name"), "a name whose id differs from state '" + c.states_[static_cast<size_t>(clash)].name +
                                          "' (both hash to " + std::to_string(state.id) + "; rename one)");
        }
        c.states_.push_back(std::move(state));
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string path = Index("states", i);
        const Json& s = states[i];
        AnimationState& state = c.states_[i];
        if (!s.contains("clip")) r.Fail(Key(path, "clip"), "the name of the model's clip this state plays");
        state.clip = r.Name(s["clip"], Key(path, "clip"), "the name of the model's clip");
        if (s.contains("loop")) state.loop = r.Bool(s["loop"], Key(path, "loop"), "whether the clip loops");
        if (s.contains("speed")) state.speed = r.Number(s["speed"], Key(path, "speed"), "the playback rate, 1 = as authored");
        if (s.contains("next")) {
            const std::string where = Key(path, "next");
            if (state.loop) r.Fail(where, "no \"next\" on a looping state (a looping clip never ends; set \"loop\": false)");
            const std::string next = r.Name(s["next"], where, "the state played when this clip ends");
            state.next = c.FindStateNamed(next);
            if (state.next < 0) r.Fail(where, "the name of a state (there is no state '" + next + "')");
        }
        if (s.contains("events")) {
            const std::string base = Key(path, "events");
            const Json& events = r.Array(s["events"], base, "clip events");
            for (size_t e = 0; e < events.size(); ++e) {
                const std::string ep = Index(base, e);
                const Json& ev = events[e];
                r.RequireObject(ev, ep, "an event with \"time\" and \"operation\"");
                r.OnlyKeys(ev, ep, {"time", "operation", "arg"}, "a clip event");
                if (!ev.contains("time")) r.Fail(Key(ep, "time"), "the event's time in clip seconds");
                if (!ev.contains("operation")) r.Fail(Key(ep, "operation"), "the name of the operation to call");
                AnimationClipEvent event;
                event.time = r.Number(ev["time"], Key(ep, "time"), "the event's time in clip seconds");
                event.operation = r.Name(ev["operation"], Key(ep, "operation"), "the name of the operation to call");
                if (ev.contains("arg")) event.arg = ReadArg(r, ev["arg"], Key(ep, "arg"));
                state.events.push_back(std::move(event));
            }
            std::stable_sort(state.events.begin(), state.events.end(),
                             [](const AnimationClipEvent& a, const AnimationClipEvent& b) { return a.time < b.time; });
        }
    }

    if (doc.contains("defaultState")) {
        const std::string name = r.Name(doc["defaultState"], "defaultState", "the name of the state played first");
        c.defaultState_ = c.FindStateNamed(name);
        if (c.defaultState_ < 0) r.Fail("defaultState", "the name of a state (there is no state '" + name + "')");
    }

    if (doc.contains("transitions")) {
        const Json& transitions = r.Array(doc["transitions"], "transitions", "the controller's transitions");
        std::vector<std::string> boolNames;
        for (const AnimationBool& b : c.bools_) boolNames.push_back(b.name);
        for (size_t i = 0; i < transitions.size(); ++i) {
            const std::string path = Index("transitions", i);
            const Json& t = transitions[i];
            r.RequireObject(t, path, "a transition with \"from\", \"to\" and a trigger or conditions");
            r.OnlyKeys(t, path, {"from", "to", "trigger", "conditions"}, "a transition");
            AnimationTransition tr;
            if (!t.contains("from")) r.Fail(Key(path, "from"), "the state it leaves, or \"any\"");
            const std::string from = r.Name(t["from"], Key(path, "from"), "the state it leaves, or \"any\"");
            if (from != "any") {
                tr.from = c.FindStateNamed(from);
                if (tr.from < 0) r.Fail(Key(path, "from"), "the name of a state or \"any\" (there is no state '" + from + "')");
            }
            if (!t.contains("to")) r.Fail(Key(path, "to"), "the state it goes to");
            const std::string to = r.Name(t["to"], Key(path, "to"), "the state it goes to");
            tr.to = c.FindStateNamed(to);
            if (tr.to < 0) r.Fail(Key(path, "to"), "the name of a state (there is no state '" + to + "')");
            if (t.contains("trigger")) {
                const std::string name = r.Name(t["trigger"], Key(path, "trigger"), "a trigger name");
                tr.trigger = c.FindTrigger(name);
                if (tr.trigger < 0) {
                    r.Fail(Key(path, "trigger"), "a trigger listed under \"triggers\" (no trigger '" + name +
                                                     "'; known: " + JoinNames(c.triggers_) + ")");
                }
            }
            if (t.contains("conditions")) {
                const std::string base = Key(path, "conditions");
                const Json& conds = r.Array(t["conditions"], base, "conditions such as {\"param\": \"Fly\", \"equals\": true}");
                for (size_t k = 0; k < conds.size(); ++k) {
                    const std::string cp = Index(base, k);
                    const Json& cj = conds[k];
                    r.RequireObject(cj, cp, "a condition with \"param\" and \"equals\"");
                    r.OnlyKeys(cj, cp, {"param", "equals"}, "a condition");
                    if (!cj.contains("param")) r.Fail(Key(cp, "param"), "the name of a bool flag");
                    if (!cj.contains("equals")) r.Fail(Key(cp, "equals"), "the value the flag must have (true or false)");
                    AnimationCondition cond;
                    const std::string name = r.Name(cj["param"], Key(cp, "param"), "the name of a bool flag");
                    cond.parameter = c.FindBool(name);
                    if (cond.parameter < 0) {
                        r.Fail(Key(cp, "param"), "a flag listed under \"bools\" (no flag '" + name + "'; known: " +
                                                     JoinNames(boolNames) + ")");
                    }
                    cond.equals = r.Bool(cj["equals"], Key(cp, "equals"), "the value the flag must have");
                    tr.conditions.push_back(cond);
                }
            }
            if (tr.trigger < 0 && tr.conditions.empty()) {
                r.Fail(path, "a \"trigger\" or \"conditions\" (to follow a state when its clip ends, give that state a \"next\")");
            }
            c.transitions_.push_back(std::move(tr));
        }
    }
    return c;
}

std::shared_ptr<const AnimationController> AnimationController::Load(const AssetRoot& root, const std::string& path) {
    std::string key;
    std::string text;
    try {
        // Keyed by the file itself: two asset roots may hold different files under one name.
        key = root.Resolve(path).string();
        auto it = Cache().find(key);
        if (it != Cache().end()) return it->second;
        text = root.ReadText(path);
    } catch (const AssetError& e) {
        throw AnimationControllerError(path, "", std::string("a readable controller file (") + e.what() + ")");
    }
    auto loaded = std::make_shared<const AnimationController>(Parse(text, path));
    Cache()[key] = loaded;
    return loaded;
}

void AnimationController::ClearCache() { Cache().clear(); }

int AnimationController::FindState(int32_t id) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

int AnimationController::FindStateNamed(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimationController::FindBool(std::string_view name) const {
    for (size_t i = 0; i < bools_.size(); ++i) {
        if (bools_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimationController::FindTrigger(std::string_view name) const {
    for (size_t i = 0; i < triggers_.size(); ++i) {
        if (triggers_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace sq
