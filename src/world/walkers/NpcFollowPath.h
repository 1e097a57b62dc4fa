#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/path/EndOfPathInstruction.h"

namespace sq {

class PathCreator;

/// A path walker: travels along a smooth authored path at constant speed, facing along it, and
/// stands still while held (the player touching it, through NpcTriggerCheck).
class NpcFollowPath : public Component {
  public:
    static constexpr const char* kTypeName = "NpcFollowPath";
    static void Describe(TypeBuilder<NpcFollowPath>& t);

    /// The path to follow; without it the walker stays where it is.
    Ref<PathCreator> pathSource;
    /// What the position does past the end of the path.
    EndOfPathInstruction endOfPathRule = EndOfPathInstruction::Loop;
    /// Travel speed, units per game second.
    float speed = 5.f;

    /// The player touches the walker: it stops where it is.
    void ContactPlayer();
    /// The player let go: it walks on at once.
    void NotContactPlayer();
    /// The path changed: carry on from the point of the new path nearest to the walker.
    void OnPathChanged();

    /// Distance along the path reached so far, units.
    float distanceTravelled() const { return _distanceTravelled; }
    /// Travel is on.
    bool canMove() const { return _canMove; }

    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroyed() override;

  private:
    float _distanceTravelled = 0.f;
    bool _canMove = true;
    // The path subscribed to on the first frame, to unsubscribe from the same one.
    Ref<PathCreator> subscribed_;
};

}  // namespace sq
