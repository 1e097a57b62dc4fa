#include "world/monsters/MonsterControll.h"

#include <optional>
#include <string>

#include "platform/core/Callback.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/path/PathCreator.h"
#include "targeting/TargetObject.h"
#include "world/monsters/ModelMonster.h"

namespace sq {

void MonsterControll::Describe(TypeBuilder<MonsterControll>& t) {
    t.Field("pathSource", &MonsterControll::pathSource)
        .Field("endOfPathRule", &MonsterControll::endOfPathRule)
        .Field("speed", &MonsterControll::speed)
        .Field("distanceTravelled", &MonsterControll::distanceTravelled)
        .Field("_typeObjectTarget", &MonsterControll::_typeObjectTarget)
        .Field("_modelMonster", &MonsterControll::_modelMonster)
        .Field("_targetObjects", &MonsterControll::_targetObjects)
        .Field("_canMove", &MonsterControll::_canMove)
        .Field("delayRoutine", &MonsterControll::delayRoutine)
        .Validate([](const MonsterControll& m) -> std::optional<std::string> {
            // Checked as a number, because a loaded value need not match a named constant of the
            // enum.
            const auto rule = static_cast<int32_t>(m.endOfPathRule);
            if (rule >= 0 && rule <= 2) return std::nullopt;
            return "endOfPathRule 0 (loop), 1 (reverse) or 2 (stop), not " + std::to_string(rule);
        });
}

void MonsterControll::OnFirstFrame() {
    // Never unsubscribed: a callback whose receiver is gone is skipped by the event.
    if (PathCreator* source = pathSource.get()) {
        source->pathUpdated.Add(Callback<>::Bind(this, &MonsterControll::OnPathChanged));
    }
    // One callback shared by the listed targets, so framing any of them halts the whole monster.
    const auto framing = Callback<bool>::Bind(this, &MonsterControll::OnCameraTarget);
    for (const Ref<TargetObject>& target : _targetObjects) {
        if (TargetObject* t = target.get())
            t->InitTargetObject(_typeObjectTarget, framing, Callback<>());
    }
}

void MonsterControll::OnUpdate() {
    // The distance does not grow while halted, so the monster carries on from where it stopped.
    if (!_canMove) return;
    const PathCreator* source = pathSource.get();
    if (!source) return;
    const VertexPath& path = source->path();
    // Not wrapped at the path's end: the running total keeps growing, and the lookups below map it
    // onto the path by their end rule.
    distanceTravelled += speed * scene().time().deltaTime();
    Transform& t = transform();
    t.SetPosition(path.GetPointAtDistance(distanceTravelled, endOfPathRule));
    // Always the loop rule: running back under "reverse" still faces the path's own forward.
    const Vec3 dir = path.GetDirectionAtDistance(distanceTravelled, EndOfPathInstruction::Loop);
    // Yaw only; a vertical stretch (or a path of zero length) leaves the facing as it is.
    t.SetRotation(FaceDirection(t.rotation(), Vec3(dir.x, 0.f, dir.z)));
}

void MonsterControll::OnCameraTarget(bool result) {
    if (result) {
        _modelMonster->CameraTargetMonster();
    } else {
        _modelMonster->CameraNotTargetMonster();
    }
    // The model reacts at once but travel does not: after framing ends it swims on the spot until
    // the delay has passed.
    MonsterMove(!result);
}

void MonsterControll::MonsterMove(bool canMove) {
    // A pending resume must be stopped first, or it would set the monster moving in the middle of
    // a new framing. Repeated releases restart the delay.
    StopRoutine(delayRoutine);
    if (canMove) {
        delayRoutine = StartRoutine(DelayMove(kResumeDelay, true));
    } else {
        _canMove = false;
    }
}

Routine MonsterControll::DelayMove(float timeDelay, bool canMove) {
    co_await WaitSeconds{timeDelay};
    _canMove = canMove;
}

void MonsterControll::OnPathChanged() {
    if (const PathCreator* source = pathSource.get()) {
        // The old distance may mean a different place on the changed path, so travel continues
        // from the point nearest the monster instead of jumping.
        distanceTravelled = source->path().GetClosestDistanceAlongPath(transform().position());
    }
}

}  // namespace sq
