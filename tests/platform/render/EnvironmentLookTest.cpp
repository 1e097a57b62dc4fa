#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sq {
namespace {

// Night-fall fades the sky's "_Exposure" from the day value to the night value: the sky and the
// ambient light must blend from the day colours into the night ones, not merely dim.
TEST(EnvironmentLook, SkyAndAmbientBlendFromDayToNightWithTheExposure) {
    Environment env;
    env.dayExposure = 0.6f;
    env.nightExposure = 0.1f;
    env.ambientIntensity = 0.5f;
    env.skyTop = Color(0.4f, 0.8f, 0.9f, 1.f);
    env.skyNightTop = Color(0.1f, 0.1f, 0.3f, 1.f);
    env.ambientSky = Color(0.8f, 0.8f, 0.8f, 1.f);
    env.ambientNightSky = Color(0.2f, 0.2f, 0.4f, 1.f);
    const struct {
        float exposure;
        Vec3 skyTop;
        Vec3 ambientSky;
        float skyScale;
    } cases[] = {
        {0.9f, {0.4f, 0.8f, 0.9f}, {0.4f, 0.4f, 0.4f}, 1.f},     // brighter than day: day
        {0.6f, {0.4f, 0.8f, 0.9f}, {0.4f, 0.4f, 0.4f}, 1.f},     // day
        {0.35f, {0.25f, 0.45f, 0.6f}, {0.25f, 0.25f, 0.3f}, 1.f},  // halfway
        {0.1f, {0.1f, 0.1f, 0.3f}, {0.1f, 0.1f, 0.2f}, 1.f},     // night
        {0.05f, {0.1f, 0.1f, 0.3f}, {0.1f, 0.1f, 0.2f}, 0.5f},   // darker than night
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exposure);
        env.skyMaterial().SetFloat("_Exposure", c.exposure);
        const Environment::Look look = env.CurrentLook();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(look.skyTop[i], c.skyTop[i], 1e-5f);
            EXPECT_NEAR(look.ambientSky[i], c.ambientSky[i], 1e-5f);
        }
        EXPECT_NEAR(look.skyScale, c.skyScale, 1e-5f);
    }
}

}  // namespace
}  // namespace sq
