#include "platform/core/Transform.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace sq {
namespace {

// glm::normalize of a quaternion, sum for sum, written straight into `out` from its four numbers:
// glm's gathers the products in a vector, and a quaternion handed over in two registers (as an
// argument or a result) stalls on its way into one.
void StoreUnit(Quat& out, float w, float x, float y, float z) {
    const float len = std::sqrt((w * w + x * x) + (y * y + z * z));
    if (len <= 0.f) {
        out = Quat(1.f, 0.f, 0.f, 0.f);
        return;
    }
    const float inv = 1.f / len;
    out.w = w * inv;
    out.x = x * inv;
    out.y = y * inv;
    out.z = z * inv;
}

}  // namespace

Transform::~Transform() {
    for (TransformWatcher* w : watchers_) w->OnTransformGone(*this);
}

void Transform::Unwatch(TransformWatcher& w) {
    // Swap-removal: the order of the calls carries no meaning.
    for (size_t i = 0; i < watchers_.size(); ++i) {
        if (watchers_[i] != &w) continue;
        watchers_[i] = watchers_.back();
        watchers_.pop_back();
        return;
    }
}

void Transform::TellWatchers() {
    // Index access: a watcher only notes the change, but must not be able to break the walk.
    for (size_t i = 0; i < watchers_.size(); ++i) watchers_[i]->OnTransformChanged();
}

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

const Mat4& Transform::KeptWorld() const {
    const Transform* p = parent();
    uint64_t parentStamp = 0;
    if (p) {
        p->KeptWorld();  // brings the parent's kept matrix up to date
        parentStamp = p->worldStamp_;
    }
    if (worldStamp_ != 0 && madeFromLocal_ == localVersion_ && madeFromParent_ == p &&
        madeFromParentStamp_ == parentStamp) {
        return world_;
    }
    static uint64_t lastStamp = 0;  // main thread only, as the whole scene
    const Mat4 local = TRS(localPosition_, localRotation_, localScale_);
    world_ = p ? p->world_ * local : local;
    madeFromLocal_ = localVersion_;
    madeFromParent_ = p;
    madeFromParentStamp_ = parentStamp;
    worldStamp_ = ++lastStamp;
    return world_;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    Changed();
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    if (p) {
        const Quat q = glm::inverse(p->rotation()) * world;
        StoreUnit(localRotation_, q.w, q.x, q.y, q.z);
    } else {
        StoreUnit(localRotation_, world.w, world.x, world.y, world.z);
    }
    Changed();
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(localToWorld() * Vec4(local, 1.f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.f));
}

Vec3 Transform::InverseTransformDirection(Vec3 world) const {
    return sq::Rotate(glm::inverse(rotation()), world);
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 dir = Normalize(worldTarget - position());
    if (dir == Vec3(0.f)) return;
    // Looking along the up axis leaves the turn about it open: take the shortest turn from the
    // current forward, so a camera looking straight up keeps its heading.
    // Sine of the angle below which dir counts as along the up axis: the math layer's
    // LookRotation and FaceDirection use the same.
    constexpr float kParallelSin = 1e-6f;
    const Vec3 up = Normalize(worldUp);
    if (glm::length(glm::cross(up, dir)) < kParallelSin) {
        SetRotation(glm::normalize(FromToRotation(forward(), dir) * rotation()));
        return;
    }
    SetRotation(LookRotation(dir, up));
}

}  // namespace sq
