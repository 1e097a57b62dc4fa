#pragma once
#include <vector>

#include "platform/core/RoutineHandleField.h"
#include "core/TypeObjectTarget.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/path/EndOfPathInstruction.h"

namespace sq {

class ModelMonster;
class PathCreator;
class TargetObject;

/// Moves a monster along an authored path at a constant speed, facing along it. While one of
/// its target objects is locked in the photo camera it stops (its model turns to the player);
/// it travels again a moment after the lock is lost.
class MonsterControll : public Component {
public:
    static constexpr const char* kTypeName = "MonsterControll";
    static void Describe(TypeBuilder<MonsterControll>& t);

    /// Game seconds between losing a lock and travelling again; a new lock meanwhile cancels it.
    static constexpr float kResumeDelay = 0.4f;

    /// The path to follow (without one the monster stays where it is).
    Ref<PathCreator> pathSource;
    /// What the position does past either end of the path.
    EndOfPathInstruction endOfPathRule = EndOfPathInstruction::Loop;
    /// Travel speed along the path, units per second.
    float speed = 5.f;
    /// Distance along the path reached so far; the path applies the end-of-path rule to it.
    float distanceTravelled = 0.f;
    /// The kind handed to each target object.
    TypeObjectTarget _typeObjectTarget = TypeObjectTarget::girl;
    /// The last resume delay started (kept after it ends).
    RoutineHandle delayRoutine;

    /// Travel is on.
    bool canMove() const { return _canMove; }
    /// The model that reacts to framing.
    ModelMonster* modelMonster() const { return _modelMonster.get(); }
    /// The photographable parts of this monster.
    const std::vector<Ref<TargetObject>>& targetObjects() const { return _targetObjects; }

    /// Listens for path edits and hands each target object its kind and the framing callback.
    void OnFirstFrame() override;
    /// Advances along the path while travel is on.
    void OnUpdate() override;

private:
    void OnCameraTarget(bool result);
    void MonsterMove(bool canMove);
    Routine DelayMove(float timeDelay, bool canMove);
    void OnPathChanged();

    Ref<ModelMonster> _modelMonster;
    std::vector<Ref<TargetObject>> _targetObjects;
    bool _canMove = true;
};

}  // namespace sq
