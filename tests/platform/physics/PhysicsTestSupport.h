#pragma once
// Test scene helpers for the physics layer: shapes placed in one call, a component that
// records trigger calls, and one that moves its object every physics step.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "support/SceneFixture.h"

namespace sq::test {

/// One trigger call as seen by a TriggerProbe.
struct TriggerCall {
    /// "enter Receiver<-Other(ColliderType)" or "exit ...".
    std::string text;
    Collider* other;
    /// Position of the watched object when the call came (zero when nothing is watched).
    Vec3 watched;
};

/// Appends every trigger call its object receives to a shared list.
class TriggerProbe : public Component {
public:
    static constexpr const char* kTypeName = "TriggerProbe";
    std::vector<TriggerCall>* calls = nullptr;
    const SceneObject* watch = nullptr;
    /// Runs after recording an enter call (for callbacks that change the scene).
    std::function<void(Collider& other)> onEnter;

    void OnTriggerEnter(Component& other) override { Record("enter", other, true); }
    void OnTriggerExit(Component& other) override { Record("exit", other, false); }

private:
    void Record(const char* what, Component& other, bool enter);
};

/// Moves its object by a fixed displacement at every physics step.
class StepMover : public Component {
public:
    static constexpr const char* kTypeName = "StepMover";
    Vec3 perStep{0.f};
    void OnPhysicsStep() override { transform().Translate(perStep); }
};

class PhysicsFixture : public SceneFixture {
protected:
    PhysicsWorld& physics() { return scene().GetOrAddSystem<PhysicsWorld>(); }

    BoxCollider& AddBox(const std::string& name, Vec3 position, Vec3 size, bool trigger = false);
    SphereCollider& AddSphere(const std::string& name, Vec3 position, float radius, bool trigger = false);
    /// A controller with default dimensions whose feet stand at `feet`.
    CharacterController& AddController(const std::string& name, Vec3 feet);
    /// A quad of two triangles through four corners given in order around it.
    MeshCollider& AddQuad(const std::string& name, Vec3 a, Vec3 b, Vec3 c, Vec3 d);
    /// A flat box of 200 x 1 x 200 m whose top is at y = 0.
    BoxCollider& AddGround() { return AddBox("Ground", Vec3(0.f, -0.5f, 0.f), Vec3(200.f, 1.f, 200.f)); }
    /// A probe on the object, recording into calls().
    TriggerProbe& Probe(SceneObject& o, const SceneObject* watch = nullptr);

    std::vector<TriggerCall>& calls() { return calls_; }
    /// The texts of the recorded calls, in order.
    std::vector<std::string> CallTexts() const;

private:
    std::vector<TriggerCall> calls_;
};

}  // namespace sq::test
