#pragma once
// Shared by the animation tests: a component that records the clip events it receives, a tiny
// glTF model with LINEAR clips, and a fixture that loads a scene with an Animator on that model.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Component.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace sq::test {

/// One clip event as a probe received it.
struct FiredEvent {
    std::string call;  ///< "label.Operation" or "label.Operation arg"
    uint64_t frame = 0;
};

/// Receives clip events: "Ping", "Say" (a string), "Fail" (throws), "Jump" (plays the named state
/// on the Animator of its object). Every call lands in Fired(), oldest first.
class EventProbe : public Component {
public:
    static constexpr const char* kTypeName = "AnimEventProbe";
    static void Describe(TypeBuilder<EventProbe>& t);
    static std::vector<FiredEvent>& Fired();
    /// Just the calls of Fired(), in order.
    static std::vector<std::string> Calls();

    std::string label = "probe";

    void Ping();
    void Say(const std::string& what);
    void Fail();
    void Jump(const std::string& state);

private:
    void Record(const std::string& call);
};

/// The probe model's nodes: "Rig" (the root) with the child "Arm". Its clips animate Arm:
/// "Move" (1 s) translates it from (0, 0, 0) to (0, 2, 0); "Short" (0.5 s) scales it from 1 to 3;
/// "Hold" (1 s) keeps it at (0, 5, 0) (two equal keys) while scaling it as "Short" does;
/// "Stretch" (1 s) moves it as "Move" and scales it from 1 to 3 on the same key times; "Drift"
/// (1 s) moves it as "Move" and scales it as "Short", on key times of its own.
std::string ProbeModelGltf();

class AnimFixture : public SceneFixture {
protected:
    /// Asset path of the probe model in the fixture's folder.
    static constexpr const char* kModelPath = "models/probe.gltf";
    static constexpr const char* kControllerPath = "anim/test.anim.json";

    AnimFixture();
    ~AnimFixture() override;

    /// Loads scene JSON text from the fixture's asset root.
    void LoadScene(const std::string& sceneJson);
    /// Writes `controllerJson` as the controller file (none when empty) and loads "Hero": the
    /// probe model, an Animator using that file and one probe per label. Returns the Animator.
    Animator& Spawn(const std::string& controllerJson, const std::vector<std::string>& probes = {"probe"});
    /// Plays (by id) the state with this name.
    void PlayNamed(Animator& a, const std::string& state) { a.Play(Animator::StringToHash(state)); }
    SceneObject& Arm();

    TempDir dir_;
    std::unique_ptr<AssetRoot> root_;
};

}  // namespace sq::test
