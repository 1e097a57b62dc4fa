#include "world/walkers/NpcFollowPath.h"

#include "platform/core/Callback.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/path/PathCreator.h"

namespace sq {

void NpcFollowPath::Describe(TypeBuilder<NpcFollowPath>& t) {
    t.Field("pathSource", &NpcFollowPath::pathSource)
        .Field("endOfPathRule", &NpcFollowPath::endOfPathRule)
        .Field("speed", &NpcFollowPath::speed)
        .Field("distanceTravelled", &NpcFollowPath::_distanceTravelled)
        .Field("_canMove", &NpcFollowPath::_canMove)
        .Operation("ContactPlayer", &NpcFollowPath::ContactPlayer)
        .Operation("NotContactPlayer", &NpcFollowPath::NotContactPlayer)
        .Operation("OnPathChanged", &NpcFollowPath::OnPathChanged);
}

void NpcFollowPath::OnFirstFrame() {
    PathCreator* path = pathSource.get();
    if (!path) return;
    path->pathUpdated.Add(Callback<>::Bind(this, &NpcFollowPath::OnPathChanged));
    subscribed_ = path;
}

void NpcFollowPath::OnDestroyed() {
    if (PathCreator* path = subscribed_.get()) {
        // A newly bound callback is passed, so the removal has to match by object and method.
        path->pathUpdated.Remove(Callback<>::Bind(this, &NpcFollowPath::OnPathChanged));
    }
}

void NpcFollowPath::OnUpdate() {
    if (!_canMove) return;
    PathCreator* source = pathSource.get();
    if (!source) return;
    const VertexPath& path = source->path();
    // Never wrapped here: it may outgrow the path's length, and the end-of-path rule maps it back
    // when the path is read. At speed 5 a frame of 0.02 s adds 0.1.
    _distanceTravelled += speed * scene().time().deltaTime();
    Transform& t = transform();
    t.SetPosition(path.GetPointAtDistance(_distanceTravelled, endOfPathRule));
    // The heading always reads the path as a loop, whatever the position's rule.
    const Vec3 dir = path.GetDirectionAtDistance(_distanceTravelled, EndOfPathInstruction::Loop);
    // A vertical stretch of path has no heading: the walker keeps facing as it was.
    t.SetRotation(FaceDirection(t.rotation(), Vec3(dir.x, 0.f, dir.z)));
}

void NpcFollowPath::ContactPlayer() {
    _canMove = false;
}

void NpcFollowPath::NotContactPlayer() {
    _canMove = true;
}

void NpcFollowPath::OnPathChanged() {
    PathCreator* source = pathSource.get();
    if (!source) return;
    _distanceTravelled = source->path().GetClosestDistanceAlongPath(transform().position());
}

}  // namespace sq
