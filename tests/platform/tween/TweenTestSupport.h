#pragma once
// Shared by the tween tests: a scene fixture whose callbacks record "what@frame" lines, and a
// component that runs a test's code in its per-frame update.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "support/SceneFixture.h"

namespace sq::test {

/// Recorded "what@frame" lines.
using Events = std::vector<std::string>;

/// Receiver of the tests' callbacks; destroy it to see callbacks skipped.
class TweenListener : public Component {
public:
    static constexpr const char* kTypeName = "TweenListener";
};

/// Runs `update` in its per-frame update.
class UpdateHook : public Component {
public:
    static constexpr const char* kTypeName = "UpdateHook";
    std::function<void(UpdateHook&)> update;
    void OnUpdate() override {
        if (update) update(*this);
    }
};

class TweenTest : public SceneFixture {
protected:
    TweenTest() {
        scene().MakeCurrent();
        listener_ = scene().CreateObject("Listener").AddComponent<TweenListener>();
    }

    uint64_t frame() { return time().frameCount(); }
    TweenSystem& tweens() { return scene().GetOrAddSystem<TweenSystem>(); }
    TweenListener& listener() { return *listener_; }

    /// A callback that records "what@frame".
    Callback<> Note(std::string what, TweenListener* receiver = nullptr) {
        return Callback<>::Lambda(receiver ? receiver : listener_, [this, what] {
            events.push_back(what + "@" + std::to_string(frame()));
        });
    }
    /// A setter that records every value with its frame.
    Callback<float> Recorder(std::vector<std::pair<uint64_t, float>>& out) {
        return Callback<float>::Lambda(listener_,
                                       [this, &out](float v) { out.emplace_back(frame(), v); });
    }

    Events events;

private:
    TweenListener* listener_ = nullptr;
};

}  // namespace sq::test
