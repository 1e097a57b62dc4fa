#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class NPCMovePath;

/// A waypoint walker: walks straight to each waypoint of its route in the horizontal plane (its
/// height never changes), turning smoothly towards where it goes, and takes the next waypoint
/// once within reach. It never stops; without a route, or on an empty one, it stands still.
class NpcMove : public Component {
  public:
    static constexpr const char* kTypeName = "NpcMove";
    static void Describe(TypeBuilder<NpcMove>& t);

    /// Closer than this squared distance (units², all three axes) the waypoint counts as reached:
    /// about 0.707 units.
    static constexpr float kReachedSqrDistance = 0.5f;
    /// Fraction of the remaining turn made per game second; a frame of 0.1 s or more turns fully.
    static constexpr float kTurnRate = 10.f;

    /// The waypoint currently walked to, or null.
    SceneObject* posTarget() const { return _posTarget.get(); }
    /// The route, or null.
    NPCMovePath* npcMovePath() const { return _npcMovePath.get(); }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

  private:
    void ChangeTargetPos();
    /// One step of `npcPos` towards the target at `moveSpeed` units per game second.
    void NpcTargetPoint(SceneObject& npcPos, SceneObject* targetPointInput, float moveSpeed);
    /// One turning step of `npcPos` towards facing `direction`.
    void RotateTowards(SceneObject& npcPos, Vec3 direction);

    Ref<NPCMovePath> _npcMovePath;
    float _minimumDistance = 5.f;  // radius of an editor marker; no movement reads it
    float _moveSpeed = 5.f;
    bool _loopMove = true;
    bool _movingForward = true;
    Ref<SceneObject> _tranformCache{"_tranformCache"};
    Ref<SceneObject> _posTarget;
};

}  // namespace sq
