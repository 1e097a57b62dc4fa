#include "platform/render/MeshRenderer.h"

#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshData.h"
#include "platform/core/SceneOrder.h"
#include "platform/render/RenderRegistry.h"

namespace sq {

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color).Field("intensity", &Light::intensity);
}
namespace {

// Built-in shapes for props and tests; sizes are one unit across, flat shaded.
std::shared_ptr<MeshAsset> MakeShape(const std::string& shape) {
    MeshData m;
    if (shape == "box") m = MeshData::Box(Vec3(1.f));
    else if (shape == "sphere") m = MeshData::Icosphere(0.5f, 1);
    else if (shape == "quad") m = MeshData::Quad(Vec2(1.f));
    else if (shape == "disc") m = MeshData::Disc(0.5f, 24, Vec4(1.f), Vec4(1.f));
    else if (shape == "cylinder") m = MeshData::Cylinder(0.5f, 1.f, 16);
    else if (shape == "cone") m = MeshData::Cone(0.5f, 1.f, 16);
    else return nullptr;
    std::vector<MeshData> subs;
    subs.push_back(m.MakeFlat());
    return std::make_shared<MeshAsset>(shape, std::move(subs));
}

}  // namespace

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("shape", &MeshRenderer::shape)
        .Field("shapeColor", &MeshRenderer::shapeColor)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("shadowFallback", &MeshRenderer::shadowFallback)
        .Validate([](const MeshRenderer& r) -> std::optional<std::string> {
            if (r.shape.empty()) return std::nullopt;
            static const char* known[] = {"box", "sphere", "quad", "disc", "cylinder", "cone"};
            for (const char* k : known) {
                if (r.shape == k) return std::nullopt;
            }
            return "a shape of box, sphere, quad, disc, cylinder or cone (not '" + r.shape + "')";
        });
}

void MeshRenderer::OnCreate() {
    // A mesh already set wins over `shape`, and its materials are left alone.
    if (mesh || shape.empty()) return;
    mesh = MakeShape(shape);
    if (!mesh) return;
    auto mat = std::make_shared<Material>();
    mat->name = shape;
    mat->color = shapeColor;
    materials_ = {mat};
}

void MeshRenderer::OnShown() { scene().GetOrAddSystem<RenderRegistry>().Add(*this); }

void MeshRenderer::OnHidden() { scene().GetOrAddSystem<RenderRegistry>().Remove(*this); }

Bounds MeshRenderer::worldBounds() const {
    // Without a mesh the box is a point at the object's position.
    if (!mesh) return Bounds{transform().position(), Vec3(0.f)};
    return mesh->bounds().Transformed(transform().localToWorld());
}

void Environment::Describe(TypeBuilder<Environment>& t) {
    t.Field("ambientSky", &Environment::ambientSky)
        .Field("ambientGround", &Environment::ambientGround)
        .Field("ambientIntensity", &Environment::ambientIntensity)
        .Field("fog", &Environment::fog)
        .Field("fogColor", &Environment::fogColor)
        .Field("fogStart", &Environment::fogStart)
        .Field("fogEnd", &Environment::fogEnd)
        .Field("skyTop", &Environment::skyTop)
        .Field("skyHorizon", &Environment::skyHorizon)
        .Field("skyExposure", &Environment::skyExposure)
        .Field("dayExposure", &Environment::dayExposure)
        .Field("nightExposure", &Environment::nightExposure)
        .Field("skyNightTop", &Environment::skyNightTop)
        .Field("skyNightHorizon", &Environment::skyNightHorizon)
        .Field("ambientNightSky", &Environment::ambientNightSky)
        .Field("ambientNightGround", &Environment::ambientNightGround)
        .Field("moonColor", &Environment::moonColor)
        .Field("moonIntensity", &Environment::moonIntensity)
        .Field("rimColor", &Environment::rimColor)
        .Field("rimIntensity", &Environment::rimIntensity)
        .Validate([](const Environment& e) -> std::optional<std::string> {
            if (!(e.dayExposure > e.nightExposure)) return "dayExposure above nightExposure";
            return std::nullopt;
        });
}

Environment::Look Environment::CurrentLook() {
    auto rgb = [](const Color& c) { return Vec3(c.r, c.g, c.b); };
    const float exposure = skyMaterial().GetFloat("_Exposure", skyExposure);
    // 1 in full day, 0 at night.
    const float day = Clamp((exposure - nightExposure) / (dayExposure - nightExposure), 0.f, 1.f);
    Look look;
    look.skyTop = glm::mix(rgb(skyNightTop), rgb(skyTop), day);
    look.skyHorizon = glm::mix(rgb(skyNightHorizon), rgb(skyHorizon), day);
    look.ambientSky = glm::mix(rgb(ambientNightSky), rgb(ambientSky), day) * ambientIntensity;
    look.ambientGround = glm::mix(rgb(ambientNightGround), rgb(ambientGround), day) * ambientIntensity;
    look.night = 1.f - day;
    look.moonLight = rgb(moonColor) * (moonIntensity * look.night);
    look.rimLight = rgb(rimColor) * (rimIntensity * look.night);
    if (day <= 0.f) {
        look.skyScale = nightExposure > 0.f ? Clamp(exposure / nightExposure, 0.f, 1.f) : 0.f;
    }
    return look;
}

namespace {
// The first shown one of a registry list in scene order (marked ones are shown no more).
template <class T>
T* FirstShown(const std::vector<T*>& items) {
    if (items.size() == 1) return items.front()->isShown() ? items.front() : nullptr;
    std::vector<T*> shown;
    for (T* t : items) {
        if (t->isShown()) shown.push_back(t);
    }
    return SceneOrder::First(shown);
}
}  // namespace

Light* Light::First(const Scene& scene) {
    const RenderRegistry* registry = scene.GetSystem<RenderRegistry>();
    return registry ? FirstShown(registry->lights()) : nullptr;
}

void Light::OnShown() { scene().GetOrAddSystem<RenderRegistry>().Add(*this); }
void Light::OnHidden() { scene().GetOrAddSystem<RenderRegistry>().Remove(*this); }

Environment* Environment::Current() {
    Scene* s = Scene::Current();
    return s ? Current(*s) : nullptr;
}

Environment* Environment::Current(const Scene& scene) {
    const RenderRegistry* registry = scene.GetSystem<RenderRegistry>();
    return registry ? FirstShown(registry->environments()) : nullptr;
}

void Environment::OnShown() { scene().GetOrAddSystem<RenderRegistry>().Add(*this); }
void Environment::OnHidden() { scene().GetOrAddSystem<RenderRegistry>().Remove(*this); }

void Environment::OnCreate() { skyMaterial(); }

Material& Environment::skyMaterial() {
    if (!sky_) {
        sky_ = std::make_shared<Material>();
        sky_->name = "Sky";
        // Copied once, when the material is made; later changes to skyExposure do not reach it.
        sky_->SetFloat("_Exposure", skyExposure);
    }
    return *sky_;
}

}  // namespace sq
