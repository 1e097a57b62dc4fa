#pragma once
// Scripted input for headless and replayed runs: a JSON file of timed steps.
//
//   { "steps": [
//       { "at": 0.5,  "touch": "down", "x": 270, "y": 300 },      // screen pixels, bottom-left
//       { "at": 0.6,  "touch": "move", "x": 270, "y": 600 },
//       { "at": 2.0,  "touch": "up",   "x": 270, "y": 600 },
//       { "at": 1.0,  "click": "ButtonCamera" },                  // object name or /path
//       { "at": 1.0,  "slider": "SliderZoom", "value": 50 },
//       { "at": 1.0,  "timeScale": 0.5 },
//       { "at": 1.0,  "call": { "object": "Player", "component": "PlayerMove",
//                               "operation": "DoThing", "arg": 2 } },
//       { "at": 3.0,  "screenshot": "walk.png" },
//       { "at": 3.0,  "dump": "after-walk.json" } ],
//     "end": 5.0 }
//
// "at" is in real seconds from the start ("frame": N may be given instead). Steps run in file
// order once their time has come, before the frame's update. "end" stops the run.
//
// Every key is checked: a step (or a "call" or "place" inside one) with a key it does not take is
// refused, as a typo must not pass as "left out".
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/ContentError.h"
#include "platform/math/Math.h"

namespace sq {

/// A script that could not be read: the content error every content reader throws, naming the
/// file, the step ("steps[3].call.arg") and what was expected.
using ScriptError = ContentError;

struct ScriptStep {
    enum class Kind { TouchDown, TouchMove, TouchUp, Click, Slider, TimeScale, Call, Place, Screenshot, Dump };
    Kind kind = Kind::Dump;
    std::optional<double> at;        ///< real seconds
    std::optional<long long> frame;  ///< or a frame number
    Vec2 position{0.f};
    std::string object;     ///< click, slider, call
    std::string component;  ///< call (type name; empty = any component with the operation)
    std::string operation;  ///< call
    nlohmann::json arg;     ///< call argument (null = none)
    float value = 0.f;      ///< slider value, time scale or (place) yaw in degrees
    Vec3 place{0.f};        ///< place: world position
    std::string file;       ///< screenshot / dump path
};

/// The parsed script.
class InputScript {
public:
    /// Parses script text; `name` is used in messages.
    static InputScript Parse(const std::string& text, const std::string& name);
    static InputScript Load(const std::string& path);

    const std::vector<ScriptStep>& steps() const { return steps_; }
    std::optional<double> end() const { return end_; }

    /// Steps due at this real time / frame that have not run yet, in file order.
    std::vector<const ScriptStep*> TakeDue(double realtime, long long frame);
    bool finished(double realtime, long long frame) const;

private:
    class Parser;  // reads a file step by step

    std::vector<ScriptStep> steps_;
    size_t next_ = 0;  // steps run in file order: those before this one have run
    std::optional<double> end_;
    std::optional<long long> endFrame_;
};

}  // namespace sq
