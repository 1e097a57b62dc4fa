#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sq {

/// A small warm light at its object's position (a lantern, a lit window), fading smoothly to
/// nothing at `range`. One that glows only at night lights up as night falls (by the
/// Environment's daylight) and is out by day. Views take the few nearest (kMaxPointLights).
class PointLight : public Component {
public:
    static constexpr const char* kTypeName = "PointLight";
    static void Describe(TypeBuilder<PointLight>& t);

    Color color{1.f, 0.78f, 0.48f, 1.f};  ///< lamplight
    float intensity = 1.f;                ///< multiplies colour
    float range = 5.f;                    ///< scene units where the light has faded out
    bool nightOnly = true;                ///< lit only as the day fades

    /// Joins and leaves the scene's render registry.
    void OnShown() override;
    void OnHidden() override;
};

}  // namespace sq
