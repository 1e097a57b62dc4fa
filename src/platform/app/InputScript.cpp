#include "platform/app/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <spdlog/fmt/fmt.h>

#include "platform/core/FieldJson.h"
#include "platform/core/Fields.h"
#include "platform/core/GameTime.h"

namespace sq {
namespace {

using Json = nlohmann::json;

// Waits count as passed when this close (seconds): sums of fixed steps are inexact.
constexpr double kTimeEpsilon = 1e-6;

[[noreturn]] void Fail(const std::string& name, const std::string& where, const std::string& expected) {
    throw ScriptError(name + ": " + where + ": expected " + expected);
}

// Largest coordinate a place step may give (as in scene files): physics stays finite.
constexpr float kMaxPlaceValue = 1e6f;

float Number(const Json& j, const char* key, const std::string& name, const std::string& where) {
    if (!j.contains(key) || !detail::FitsFloat<float>(j[key])) Fail(name, where + "." + key, "a number (finite, within a float's range)");
    return j[key].get<float>();
}

// A plain file name for the output folder: no folders, no "." or "..", no NUL (which would cut the
// name short on its way to the file system).
bool PlainFileName(const std::string& file) {
    return file.find_first_of(std::string("/\\\0", 3)) == std::string::npos && file != "." && file != "..";
}

std::string Text(const Json& j, const char* key, const std::string& name, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
        Fail(name, where + "." + key, "a non-empty string");
    }
    return j[key].get<std::string>();
}

}  // namespace

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path + ": can't open the script file");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only parse errors: a number too large for a double (1e400) is an out-of-range error.
        throw ScriptError(name + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) Fail(name, "(top)", "an object with \"steps\"");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "steps" && it.key() != "end" && it.key() != "endFrame") {
            Fail(name, it.key(), "a top-level key (steps, end, endFrame)");
        }
    }
    InputScript s;
    if (doc.contains("end")) {
        if (!doc["end"].is_number() || doc["end"].get<double>() < 0) Fail(name, "end", "a time in seconds >= 0");
        s.end_ = doc["end"].get<double>();
    }
    if (doc.contains("endFrame")) {
        if (!doc["endFrame"].is_number_integer()) Fail(name, "endFrame", "a frame number");
        s.endFrame_ = doc["endFrame"].get<long long>();
    }
    if (!doc.contains("steps")) return s;
    if (!doc["steps"].is_array()) Fail(name, "steps", "an array of steps");
    const Json& steps = doc["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string where = "steps[" + std::to_string(i) + "]";
        const Json& j = steps[i];
        if (!j.is_object()) Fail(name, where, "an object");
        ScriptStep st;
        if (j.contains("at")) {
            if (!j["at"].is_number() || j["at"].get<double>() < 0) Fail(name, where + ".at", "seconds >= 0");
            st.at = j["at"].get<double>();
        }
        if (j.contains("frame")) {
            if (!j["frame"].is_number_integer() || j["frame"].get<long long>() < 0) {
                Fail(name, where + ".frame", "a frame number >= 0");
            }
            st.frame = j["frame"].get<long long>();
        }
        if (!st.at && !st.frame) Fail(name, where, "\"at\" (seconds) or \"frame\"");
        int kinds = 0;
        if (j.contains("touch")) {
            ++kinds;
            const std::string t = Text(j, "touch", name, where);
            if (t == "down") st.kind = ScriptStep::Kind::TouchDown;
            else if (t == "move") st.kind = ScriptStep::Kind::TouchMove;
            else if (t == "up") st.kind = ScriptStep::Kind::TouchUp;
            else Fail(name, where + ".touch", "\"down\", \"move\" or \"up\"");
            st.position = Vec2(Number(j, "x", name, where), Number(j, "y", name, where));
        }
        if (j.contains("click")) {
            ++kinds;
            st.kind = ScriptStep::Kind::Click;
            st.object = Text(j, "click", name, where);
        }
        if (j.contains("slider")) {
            ++kinds;
            st.kind = ScriptStep::Kind::Slider;
            st.object = Text(j, "slider", name, where);
            st.value = Number(j, "value", name, where);
        }
        if (j.contains("timeScale")) {
            ++kinds;
            st.kind = ScriptStep::Kind::TimeScale;
            st.value = Number(j, "timeScale", name, where);
            if (!(st.value >= 0.f && st.value <= GameTime::kMaxTimeScale)) {
                Fail(name, where + ".timeScale", "a time scale >= 0 and at most " + fmt::format("{}", GameTime::kMaxTimeScale));
            }
        }
        if (j.contains("call")) {
            ++kinds;
            st.kind = ScriptStep::Kind::Call;
            const Json& c = j["call"];
            if (!c.is_object()) Fail(name, where + ".call", "{object, operation, [component], [arg]}");
            st.object = Text(c, "object", name, where + ".call");
            st.operation = Text(c, "operation", name, where + ".call");
            if (c.contains("component")) st.component = Text(c, "component", name, where + ".call");
            if (c.contains("arg")) {
                // Checked before it is copied: a deeply nested value would be copied recursively.
                const Json& arg = c["arg"];
                if (!(arg.is_boolean() || arg.is_number() || arg.is_string() || arg.is_null())) {
                    Fail(name, where + ".call.arg", "a bool, number or string");
                }
                if (arg.is_number_integer() ? !detail::IsInt32(arg) : arg.is_number() && !detail::FitsFloat<float>(arg)) {
                    Fail(name, where + ".call.arg", "a whole number that fits 32 bits or a finite number");
                }
                st.arg = arg;
            }
        }
        if (j.contains("place")) {
            ++kinds;
            st.kind = ScriptStep::Kind::Place;
            const Json& c = j["place"];
            if (!c.is_object()) Fail(name, where + ".place", "{object, position: [x, y, z], yaw}");
            st.object = Text(c, "object", name, where + ".place");
            const Json* p = c.contains("position") ? &c["position"] : nullptr;
            auto inRange = [](const Json& v) {
                return detail::FitsFloat<float>(v) && std::fabs(v.get<double>()) <= kMaxPlaceValue;
            };
            if (!p || !p->is_array() || p->size() != 3 || !inRange((*p)[0]) || !inRange((*p)[1]) ||
                !inRange((*p)[2])) {
                Fail(name, where + ".place.position", "[x, y, z] in metres, each from -1e6 to 1e6");
            }
            st.place = Vec3((*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>());
            st.value = Number(c, "yaw", name, where + ".place");
        }
        if (j.contains("screenshot")) {
            ++kinds;
            st.kind = ScriptStep::Kind::Screenshot;
            st.file = Text(j, "screenshot", name, where);
        }
        if (j.contains("dump")) {
            ++kinds;
            st.kind = ScriptStep::Kind::Dump;
            st.file = Text(j, "dump", name, where);
        }
        if (kinds != 1) {
            Fail(name, where, "exactly one of touch, click, slider, timeScale, call, place, screenshot, dump");
        }
        for (const char* key : {"screenshot", "dump"}) {
            if (!j.contains(key)) continue;
            // Output names are plain file names written into the run's output folder.
            if (!PlainFileName(st.file)) {
                Fail(name, where + "." + key, "a plain file name (no folders); files go to --out");
            }
        }
        s.steps_.push_back(std::move(st));
    }
    s.done_.assign(s.steps_.size(), false);
    return s;
}

