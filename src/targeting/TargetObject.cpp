#include "targeting/TargetObject.h"

#include "core/EventManager.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "targeting/TargetIconManager.h"
#include "targeting/TargetRayBatch.h"

namespace sq {

void TargetObject::Describe(TypeBuilder<TargetObject>& t) {
    t.Field("_posTarget", &TargetObject::_posTarget)
        .Field("mainCamera", &TargetObject::_mainCamera)
        .Field("obstructionLayer", &TargetObject::obstructionLayer)
        .Field("_typeOfThisObject", &TargetObject::_typeOfThisObject)
        .Field("_isVisible", &TargetObject::_isVisible)
        .Field("_isStartCheck", &TargetObject::_isStartCheck);
}

void TargetObject::InitTargetObject(TypeObjectTarget typeObjectInput, Callback<bool> targetCam,
                                    Callback<> actionAfterPhoto) {
    if (static_cast<int32_t>(typeObjectInput) >= 0) _typeOfThisObject = typeObjectInput;
    // Both reactions are handed over with AddIcon when the target comes into view, so set them
    // before that first happens.
    _targetCamera = std::move(targetCam);
    _actionAfterPhoto = std::move(actionAfterPhoto);
}

void TargetObject::ActiveObjectTarget(TypeObjectTarget typeObjectTarget) {
    // Two separate tests: `empty` switches off, the own kind switches on, and another kind changes
    // nothing. A `girl` target therefore ignores an event for a different kind.
    if (typeObjectTarget == TypeObjectTarget::empty) SetEnabled(false);
    if (typeObjectTarget == _typeOfThisObject) SetEnabled(true);
}

bool TargetObject::IsVisibleToCamera(Vec3 position) const {
    const Camera& cam = *_mainCamera;
    const Vec3 v = cam.WorldToViewportPoint(position);
    if (!(v.x >= 0.f && v.x <= 1.f && v.y >= 0.f && v.y <= 1.f && v.z > 0.f)) return false;
    const Vec3 origin = cam.transform().position();
    RaycastHit hit;
    if (!RayBatch().world().Raycast(origin, position - origin, kMaxSightDistance, static_cast<uint32_t>(obstructionLayer), hit)) {
        return false;
    }
    // Only this very object counts: a collider on a child or anything in front hides the target.
    return hit.object == &gameObject();
}

TargetRayBatch& TargetObject::RayBatch() const {
    if (!rayBatch_) {
        rayBatch_ = &TargetRayBatch::Of(scene());
        if (_isStartCheck) rayBatch_->Join(*this, batchSlot_);
    }
    return *rayBatch_;
}

void TargetObject::OnCreate() {
    // Kept as loaded when the scene has no main camera (yet).
    if (Camera* cam = Camera::main()) _mainCamera = cam;
}

void TargetObject::SetStartCheck(bool on) {
    _isStartCheck = on;
    // Before the batch is looked up (at the first test) there is no list to be in.
    if (!rayBatch_) return;
    if (on) {
        rayBatch_->Join(*this, batchSlot_);
    } else {
        rayBatch_->Leave(batchSlot_);
    }
}

void TargetObject::OnShown() { SetStartCheck(true); }

void TargetObject::OnHidden() { SetStartCheck(false); }

void TargetObject::OnBecameVisible() { SetStartCheck(true); }

void TargetObject::OnBecameInvisible() { SetStartCheck(false); }

void TargetObject::OnFirstFrame() {
    // A main camera listed after this object in the scene is not shown yet at its creation.
    if (_mainCamera.missing()) {
        if (Camera* cam = Camera::main()) _mainCamera = cam;
    }
    if (_posTarget.missing()) _posTarget = &gameObject();
    tracksSelf_ = _posTarget.get() == &gameObject();
    if (EventManager* hub = EventManager::Instance()) {
        hub->AddEventActiveIcon(EventActiveIcon::Bind(this, &TargetObject::ActiveObjectTarget));
    }
}

void TargetObject::OnDestroyed() {
    if (EventManager* hub = EventManager::Existing()) {
        hub->RemoveEventActiveIcon(EventActiveIcon::Bind(this, &TargetObject::ActiveObjectTarget));
    }
    if (rayBatch_) rayBatch_->Leave(batchSlot_);
    TargetRayBatch::End(scene());
}

void TargetObject::OnLateUpdate() {
    if (!_isStartCheck) return;
    TargetRayBatch& batch = RayBatch();
    batch.NextTest();
    SceneObject* point = TrackedPoint();
    if (!point) return;  // the tracked point is gone: nothing left to test
    // The frame's targets share one physics sync (see TargetRayBatch).
    batch.Open();
    const bool v = IsVisibleToCamera(point->transform().position());
    if (v == _isVisible) return;
    _isVisible = v;
    if (v) {
        OnBecameCustomVisible();
    } else {
        OnBecameCustomInvisible();
    }
}

void TargetObject::OnBecameCustomVisible() {
    if (TargetIconManager* registry = TargetIconManager::Instance()) {
        registry->AddIcon(_posTarget.get(), _typeOfThisObject, _targetCamera, _actionAfterPhoto);
    }
}

void TargetObject::OnBecameCustomInvisible() {
    if (TargetIconManager* registry = TargetIconManager::Instance()) registry->RemoveIcon(_posTarget.get());
}

}  // namespace sq
