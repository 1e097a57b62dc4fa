#include "platform/app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include <spdlog/fmt/fmt.h>

#include "platform/assets/ContentReader.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Fields.h"
#include "platform/core/GameTime.h"

namespace sq {
namespace {

using Json = nlohmann::json;

// Waits count as passed when this close (seconds): sums of fixed steps are inexact.
constexpr double kTimeEpsilon = 1e-6;

// Largest coordinate a place step may give (as in scene files): physics stays finite.
constexpr float kMaxPlaceValue = 1e6f;

// A plain file name for the output folder: no folders, no "." or "..", no NUL (which would cut the
// name short on its way to the file system).
bool PlainFileName(const std::string& file) {
    return file.find_first_of(std::string("/\\\0", 3)) == std::string::npos && file != "." && file != "..";
}

// What each kind of step is keyed by, and the keys it takes besides its timing ("at" or "frame").
struct StepKeys {
    const char* key;
    std::initializer_list<std::string_view> allowed;
};
const StepKeys kStepKinds[] = {
    {"touch", {"at", "frame", "touch", "x", "y"}},
    {"click", {"at", "frame", "click"}},
    {"slider", {"at", "frame", "slider", "value"}},
    {"timeScale", {"at", "frame", "timeScale"}},
    {"call", {"at", "frame", "call"}},
    {"place", {"at", "frame", "place"}},
    {"screenshot", {"at", "frame", "screenshot"}},
    {"dump", {"at", "frame", "dump"}},
};
constexpr const char* kOneKind = "exactly one of touch, click, slider, timeScale, call, place, screenshot, dump";

}  // namespace

// One script, read step by step; every failure names the file, the JSON path and what fits.
class InputScript::Parser {
public:
    Parser(const std::string& name, InputScript& out) : r_(name), s_(out) {}

    void Read(const std::string& text) {
        const Json doc = r_.Parse(text);
        r_.Object(doc, "", "with \"steps\"");
        r_.OnlyKeys(doc, "", {"steps", "end", "endFrame"}, "a top-level key");
        if (doc.contains("end")) s_.end_ = Seconds(doc["end"], "end", "a time in seconds >= 0");
        if (doc.contains("endFrame")) s_.endFrame_ = r_.Count(doc["endFrame"], "endFrame", "a frame number");
        if (!doc.contains("steps")) return;
        const Json& steps = doc["steps"];
        if (!steps.is_array()) r_.Fail("steps", "an array of steps");
        for (size_t i = 0; i < steps.size(); ++i) s_.steps_.push_back(Step(steps[i], ContentReader::Index("steps", i)));
    }

private:
    ScriptStep Step(const Json& j, const std::string& where) const {
        r_.Object(j, where);
        ScriptStep st;
        Timing(j, where, st);
        const StepKeys* kind = Kind(j, where);
        const std::string key = kind->key;
        r_.OnlyKeys(j, where, kind->allowed, "a key of a " + key + " step");
        const Json& value = j[key];
        const std::string path = ContentReader::Key(where, key);
        if (key == "touch") Touch(j, where, st);
        if (key == "click") Target(value, path, ScriptStep::Kind::Click, st);
        if (key == "slider") {
            Target(value, path, ScriptStep::Kind::Slider, st);
            st.value = Number(j, "value", where);
        }
        if (key == "timeScale") TimeScale(value, path, st);
        if (key == "call") Call(value, path, st);
        if (key == "place") Place(value, path, st);
        if (key == "screenshot") Output(value, path, ScriptStep::Kind::Screenshot, st);
        if (key == "dump") Output(value, path, ScriptStep::Kind::Dump, st);
        return st;
    }

    void Timing(const Json& j, const std::string& where, ScriptStep& st) const {
        if (j.contains("at")) st.at = Seconds(j["at"], ContentReader::Key(where, "at"), "seconds >= 0");
        if (j.contains("frame")) st.frame = r_.Count(j["frame"], ContentReader::Key(where, "frame"), "a frame number");
        if (!st.at && !st.frame) r_.Fail(where, "\"at\" (seconds) or \"frame\"");
    }

    // The one kind key of a step; a key that no kind takes is told first (a typo, such as "clik").
    const StepKeys* Kind(const Json& j, const std::string& where) const {
        std::vector<std::string> known;
        for (const StepKeys& k : kStepKinds) {
            for (std::string_view a : k.allowed) {
                if (std::find(known.begin(), known.end(), a) == known.end()) known.emplace_back(a);
            }
        }
        r_.OnlyKeys(j, where, known, "a step key");
        const StepKeys* found = nullptr;
        int kinds = 0;
        for (const StepKeys& k : kStepKinds) {
            if (!j.contains(k.key)) continue;
            ++kinds;
            found = &k;
        }
        if (kinds != 1) r_.Fail(where, kOneKind);
        return found;
    }