std::vector<const ScriptStep*> InputScript::TakeDue(double realtime, long long frame) {
    std::vector<const ScriptStep*> due;
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (done_[i]) continue;
        const ScriptStep& s = steps_[i];
        const bool ready = s.at ? realtime + kTimeEpsilon >= *s.at : frame >= *s.frame;
        if (!ready) break;  // file order: later steps wait for earlier ones
        done_[i] = true;
        due.push_back(&s);
    }
    return due;
}

bool InputScript::finished(double realtime, long long frame) const {
    // A step due by the end still gets its turn, however long the last frame was (a window's
    // frames are not of a fixed length).
    // (Steps run in file order, so only the first one not yet run can be next.)
    auto pendingBy = [&](double t, long long f) {
        for (size_t i = 0; i < steps_.size(); ++i) {
            if (done_[i]) continue;
            return (steps_[i].at && *steps_[i].at <= t + kTimeEpsilon) || (steps_[i].frame && *steps_[i].frame <= f);
        }
        return false;
    };
    if (end_ && realtime + kTimeEpsilon >= *end_) return !pendingBy(*end_, frame);
    if (endFrame_ && frame >= *endFrame_) return !pendingBy(realtime, *endFrame_);
    if (!end_ && !endFrame_) {
        for (bool d : done_) {
            if (!d) return false;
        }
        return true;
    }
    return false;
}

}  // namespace sq
