#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sq {

class MeshAsset;
class Material;

/// Draws a mesh with one material per submesh at its object's transform.
class MeshRenderer : public Component {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void Describe(TypeBuilder<MeshRenderer>& t);

    /// Built-in shape made at load: "box", "sphere", "quad", "disc", "cylinder", "cone"
    /// (empty when the mesh comes from a model).
    std::string shape;
    /// Colour of the built-in shape's material.
    Color shapeColor{1.f, 1.f, 1.f, 1.f};
    std::shared_ptr<MeshAsset> mesh;
    /// Casts the sun's shadow (when the shadow map is on).
    bool castShadows = true;
    /// A blob shadow: drawn only while there is no shadow map (the weak devices' fallback), and
    /// casting none itself.
    bool shadowFallback = false;

    /// The renderer's materials, one per submesh (its own copies: changing one changes only this
    /// renderer).
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> m) { materials_ = std::move(m); }
    /// The first material (or null).
    Material* material() const { return materials_.empty() ? nullptr : materials_.front().get(); }
    /// World-space bounds of the mesh (empty at the object's position without a mesh).
    Bounds worldBounds() const;

    void OnCreate() override;
    /// Joins and leaves the scene's render registry.
    void OnShown() override;
    void OnHidden() override;

private:
    friend class RendererVisibility;
    std::vector<std::shared_ptr<Material>> materials_;
    bool visSeen_ = false;    // a camera saw it at the last visibility test
    uint64_t visFrame_ = 0;   // the visibility test that last found it shown
};

/// The one directional light: it shines along its object's forward axis.
class Light : public Component {
public:
    static constexpr const char* kTypeName = "Light";
    static void Describe(TypeBuilder<Light>& t);
    Color color{1.f, 0.945f, 0.839f, 1.f};  ///< warm sun, #FFF1D6
    float intensity = 0.65f;                ///< with the ambient, lit ground shows its own colour

    /// The first shown light of the scene (in scene order), or null.
    static Light* First(const Scene& scene);
    void OnShown() override;
    void OnHidden() override;
};

/// Scene-wide look: ambient light, fog and the sky. The sky's material carries "_Exposure".
class Environment : public Component {
public:
    static constexpr const char* kTypeName = "Environment";
    static void Describe(TypeBuilder<Environment>& t);
    /// The first shown environment of the current scene, or null.
    static Environment* Current();
    /// The first shown environment of the scene (in scene order), or null.
    static Environment* Current(const Scene& scene);

    Color ambientSky{0.81f, 0.91f, 0.95f, 1.f};
    Color ambientGround{0.54f, 0.6f, 0.42f, 1.f};
    float ambientIntensity = 0.55f;
    bool fog = true;
    Color fogColor{0.96f, 0.91f, 0.78f, 1.f};
    float fogStart = 25.f;
    float fogEnd = 90.f;
    Color skyTop{0.494f, 0.784f, 0.890f, 1.f};
    Color skyHorizon{0.965f, 0.906f, 0.784f, 1.f};
    float skyExposure = 1.f;  ///< starting "_Exposure" of the sky material
    /// The sky's "_Exposure" is daylight: at `dayExposure` and above the day colours above show
    /// as they are; towards `nightExposure` sky and ambient light blend into the night colours
    /// below (so night falls blue, not just dim).
    float dayExposure = 1.f;
    float nightExposure = 0.f;
    Color skyNightTop{0.106f, 0.141f, 0.251f, 1.f};      // #1B2440
    Color skyNightHorizon{0.165f, 0.208f, 0.345f, 1.f};  // #2A3558
    Color ambientNightSky{0.18f, 0.22f, 0.38f, 1.f};
    Color ambientNightGround{0.07f, 0.08f, 0.14f, 1.f};
    /// Moonlight as night falls: the scene's light turns towards this cool key (added to what is
    /// left of the sun), and a rim of `rimColor` outlines what stands up against the dark.
    Color moonColor{0.62f, 0.72f, 1.f, 1.f};
    float moonIntensity = 0.f;
    Color rimColor{0.55f, 0.66f, 1.f, 1.f};
    float rimIntensity = 0.f;
    /// What the sky and the ambient light look like at the sky's current "_Exposure".
    struct Look {
        Vec3 skyTop, skyHorizon, ambientSky, ambientGround;  // ambient scaled by its intensity
        float skyScale = 1.f;  // below night the sky darkens further by this
        float night = 0.f;     // 0 by day, 1 at night
        Vec3 moonLight{0.f};   // key light added by the moon (colour x intensity x night)
        Vec3 rimLight{0.f};    // rim light (colour x intensity x night)
    };
    Look CurrentLook();

    /// The sky material (its "_Exposure" scales the sky's brightness).
    Material& skyMaterial();
    void OnCreate() override;
    void OnShown() override;
    void OnHidden() override;

private:
    std::shared_ptr<Material> sky_;
};

}  // namespace sq
