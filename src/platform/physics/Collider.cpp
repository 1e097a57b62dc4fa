#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstddef>

#include "platform/core/Prefetch.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace sq {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally the hidden step has left the world already; this covers teardown paths that
    // delete a component without one, so the world never keeps a pointer to a dead body.
    if (world_) world_->Remove(*this);
    UnwatchAll();
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->MarkChanged(*this);
}

void Collider::OnTransformChanged() {
    if (world_) world_->MarkChanged(*this);
}

void Collider::OnTransformGone(const Transform& gone) {
    watching_.erase(std::remove(watching_.begin(), watching_.end(), &gone), watching_.end());
}

void Collider::WatchChain() {
    size_t i = 0;
    for (const SceneObject* o = &gameObject(); o; o = o->parent(), ++i) {
        if (i >= watching_.size() || watching_[i] != &o->transform()) break;
    }
    if (i == watching_.size() && i == poseCache_.size()) return;  // the same chain as before
    UnwatchAll();
    for (SceneObject* o = &gameObject(); o; o = o->parent()) {
        o->transform().Watch(*this);
        watching_.push_back(&o->transform());
    }
}

void Collider::UnwatchAll() {
    for (Transform* t : watching_) t->Unwatch(*this);
    watching_.clear();
}

Bounds Collider::bounds() const {
    if (!inBullet_ || !shape_) return Bounds{transform().position(), Vec3(0.f)};
    btVector3 mn, mx;
    shape_->getAabb(body_->getWorldTransform(), mn, mx);
    return Bounds::FromMinMax(bullet::FromBt(mn), bullet::FromBt(mx));
}

void Collider::OnShown() { scene().GetOrAddSystem<PhysicsWorld>().Add(*this); }

void Collider::OnHidden() {
    if (world_) world_->Remove(*this);
}


void Collider::ReleaseShape() {
    if (world_) world_->DetachBody(*this);
    if (body_) body_->setCollisionShape(nullptr);
    shape_.reset();
    shapeBuilt_ = false;
    ShapeChanged();
}

void Collider::SyncNow() {
    if (world_) world_->SyncCollider(*this);
}

void Collider::PrefetchFields() const {
    PrefetchToWrite(&poseCache_);
    PrefetchToWrite(&body_);
    PrefetchToWrite(&shape_);
    PrefetchToWrite(&rayMin_);
}

void Collider::PrefetchBody() const {
    PrefetchToWrite(poseCache_.data());
    PrefetchToWrite(poseCache_.data() + poseCache_.size() - 1);
    if (const btCollisionObject* b = body_.get()) {
        // Its world transform, written by the sync, sits in the first lines.
        PrefetchToWrite(b);
        PrefetchToWrite(reinterpret_cast<const char*>(b) + kCacheLine);
    }
    if (const btCollisionShape* s = shape_.get()) PrefetchToWrite(s);
}

bool Collider::RefreshPose(bool& chainChanged) {
    // Compares the local poses up the parent chain instead of building the world matrix: a
    // handful of float compares per level, which keeps the per-query check cheap. Levels are
    // rewritten in place, so a collider that moves every frame walks its chain once.
    bool changed = false;
    chainChanged = false;
    size_t i = 0;
    for (const SceneObject* o = &gameObject(); o; o = o->parent(), ++i) {
        const Transform& t = o->transform();
        if (i == poseCache_.size()) {
            poseCache_.push_back({o, t.localPosition(), t.localRotation(), t.localScale()});
            changed = chainChanged = true;
            continue;
        }
        PoseLevel& l = poseCache_[i];
        if (l.object != o) {
            l = {o, t.localPosition(), t.localRotation(), t.localScale()};
            changed = chainChanged = true;
        } else if (t.localPosition() != l.position || t.localRotation() != l.rotation ||
                   t.localScale() != l.scale) {
            l.position = t.localPosition();
            l.rotation = t.localRotation();
            l.scale = t.localScale();
            changed = true;
        }
    }
    if (i != poseCache_.size()) {
        poseCache_.erase(poseCache_.begin() + static_cast<std::ptrdiff_t>(i), poseCache_.end());
        changed = chainChanged = true;
    }
    return changed;
}

}  // namespace sq
