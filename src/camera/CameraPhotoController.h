#pragma once
#include "core/Singleton.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

/// The photo camera. So far it carries the zoom range and the zoom ratio that slows the look
/// rotation while zoomed in; camera mode, the zoom slider and the capture come later.
class CameraPhotoController : public Singleton<CameraPhotoController> {
public:
    static constexpr const char* kTypeName = "CameraPhotoController";
    static void Describe(TypeBuilder<CameraPhotoController>& t);

    /// Zoom ratio: field of view / `_minValueZoom` (smaller when zoomed in).
    float GetValueScaleZoom() const { return _valueScaleZoom; }

    /// Its own creation step: it does not register itself at creation (and removes no duplicate);
    /// it becomes the instance through the lookup on first access.
    void OnCreate() override {}

private:
    // 1 (turning not slowed) until a zoom value is first set.
    float _valueScaleZoom = 1.f;
    /// Strongest zoom: the smallest field of view, degrees (the slider's minimum).
    float _maxValueZoom = 20.f;
    /// Weakest zoom: the largest field of view, degrees (the slider's maximum, the ratio's divisor).
    float _minValueZoom = 100.f;
};

}  // namespace sq
