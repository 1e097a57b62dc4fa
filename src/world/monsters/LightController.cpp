#include "world/monsters/LightController.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sq {
namespace {

// The sky material's float property scaled by the fade.
const std::string& ExposureProperty() {
    static const std::string name = "_Exposure";
    return name;
}
// The exposure the sky is left with when the controller goes.
constexpr float kDaySkyExposure = 1.f;

}  // namespace

void LightController::Describe(TypeBuilder<LightController>& t) {
    t.Field("_light", &LightController::_light)
        .Field("_duration", &LightController::_duration)
        .Field("startValue", &LightController::startValue)
        .Field("endValue", &LightController::endValue)
        .Field("skybox", &LightController::skybox)
        .Field("colorStart", &LightController::colorStart)
        .Field("colorEnd", &LightController::colorEnd)
        .Operation("ChangeNight", &LightController::ChangeNight)
        .Validate([](const LightController& c) -> std::optional<std::string> {
            if (c._duration >= 0.f && std::isfinite(c._duration)) return std::nullopt;
            return "a _duration of 0 seconds or more (0 jumps straight to night), not " +
                   std::to_string(c._duration);
        });
}

void LightController::OnFirstFrame() {
    TakeDay();
}

void LightController::TakeDay() {
    if (dayTaken_) return;
    dayTaken_ = true;
    fog_ = Environment::Current();
    if (const Environment* env = fog_.get()) colorStart = env->fogColor;
}

void LightController::ChangeNight() {
    // Night asked for before this controller's first frame (made on demand by the night
    // character): the day is whatever shows now, not the unset start colour.
    TakeDay();
    StartRoutine(ChangeValueSmoothly());
}

Routine LightController::ChangeValueSmoothly() {
    nightFallen_ = false;
    float elapsed = 0.f;
    while (elapsed < _duration) {
        const float t = Clamp01(elapsed / _duration);
        const Color fog(colorStart.r + (colorEnd.r - colorStart.r) * t,
                        colorStart.g + (colorEnd.g - colorStart.g) * t,
                        colorStart.b + (colorEnd.b - colorStart.b) * t,
                        colorStart.a + (colorEnd.a - colorStart.a) * t);
        Apply(fog, startValue + (endValue - startValue) * t);
        elapsed += scene().time().deltaTime();
        co_await WaitNextFrame{};
    }
    Apply(colorEnd, endValue);
    nightFallen_ = true;
}

void LightController::Apply(const Color& fog, float value) {
    // A controller made on demand has no light or sky of its own: it fades what it has.
    if (Light* light = _light.get()) light->intensity = value;
    if (Environment* sky = skybox.get()) sky->skyMaterial().SetFloat(ExposureProperty(), value);
    if (Environment* env = fog_.get()) env->fogColor = fog;
}

void LightController::OnDestroyed() {
    // A duplicate removed at its creation never took the day: it has nothing to restore.
    if (!dayTaken_) return;
    if (Environment* sky = skybox.get())
        sky->skyMaterial().SetFloat(ExposureProperty(), kDaySkyExposure);
    if (Environment* env = fog_.get()) env->fogColor = colorStart;
}

}  // namespace sq
