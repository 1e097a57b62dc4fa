#include "platform/render/PointLight.h"

#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderRegistry.h"

namespace sq {

void PointLight::Describe(TypeBuilder<PointLight>& t) {
    t.Field("color", &PointLight::color)
        .Field("intensity", &PointLight::intensity)
        .Field("range", &PointLight::range)
        .Field("nightOnly", &PointLight::nightOnly)
        .Validate([](const PointLight& l) -> std::optional<std::string> {
            if (!(l.range > 0.f)) return "a range above 0 (scene units)";
            if (!(l.intensity >= 0.f)) return "an intensity of 0 or more";
            return std::nullopt;
        });
}

void PointLight::OnShown() { scene().GetOrAddSystem<RenderRegistry>().Add(*this); }

void PointLight::OnHidden() { scene().GetOrAddSystem<RenderRegistry>().Remove(*this); }

}  // namespace sq
