#pragma once
#include "platform/core/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class Environment;
class Light;

/// Night-fall: fades the light's intensity, the sky's "_Exposure" and the fog colour together,
/// linearly in game time, from their day values to their night values. One per scene.
class LightController : public Singleton<LightController> {
public:
    static constexpr const char* kTypeName = "LightController";
    static void Describe(TypeBuilder<LightController>& t);

    /// The light whose intensity is faded.
    Ref<Light> _light;
    /// Length of the fade, game seconds.
    float _duration = 2.f;
    /// Light intensity and sky exposure at the start of the fade.
    float startValue = 0.f;
    /// Light intensity and sky exposure at the end of the fade.
    float endValue = 1.f;
    /// The environment whose sky material's "_Exposure" is faded.
    Ref<Environment> skybox;
    /// Fog colour at the start of the fade: the scene's fog colour once the day is taken.
    Color colorStart{0.f, 0.f, 0.f, 0.f};
    /// Fog colour at night.
    Color colorEnd{0.f, 0.f, 0.f, 0.f};

    /// Starts a fade from the start values to the end values.
    void ChangeNight();
    /// Whether night has fallen: a fade has run to its end and no other has started since.
    bool nightFallen() const { return nightFallen_; }

    /// Takes the day's fog colour as the start colour.
    void OnFirstFrame() override;
    /// Gives the sky its exposure of 1 and the fog its day colour back (not the light).
    void OnDestroyed() override;

private:
    Routine ChangeValueSmoothly();
    void TakeDay();
    void Apply(const Color& fog, float value);

    // The scene's environment, whose fog colour the renderer draws with.
    Ref<Environment> fog_;
    // colorStart holds the day's fog, so destroying may restore it.
    bool dayTaken_ = false;
    bool nightFallen_ = false;
};

}  // namespace sq