    void Touch(const Json& j, const std::string& where, ScriptStep& st) const {
        const std::string t = Text(j, "touch", where);
        if (t == "down") st.kind = ScriptStep::Kind::TouchDown;
        else if (t == "move") st.kind = ScriptStep::Kind::TouchMove;
        else if (t == "up") st.kind = ScriptStep::Kind::TouchUp;
        else r_.Fail(ContentReader::Key(where, "touch"), "\"down\", \"move\" or \"up\"");
        st.position = Vec2(Number(j, "x", where), Number(j, "y", where));
    }

    void Target(const Json& j, const std::string& path, ScriptStep::Kind kind, ScriptStep& st) const {
        st.kind = kind;
        st.object = r_.Name(j, path);
    }

    void TimeScale(const Json& j, const std::string& path, ScriptStep& st) const {
        st.kind = ScriptStep::Kind::TimeScale;
        st.value = r_.Float(j, path);
        if (!(st.value >= 0.f && st.value <= GameTime::kMaxTimeScale)) {
            r_.Fail(path, "a time scale >= 0 and at most " + fmt::format("{}", GameTime::kMaxTimeScale));
        }
    }

    void Call(const Json& c, const std::string& path, ScriptStep& st) const {
        st.kind = ScriptStep::Kind::Call;
        r_.Object(c, path, "{object, operation, [component], [arg]}");
        r_.OnlyKeys(c, path, {"object", "component", "operation", "arg"}, "a key of a call");
        st.object = Text(c, "object", path);
        st.operation = Text(c, "operation", path);
        if (c.contains("component")) st.component = Text(c, "component", path);
        if (c.contains("arg")) {
            // Checked before it is copied: a deeply nested value would be copied recursively.
            (void)r_.Argument(c["arg"], ContentReader::Key(path, "arg"));
            st.arg = c["arg"];
        }
    }

    void Place(const Json& c, const std::string& path, ScriptStep& st) const {
        st.kind = ScriptStep::Kind::Place;
        r_.Object(c, path, "{object, position: [x, y, z], yaw}");
        r_.OnlyKeys(c, path, {"object", "position", "yaw"}, "a key of a place step");
        st.object = Text(c, "object", path);
        const Json* p = c.contains("position") ? &c["position"] : nullptr;
        auto inRange = [](const Json& v) {
            return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= kMaxPlaceValue;
        };
        if (!p || !p->is_array() || p->size() != 3 || !inRange((*p)[0]) || !inRange((*p)[1]) || !inRange((*p)[2])) {
            r_.Fail(ContentReader::Key(path, "position"), "[x, y, z] in metres, each from -1e6 to 1e6");
        }
        st.place = Vec3((*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>());
        st.value = Number(c, "yaw", path);
    }

    // Output names are plain file names written into the run's output folder.
    void Output(const Json& j, const std::string& path, ScriptStep::Kind kind, ScriptStep& st) const {
        st.kind = kind;
        st.file = r_.Name(j, path);
        if (!PlainFileName(st.file)) r_.Fail(path, "a plain file name (no folders); files go to --out");
    }

    double Seconds(const Json& j, const std::string& path, const char* expected) const {
        if (!j.is_number() || !(j.get<double>() >= 0)) r_.Fail(path, expected);
        return j.get<double>();
    }

    // A number under `key` of `j`, which must be there.
    float Number(const Json& j, const char* key, const std::string& where) const {
        const std::string path = ContentReader::Key(where, key);
        if (!j.contains(key)) r_.Fail(path, "a number (finite, within a float's range)");
        return r_.Float(j[key], path);
    }

    // A non-empty string under `key` of `j`, which must be there.
    std::string Text(const Json& j, const char* key, const std::string& where) const {
        const std::string path = ContentReader::Key(where, key);
        if (!j.contains(key)) r_.Fail(path, "a non-empty string");
        return r_.Name(j[key], path);
    }

    const ContentReader r_;
    InputScript& s_;
};

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path, "", "a script file that can be opened");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
    InputScript s;
    Parser(name, s).Read(text);
    return s;
}

std::vector<const ScriptStep*> InputScript::TakeDue(double realtime, long long frame) {
    std::vector<const ScriptStep*> due;
    for (; next_ < steps_.size(); ++next_) {
        const ScriptStep& s = steps_[next_];
        const bool ready = s.at ? realtime + kTimeEpsilon >= *s.at : frame >= *s.frame;
        if (!ready) break;  // file order: later steps wait for earlier ones
        due.push_back(&s);
    }
    return due;
}

bool InputScript::finished(double realtime, long long frame) const {
    // A step due by the end still gets its turn, however long the last frame was (a window's
    // frames are not of a fixed length).
    // (Steps run in file order, so only the first one not yet run can be next.)
    auto pendingBy = [&](double t, long long f) {
        if (next_ >= steps_.size()) return false;
        const ScriptStep& s = steps_[next_];
        return (s.at && *s.at <= t + kTimeEpsilon) || (s.frame && *s.frame <= f);
    };
    if (end_ && realtime + kTimeEpsilon >= *end_) return !pendingBy(*end_, frame);
    if (endFrame_ && frame >= *endFrame_) return !pendingBy(realtime, *endFrame_);
    if (!end_ && !endFrame_) return next_ >= steps_.size();
    return false;
}

}  // namespace sq
