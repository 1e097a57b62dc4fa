#include "platform/render/ModelCache.h"

#include <cmath>

#include "platform/assets/AssetRoot.h"
#include "platform/assets/ModelLoader.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

namespace sq {

namespace {

// Models mark their soft blob shadow by this node name.
constexpr const char* kBlobShadowNode = "ShadowBlob";

// The map is built on the first call, so it exists even if a static initialiser elsewhere asks for
// a model.
std::map<std::string, std::shared_ptr<ModelAsset>>& Cache() {
    static std::map<std::string, std::shared_ptr<ModelAsset>> cache;
    return cache;
}

// glTF stores vertex colours and colour factors in linear light; our renderer shades in the
// picture's own (sRGB) space, as the palette is written, so colours convert once on load.
float LinearToSrgb(float c) {
    // Clamping first keeps negatives out of pow and flattens anything above 1 to 1. For example
    // 0.002 takes the straight part and gives about 0.026, while 0.5 takes the curve and gives
    // about 0.735.
    c = Clamp01(c);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}

// Alpha is coverage, not light, so it passes through unconverted.
Vec4 LinearToSrgb(Vec4 c) { return Vec4(LinearToSrgb(c.r), LinearToSrgb(c.g), LinearToSrgb(c.b), c.a); }

MeshData ToMeshData(const ModelMesh& m) {
    MeshData d;
    d.positions = m.positions;
    d.normals = m.normals;
    d.colors.reserve(m.colors.size());
    for (const Vec4& c : m.colors) d.colors.push_back(LinearToSrgb(c));
    // glTF's uv (0, 0) is a picture's top-left; our textures keep rows from the bottom, as GL
    // and the captured photos do, so v turns over here and pictures flip on load (ToTexture).
    d.uvs.reserve(m.uvs.size());
    // A v of 0.25 becomes 0.75. This and the flip in ToTexture belong together: dropping just one
    // turns every picture upside down on its mesh.
    for (const Vec2& uv : m.uvs) d.uvs.emplace_back(uv.x, 1.f - uv.y);
    d.indices = m.indices;
    d.ComputeBounds();
    return d;
}

std::shared_ptr<Texture2D> ToTexture(const ImageData& img) {
    auto tex = std::make_shared<Texture2D>(img.Width(), img.Height(), PixelFormat::RGBA8, true);
    // Pictures are stored top row first; textures keep the bottom row first (see ToMeshData).
    ImageData upright = img;
    // The flip works in place, so it runs on a copy and the model's own image data stays as
    // loaded.
    upright.FlipVertically();
    tex->pixels() = upright.Pixels();
    tex->Apply();
    return tex;
}

}  // namespace

// The asset enters the map only at the end, so a load that throws leaves no half-built entry and
// the next call tries again. Callers share the returned asset, so a change to it shows for all of
// them.
std::shared_ptr<ModelAsset> ModelCache::Get(const AssetRoot& root, const std::string& path) {
    auto it = Cache().find(path);
    if (it != Cache().end()) return it->second;
    auto model = std::make_shared<ModelAsset>();
    model->data = ModelLoader::Load(root, path);
    std::vector<std::shared_ptr<Texture2D>> images;
    // One texture per image, in file order, so baseColorImage can index this list and materials
    // naming the same image get the same texture.
    for (const ImageData& img : model->data.images) images.push_back(ToTexture(img));
    for (const ModelMaterial& mm : model->data.materials) {
        auto mat = std::make_shared<Material>();
        mat->name = mm.name;
        mat->color = Color(LinearToSrgb(mm.baseColorFactor));
        // The added 1 only fills the fourth component so the colour conversion can be reused; Vec3
        // drops it again.
        mat->emissive = Vec3(LinearToSrgb(Vec4(mm.emissiveFactor, 1.f)));
        mat->transparent = mm.Transparent();
        mat->doubleSided = mm.doubleSided;
        // A negative or out-of-range index leaves the material without a picture instead of
        // failing the load.
        if (mm.baseColorImage >= 0 && mm.baseColorImage < static_cast<int>(images.size())) {
            mat->SetTexture("_MainTex", images[static_cast<size_t>(mm.baseColorImage)]);
        }
        model->materials.push_back(mat);
    }
    // Submeshes and material indices are pushed in step, so entry i of one belongs to entry i of
    // the other. Indices are stored unchecked here; Instantiate checks them.
    for (const ModelMeshGroup& g : model->data.meshes) {
        std::vector<MeshData> subs;
        std::vector<int> mats;
        for (const ModelPrimitive& p : g.primitives) {
            subs.push_back(ToMeshData(p.mesh));
            mats.push_back(p.material);
        }
        model->meshes.push_back(std::make_shared<MeshAsset>(g.name, std::move(subs)));
        model->meshMaterials.push_back(std::move(mats));
    }
    Cache()[path] = model;
    return model;
}

// Drops only the map's references: models still held elsewhere live on, and the next Get for their
// path loads a separate asset.
void ModelCache::Clear() { Cache().clear(); }

std::vector<SceneObject*> ModelCache::Instantiate(Scene& scene, const ModelAsset& model, SceneObject& parent) {
    const ModelData& d = model.data;
    std::vector<SceneObject*> made(d.nodes.size(), nullptr);
    // Parents come before children in a depth-first walk from the roots.
    std::vector<std::pair<int, SceneObject*>> stack;
    for (auto r = d.roots.rbegin(); r != d.roots.rend(); ++r) stack.emplace_back(*r, &parent);
    while (!stack.empty()) {
        auto [index, under] = stack.back();
        stack.pop_back();
        const ModelNode& n = d.nodes[static_cast<size_t>(index)];
        SceneObject& o = scene.CreateObject(n.name.empty() ? "node" : n.name, under);
        o.SetLayer(parent.layer());
        o.transform().SetLocalPosition(n.local.translation);
        o.transform().SetLocalRotation(n.local.rotation);
        o.transform().SetLocalScale(n.local.scale);
        made[static_cast<size_t>(index)] = &o;
        if (n.mesh >= 0 && n.mesh < static_cast<int>(model.meshes.size())) {
            MeshRenderer* r = o.AddComponent<MeshRenderer>();
            r->mesh = model.meshes[static_cast<size_t>(n.mesh)];
            std::vector<std::shared_ptr<Material>> mats;
            for (int mi : model.meshMaterials[static_cast<size_t>(n.mesh)]) {
                auto copy = std::make_shared<Material>();
                if (mi >= 0 && mi < static_cast<int>(model.materials.size())) *copy = *model.materials[static_cast<size_t>(mi)];
                mats.push_back(copy);
            }
            r->SetMaterials(std::move(mats));
            // The content's blob shadow: shown only where there is no shadow map.
            if (n.name == kBlobShadowNode) {
                r->shadowFallback = true;
                r->castShadows = false;
            }
        }
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) stack.emplace_back(*c, &o);
    }
    return made;
}

// On false (unknown node or no mesh) both output lists are left as they were; on true their old
// contents are replaced.
bool ModelCache::NodeTriangles(const ModelAsset& model, const std::string& node, std::vector<Vec3>& vertices,
                               std::vector<uint32_t>& indices) {
    const int n = model.data.FindNode(node);
    if (n < 0) return false;
    const int mesh = model.data.nodes[static_cast<size_t>(n)].mesh;
    if (mesh < 0) return false;
    vertices.clear();
    indices.clear();
    for (const ModelPrimitive& p : model.data.meshes[static_cast<size_t>(mesh)].primitives) {
        // Each primitive counts its indices from 0, so they shift by the vertices already
        // gathered: after a first primitive of 4 vertices, index 0 of the second becomes 4.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), p.mesh.positions.begin(), p.mesh.positions.end());
        for (uint32_t i : p.mesh.indices) indices.push_back(base + i);
    }
    return true;
}

}  // namespace sq
