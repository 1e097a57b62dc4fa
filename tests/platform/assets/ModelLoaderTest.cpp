#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/ModelLoader.h"

#include "support/GlmPrint.h"
#include "GltfBuilder.h"
#include "support/TempDir.h"
#include "TestPictures.h"
#include "support/Tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace sq {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::GltfBuilder;
using test::TempDir;
using Container = GltfBuilder::Container;

constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;

// glTF's space seen from ours: the loader mirrors X.
glm::vec3 Mirror(const glm::vec3& v)
{
    return {-v.x, v.y, v.z};
}

// Rotation about +Y in glTF's (and glm's) sense: +90 degrees turns +Z towards +X.
glm::quat Yaw(float degrees)
{
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

json QuatJson(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_LT(glm::length(actual - expected), test::kVecTolerance)
        << ::testing::PrintToString(actual) << " vs " << ::testing::PrintToString(expected);
}

// 2 x 2 base colour picture of the cube.
const std::vector<std::uint8_t> kBarkPixels = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 4};

// A unit cube spanning x 1..2, y 0..1, z 0..1 in glTF, four corners per face, wound
// counter-clockwise seen from outside (glTF's front), without normals.
struct CubeGeometry {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint16_t> indices;
};

CubeGeometry MakeCube()
{
    struct Face {
        glm::vec3 normal, u, v; // u x v = normal
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    const glm::vec3 centre(1.5f, 0.5f, 0.5f);
    const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    CubeGeometry cube;
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint16_t>(cube.positions.size());
        for (const glm::vec2& c : corners) {
            cube.positions.push_back(centre + 0.5f * (f.normal + c.x * f.u + c.y * f.v));
            cube.uvs.push_back(0.5f * (c + glm::vec2(1.0f)));
        }
        for (int k : {0, 1, 2, 0, 2, 3}) {
            cube.indices.push_back(static_cast<std::uint16_t>(base + k));
        }
    }
    return cube;
}

// Root (moved, turned +90 degrees about Y) -> Cube (scaled 2, textured cube mesh), and a clip
// "Wave" with two LINEAR channels: Root's translation and Cube's rotation.
GltfBuilder CubeModel()
{
    GltfBuilder b;
    const CubeGeometry cube = MakeCube();
    const int positions = b.AddVec3(cube.positions);
    const int uvs = b.AddVec2(cube.uvs);
    const int indices = b.AddIntegers(cube.indices, kUnsignedShort, "SCALAR");
    b.Add("meshes", {{"name", "CubeMesh"},
                     {"primitives",
                      {{{"attributes", {{"POSITION", positions}, {"TEXCOORD_0", uvs}}},
                        {"indices", indices},
                        {"material", 0}}}}});
    const std::vector<std::uint8_t> png = test::EncodePng(2, 2, kBarkPixels);
    const int pictureView = b.AddView(png.data(), png.size());
    b.Add("images", {{"bufferView", pictureView}, {"mimeType", "image/png"}, {"name", "bark"}});
    b.Add("textures", {{"source", 0}});
    b.Add("materials", {{"name", "Bark"},
                        {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1.0, 0.75}},
                                                  {"baseColorTexture", {{"index", 0}}}}},
                        {"emissiveFactor", {0.125, 0.25, 0.5}},
                        {"alphaMode", "BLEND"},
                        {"doubleSided", true}});
    b.Add("nodes", {{"name", "Root"},
                    {"translation", {1.0, 2.0, 3.0}},
                    {"rotation", QuatJson(Yaw(90.0f))},
                    {"children", {1}}});
    b.Add("nodes", {{"name", "Cube"}, {"mesh", 0}, {"scale", {2.0, 2.0, 2.0}}});
    b.Add("scenes", {{"nodes", {0}}});
    b.Doc()["scene"] = 0;

    const int moveTimes = b.AddFloats({0.0f, 1.0f, 2.0f});
    const int moveValues = b.AddVec3({{0, 0, 0}, {1, 0, 0}, {1, 2, 3}});
    const int turnTimes = b.AddFloats({0.0f, 2.0f});
    const int turnValues = b.AddVec4({glm::vec4(0, 0, 0, 1), glm::vec4(0, std::sin(glm::radians(45.0f)), 0,
                                                                       std::cos(glm::radians(45.0f)))});
    b.Add("animations", {{"name", "Wave"},
                         {"samplers",
                          {{{"input", moveTimes}, {"output", moveValues}, {"interpolation", "LINEAR"}},
                           {{"input", turnTimes}, {"output", turnValues}}}},
                         {"channels",
                          {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}},
                           {{"sampler", 1}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}});
    return b;
}

fs::path MakeAssetsFolder(const TempDir& tmp)
{
    fs::create_directories(tmp.Path() / "assets");
    return tmp.Path() / "assets";
}

class ModelLoaderTest : public ::testing::Test {
protected:
    fs::path AssetFile(const std::string& relative) const { return tmp.Path() / "assets" / relative; }

    ModelData Load(const std::string& relative) const { return ModelLoader::Load(root, relative); }

    TempDir tmp;
    AssetRoot root{MakeAssetsFolder(tmp)};
};

void ExpectCube(const ModelData& model)
{
    ASSERT_EQ(model.nodes.size(), 2u);
    EXPECT_EQ(model.roots, std::vector<int>{0});
    const ModelNode& rootNode = model.nodes[0];
    const ModelNode& cubeNode = model.nodes[1];
    EXPECT_EQ(rootNode.name, "Root");
    EXPECT_EQ(rootNode.parent, -1);
    EXPECT_EQ(rootNode.children, std::vector<int>{1});
    EXPECT_EQ(rootNode.mesh, -1);
    EXPECT_EQ(rootNode.local.translation, glm::vec3(-1.0f, 2.0f, 3.0f));
    // glTF turned +Z towards +X; mirrored, the same turn takes +Z towards -X.
    ExpectNear(rootNode.local.rotation * glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0));
    EXPECT_EQ(cubeNode.name, "Cube");
    EXPECT_EQ(cubeNode.parent, 0);
    EXPECT_EQ(cubeNode.mesh, 0);
    EXPECT_EQ(cubeNode.local.scale, glm::vec3(2.0f));
    EXPECT_EQ(cubeNode.local.translation, glm::vec3(0.0f));

    ASSERT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.meshes[0].name, "CubeMesh");
    ASSERT_EQ(model.meshes[0].primitives.size(), 1u);
    const ModelPrimitive& primitive = model.meshes[0].primitives[0];
    const ModelMesh& mesh = primitive.mesh;
    EXPECT_EQ(primitive.material, 0);
    EXPECT_EQ(mesh.boundsMin, glm::vec3(-2.0f, 0.0f, 0.0f));
    EXPECT_EQ(mesh.boundsMax, glm::vec3(-1.0f, 1.0f, 1.0f));
    // No normals in the file: flat ones, so every triangle corner is a vertex of its own.
    ASSERT_EQ(mesh.indices.size(), 36u);
    ASSERT_EQ(mesh.positions.size(), 36u);
    EXPECT_EQ(mesh.normals.size(), 36u);
    EXPECT_EQ(mesh.uvs.size(), 36u);
    ASSERT_EQ(mesh.colors.size(), 36u);
    EXPECT_EQ(mesh.colors[17], glm::vec4(1.0f));
    const glm::vec3 centre(-1.5f, 0.5f, 0.5f);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
        const glm::vec3 n = mesh.normals[mesh.indices[i]];
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3 << " faces inwards";
        ExpectNear(glm::normalize(glm::cross(b - a, c - a)), n);
        EXPECT_EQ(mesh.normals[mesh.indices[i + 1]], n);
        EXPECT_EQ(mesh.normals[mesh.indices[i + 2]], n);
    }

    ASSERT_EQ(model.materials.size(), 1u);
    const ModelMaterial& material = model.materials[0];
    EXPECT_EQ(material.name, "Bark");
    EXPECT_EQ(material.baseColorFactor, glm::vec4(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_EQ(material.emissiveFactor, glm::vec3(0.125f, 0.25f, 0.5f));
    EXPECT_EQ(material.alphaMode, ModelAlphaMode::Blend);
    EXPECT_TRUE(material.Transparent());
    EXPECT_TRUE(material.doubleSided);
    ASSERT_EQ(material.baseColorImage, 0);
    ASSERT_EQ(model.images.size(), 1u);
    EXPECT_EQ(model.images[0].Width(), 2);
    EXPECT_EQ(model.images[0].Pixels(), kBarkPixels);

    ASSERT_EQ(model.animations.size(), 1u);
    const ModelAnimation& wave = model.animations[0];
    EXPECT_EQ(wave.name, "Wave");
    EXPECT_EQ(wave.duration, 2.0f);
    ASSERT_EQ(wave.channels.size(), 2u);
    const ModelAnimChannel& move = wave.channels[0];
    EXPECT_EQ(move.node, 0);
    EXPECT_EQ(move.path, ModelAnimPath::Translation);
    EXPECT_EQ(move.interpolation, ModelAnimInterpolation::Linear);
    EXPECT_EQ(move.times, (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(move.vectors, (std::vector<glm::vec3>{{0, 0, 0}, {-1, 0, 0}, {-1, 2, 3}}));
    ExpectNear(SampleVector(move, 1.5f), glm::vec3(-1.0f, 1.0f, 1.5f));
    const ModelAnimChannel& turn = wave.channels[1];
    EXPECT_EQ(turn.node, 1);
    EXPECT_EQ(turn.path, ModelAnimPath::Rotation);
    ASSERT_EQ(turn.rotations.size(), 2u);
    const float half = std::sqrt(0.5f);
    ExpectNear(SampleRotation(turn, 1.0f) * glm::vec3(0, 0, 1), glm::vec3(-half, 0.0f, half));
    ExpectNear(SampleRotation(turn, 5.0f) * glm::vec3(0, 0, 1), glm::vec3(-1.0f, 0.0f, 0.0f));
}

TEST_F(ModelLoaderTest, LoadsTheCubeFromEveryContainer)
{
    struct Case {
        Container container;
        std::string path;
    };
    const Case cases[] = {
        {Container::Embedded, "models/cube.gltf"},
        {Container::External, "models/external/cube.gltf"},
        {Container::Binary, "models/cube.glb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CubeModel().Write(AssetFile(c.path), c.container);
        const ModelData model = Load(c.path);
        EXPECT_EQ(model.source, c.path);
        ExpectCube(model);
    }
}

TEST_F(ModelLoaderTest, AModelFacingPlusZInGltfFacesPlusZInTheGame)
{
    // A marker triangle: its nose on the model's front (+Z in glTF), a point on its own right
    // hand (which, facing +Z in a right-handed space, is -X) and one on top.
    GltfBuilder b;
    const glm::vec3 nose(0, 0, 1), rightHand(-1, 0, 0), top(0, 1, 0);
    b.Add("meshes", {{"primitives", {{{"attributes", {{"POSITION", b.AddVec3({nose, rightHand, top})}}}}}}});
    b.Add("nodes", {{"mesh", 0}});
    b.Write(AssetFile("marker.gltf"), Container::Embedded);
    const ModelData model = Load("marker.gltf");
    const ModelMesh& mesh = model.meshes.at(0).primitives.at(0).mesh;
    const auto has = [&](const glm::vec3& p) {
        return std::find(mesh.positions.begin(), mesh.positions.end(), p) != mesh.positions.end();
    };
    EXPECT_TRUE(has(glm::vec3(0, 0, 1))) << "the front stays on +Z (forward)";
    EXPECT_TRUE(has(glm::vec3(1, 0, 0))) << "the model's right hand lands on +X (right)";
    EXPECT_TRUE(has(glm::vec3(0, 1, 0))) << "the top stays up";
}

TEST_F(ModelLoaderTest, SplitsNodeMatricesIntoTheMirroredTransform)
{
    const glm::mat4 turn = glm::mat4_cast(glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, -0.2f)));
    const glm::mat4 move = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
    const glm::mat4 matrices[] = {
        move * turn * glm::scale(glm::mat4(1.0f), glm::vec3(1, 2, 3)),
        move * turn * glm::scale(glm::mat4(1.0f), glm::vec3(-1, 2, 3)), // a mirroring node
        glm::mat4(1.0f),
    };
    for (const glm::mat4& m : matrices) {
        GltfBuilder b;
        json values = json::array();
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                values.push_back(m[column][row]);
            }
        }
        b.Add("nodes", {{"name", "M"}, {"matrix", values}});
        b.Write(AssetFile("matrix.gltf"), Container::Embedded);
        const ModelTransform local = Load("matrix.gltf").nodes.at(0).local;
        EXPECT_NEAR(std::fabs(local.scale.y), glm::length(glm::vec3(m[1])), test::kVecTolerance);
        // The game transform of a mirrored point is the mirror of the glTF transform of the point.
        for (const glm::vec3& p : {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0.5f, -2, 4)}) {
            const glm::vec3 gltf = glm::vec3(m * glm::vec4(p, 1.0f));
            const glm::vec3 game = glm::vec3(local.Matrix() * glm::vec4(Mirror(p), 1.0f));
            ExpectNear(game, Mirror(gltf));
        }
    }
}

// One triangle (0,0,0), (1,0,0), (0,1,0) with normals along +X; `extra` adds attributes.
ModelMesh LoadTriangle(const fs::path& file, const AssetRoot& root,
                       const std::function<void(GltfBuilder&, json& primitive)>& extra)
{
    GltfBuilder b;
    json primitive = {{"attributes",
                       {{"POSITION", b.AddVec3({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})},
                        {"NORMAL", b.AddVec3({{2, 0, 0}, {1, 0, 0}, {1, 0, 0}})}}}};
    extra(b, primitive);
    b.Add("meshes", {{"primitives", {primitive}}});
    b.Add("nodes", {{"mesh", 0}});
    b.Write(file, Container::Embedded);
    return ModelLoader::Load(root, file.filename().string()).meshes.at(0).primitives.at(0).mesh;
}

TEST_F(ModelLoaderTest, ReadsEveryVertexAttributeEncoding)
{
    using Extra = std::function<void(GltfBuilder&, json&)>;
    struct Case {
        std::string name;
        Extra extra;
        std::vector<glm::vec4> colors;
        std::vector<glm::vec2> uvs;
        std::vector<std::uint32_t> indices;
    };
    const std::vector<glm::vec4> white(3, glm::vec4(1.0f));
    const std::vector<glm::vec2> zeroUv(3, glm::vec2(0.0f));
    const std::vector<std::uint32_t> swapped = {0, 2, 1}; // the mirror reverses the winding
    const Case cases[] = {
        {"nothing extra", [](GltfBuilder&, json&) {}, white, zeroUv, swapped},
        {"colours as float VEC4",
         [](GltfBuilder& b, json& p) { p["attributes"]["COLOR_0"] = b.AddVec4({{1, 0, 0, 0.5f}, {0, 1, 0, 1}, {0, 0, 1, 0}}); },
         {{1, 0, 0, 0.5f}, {0, 1, 0, 1}, {0, 0, 1, 0}}, zeroUv, swapped},
        {"colours as normalized UNSIGNED_BYTE VEC3",
         [](GltfBuilder& b, json& p) {
             p["attributes"]["COLOR_0"] =
                 b.AddIntegers(std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 51}, kUnsignedByte, "VEC3", true);
         },
         {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 0.2f, 1}}, zeroUv, swapped},
        {"colours as normalized UNSIGNED_SHORT VEC4",
         [](GltfBuilder& b, json& p) {
             p["attributes"]["COLOR_0"] = b.AddIntegers(
                 std::vector<std::uint16_t>{65535, 0, 0, 65535, 0, 65535, 0, 0, 0, 0, 0, 13107}, kUnsignedShort, "VEC4",
                 true);
         },
         {{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 0, 0.2f}}, zeroUv, swapped},
        {"uv as float",
         [](GltfBuilder& b, json& p) { p["attributes"]["TEXCOORD_0"] = b.AddVec2({{0, 0}, {1, 0.5f}, {0.25f, 1}}); },
         white, {{0, 0}, {1, 0.5f}, {0.25f, 1}}, swapped},
        {"uv as normalized UNSIGNED_BYTE",
         [](GltfBuilder& b, json& p) {
             p["attributes"]["TEXCOORD_0"] =
                 b.AddIntegers(std::vector<std::uint8_t>{0, 255, 255, 0, 51, 51}, kUnsignedByte, "VEC2", true);
         },
         white, {{0, 1}, {1, 0}, {0.2f, 0.2f}}, swapped},
        {"indices as UNSIGNED_BYTE",
         [](GltfBuilder& b, json& p) {
             p["indices"] = b.AddIntegers(std::vector<std::uint8_t>{2, 0, 1}, kUnsignedByte, "SCALAR");
         },
         white, zeroUv, {2, 1, 0}},
        {"indices as UNSIGNED_INT",
         [](GltfBuilder& b, json& p) {
             p["indices"] = b.AddIntegers(std::vector<std::uint32_t>{1, 2, 0, 0, 1, 2}, kUnsignedInt, "SCALAR");
         },
         white, zeroUv, {1, 0, 2, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModelMesh mesh = LoadTriangle(AssetFile("triangle.gltf"), root, c.extra);
        EXPECT_EQ(mesh.positions, (std::vector<glm::vec3>{{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}}));
        // Normals from the file: mirrored and made unit length, vertices kept as they are.
        EXPECT_EQ(mesh.normals, std::vector<glm::vec3>(3, glm::vec3(-1, 0, 0)));
        ASSERT_EQ(mesh.colors.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_LT(glm::length(mesh.colors[i] - c.colors[i]), test::kVecTolerance) << "colour " << i;
            EXPECT_LT(glm::length(mesh.uvs[i] - c.uvs[i]), test::kVecTolerance) << "uv " << i;
        }
        EXPECT_EQ(mesh.indices, c.indices);
        EXPECT_EQ(mesh.boundsMin, glm::vec3(-1, 0, 0));
        EXPECT_EQ(mesh.boundsMax, glm::vec3(0, 1, 0));
    }
}

TEST_F(ModelLoaderTest, FillsMaterialDefaults)
{
    GltfBuilder b;
    const int positions = b.AddVec3({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    b.Add("materials", json::object());
    b.Add("materials", {{"alphaMode", "MASK"}, {"alphaCutoff", 0.25}});
    b.Add("meshes", {{"primitives",
                      {{{"attributes", {{"POSITION", positions}}}},
                       {{"attributes", {{"POSITION", positions}}}, {"material", 1}}}}});
    b.Write(AssetFile("plain.gltf"), Container::Embedded);
    const ModelData model = Load("plain.gltf");
    EXPECT_EQ(model.meshes.at(0).primitives.at(0).material, -1);
    EXPECT_EQ(model.meshes.at(0).primitives.at(1).material, 1);
    const ModelMaterial& plain = model.materials.at(0);
    EXPECT_EQ(plain.baseColorFactor, glm::vec4(1.0f));
    EXPECT_EQ(plain.emissiveFactor, glm::vec3(0.0f));
    EXPECT_EQ(plain.baseColorImage, -1);
    EXPECT_EQ(plain.alphaMode, ModelAlphaMode::Opaque);
    EXPECT_FALSE(plain.Transparent());
    EXPECT_FALSE(plain.doubleSided);
    const ModelMaterial& mask = model.materials.at(1);
    EXPECT_EQ(mask.alphaMode, ModelAlphaMode::Mask);
    EXPECT_FALSE(mask.Transparent());
    EXPECT_EQ(mask.alphaCutoff, 0.25f);
}

TEST_F(ModelLoaderTest, ReadsStepAndCubicChannelsAndSkipsMorphWeights)
{
    GltfBuilder b;
    b.Add("nodes", {{"name", "A"}});
    const int stepTimes = b.AddFloats({0.0f, 1.0f});
    const int stepValues = b.AddVec3({{1, 1, 1}, {2, 3, 4}});
    const int cubicTimes = b.AddFloats({0.5f, 3.0f});
    // Per key: in-tangent, value, out-tangent.
    const int cubicValues = b.AddVec3({{9, 9, 9}, {1, 0, 5}, {9, 9, 9}, {7, 7, 7}, {2, 0, 6}, {7, 7, 7}});
    const int weightValues = b.AddFloats({0.0f, 1.0f});
    b.Add("animations", {{"name", "Idle"},
                         {"samplers",
                          {{{"input", stepTimes}, {"output", stepValues}, {"interpolation", "STEP"}},
                           {{"input", cubicTimes}, {"output", cubicValues}, {"interpolation", "CUBICSPLINE"}},
                           {{"input", stepTimes}, {"output", weightValues}}}},
                         {"channels",
                          {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "scale"}}}},
                           {{"sampler", 1}, {"target", {{"node", 0}, {"path", "translation"}}}},
                           {{"sampler", 2}, {"target", {{"node", 0}, {"path", "weights"}}}}}}});
    b.Write(AssetFile("idle.glb"), Container::Binary);
    const ModelData model = Load("idle.glb");
    const ModelAnimation* idle = model.FindAnimation("Idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->duration, 3.0f);
    ASSERT_EQ(idle->channels.size(), 2u);
    const ModelAnimChannel& scale = idle->channels[0];
    EXPECT_EQ(scale.interpolation, ModelAnimInterpolation::Step);
    EXPECT_EQ(scale.vectors, (std::vector<glm::vec3>{{1, 1, 1}, {2, 3, 4}})); // scales are not mirrored
    EXPECT_EQ(SampleVector(scale, 0.99f), glm::vec3(1.0f));
    const ModelAnimChannel& move = idle->channels[1];
    EXPECT_EQ(move.interpolation, ModelAnimInterpolation::Linear);
    EXPECT_EQ(move.times, (std::vector<float>{0.5f, 3.0f}));
    EXPECT_EQ(move.vectors, (std::vector<glm::vec3>{{-1, 0, 5}, {-2, 0, 6}}));
    bool warned = false;
    for (const std::string& w : model.warnings) {
        warned = warned || w.find("morph weights") != std::string::npos;
    }
    EXPECT_TRUE(warned);
}

TEST_F(ModelLoaderTest, LoadsPicturesFromFilesAndDataUris)
{
    const std::vector<std::uint8_t> png = test::EncodePng(2, 2, kBarkPixels);
    tmp.Write("assets/textures/bark.png", png);
    const std::string uris[] = {"../textures/bark.png", "data:image/png;base64," + test::Base64(png)};
    for (const std::string& uri : uris) {
        SCOPED_TRACE(uri.substr(0, 30));
        GltfBuilder b;
        b.Add("images", {{"uri", uri}});
        b.Write(AssetFile("models/pictured.gltf"), Container::Embedded);
        const ModelData model = Load("models/pictured.gltf");
        ASSERT_EQ(model.images.size(), 1u);
        EXPECT_EQ(model.images[0].Pixels(), kBarkPixels);
    }
}

TEST_F(ModelLoaderTest, RefusesBrokenModelsWithTheFileAndTheReason)
{
    const auto cube = [this](const std::string& path, const std::function<void(GltfBuilder&)>& edit,
                             Container container = Container::Embedded) {
        GltfBuilder b = CubeModel();
        edit(b);
        b.Write(AssetFile(path), container, "cube.bin");
        return path;
    };
    const auto triangleWithIndices = [this](const std::vector<std::uint16_t>& indices) {
        GltfBuilder b;
        const int positions = b.AddVec3({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        const int index = b.AddIntegers(indices, kUnsignedShort, "SCALAR");
        b.Add("meshes", {{"primitives", {{{"attributes", {{"POSITION", positions}}}, {"indices", index}}}}});
        b.Write(AssetFile("models/tri.gltf"), Container::Embedded);
        return std::string("models/tri.gltf");
    };
    const std::vector<std::uint8_t> png = test::EncodePng(2, 2, kBarkPixels);
    tmp.Write("outside.bin", std::string(1024, '\0'));
    tmp.Write("outside.png", png);

    struct Case {
        std::string name;
        std::function<std::string()> write; // returns the asset path to load
        std::string reason;
    };
    const Case cases[] = {
        {"missing file", [] { return std::string("models/none.gltf"); }, "file not found under assets root"},
        {"bad JSON",
         [this] {
             tmp.Write("assets/models/bad.gltf", "{ \"asset\": { \"version\": \"2.0\" ");
             return std::string("models/bad.gltf");
         },
         "could not be read as glTF 2.0"},
        {"not glTF 2.0",
         [this] {
             tmp.Write("assets/models/old.gltf", "{ \"asset\": { \"version\": \"1.0\" } }");
             return std::string("models/old.gltf");
         },
         "expected glTF 2.0"},
        {"truncated .glb",
         [this] {
             CubeModel().Write(AssetFile("models/cut.glb"), Container::Binary);
             fs::resize_file(AssetFile("models/cut.glb"), 100);
             return std::string("models/cut.glb");
         },
         "could not be read as glTF 2.0"},
        {"missing buffer file",
         [&] {
             cube("models/cube.gltf", [](GltfBuilder&) {}, Container::External);
             fs::remove(AssetFile("models/cube.bin"));
             return std::string("models/cube.gltf");
         },
         "refers to models/cube.bin, which was not found under assets root"},
        {"buffer outside the root",
         [&] {
             GltfBuilder b = CubeModel();
             b.Write(AssetFile("models/cube.gltf"), Container::External, "../../outside.bin");
             return std::string("models/cube.gltf");
         },
         "refers to a file outside the assets root"},
        {"buffer through a link out of the root",
         [&] {
             cube("models/cube.gltf", [](GltfBuilder&) {}, Container::External);
             fs::rename(AssetFile("models/cube.bin"), tmp.Path() / "moved.bin");
             fs::create_symlink(tmp.Path() / "moved.bin", AssetFile("models/cube.bin"));
             return std::string("models/cube.gltf");
         },
         "outside the assets root"},
        {"accessor past its buffer view",
         [&] { return cube("models/c.gltf", [](GltfBuilder& b) { b.Doc()["accessors"][0]["count"] = 25; }); },
         "expected the accessor to fit inside its buffer view"},
        {"accessor offset past its buffer view",
         [&] { return cube("models/c.gltf", [](GltfBuilder& b) { b.Doc()["accessors"][0]["byteOffset"] = 4; }); },
         "expected the accessor to fit inside its buffer view"},
        {"buffer view past its buffer",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) { b.Doc()["bufferViews"][1]["byteOffset"] = 100000; });
         },
         "expected the view to lie inside its buffer"},
        {"picture view past its buffer",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) { b.Doc()["bufferViews"][3]["byteLength"] = 1 << 20; });
         },
         "reaches past the end of buffer 0"},
        {"lines instead of triangles",
         [&] { return cube("models/c.gltf", [](GltfBuilder& b) { b.Doc()["meshes"][0]["primitives"][0]["mode"] = 1; }); },
         "draws LINES; expected TRIANGLES"},
        {"no positions",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) {
                 b.Doc()["meshes"][0]["primitives"][0]["attributes"].erase("POSITION");
             });
         },
         "has no POSITION attribute"},
        {"positions of the wrong type",
         [&] {
             return cube("models/c.gltf",
                         [](GltfBuilder& b) { b.Doc()["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 1; });
         },
         "is VEC2 of FLOAT; expected VEC3 of FLOAT"},
        {"index past the vertices", [&] { return triangleWithIndices({0, 1, 3}); },
         "expected indices below the vertex count"},
        {"half a triangle", [&] { return triangleWithIndices({0, 1, 2, 0}); }, "expected a multiple of 3"},
        {"unknown material",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) { b.Doc()["meshes"][0]["primitives"][0]["material"] = 4; });
         },
         "uses material 4"},
        {"missing picture file",
         [&] { return cube("models/c.gltf", [](GltfBuilder& b) { b.Doc()["images"][0] = {{"uri", "gone.png"}}; }); },
         "picture 0 'gone.png' was not found"},
        {"picture outside the root",
         [&] {
             return cube("models/c.gltf",
                         [](GltfBuilder& b) { b.Doc()["images"][0] = {{"uri", "../../outside.png"}}; });
         },
         "refers to a file outside the assets root"},
        {"broken picture",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) {
                 b.Doc()["images"][0] = {{"uri", "data:image/png;base64," + test::Base64({1, 2, 3, 4, 5, 6})}};
             });
         },
         "picture 0"},
        {"node with two parents",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) { b.Add("nodes", {{"name", "Other"}, {"children", {1}}}); });
         },
         "expected one parent per node"},
        {"node loop",
         [&] { return cube("models/c.gltf", [](GltfBuilder& b) { b.Doc()["nodes"][1]["children"] = {0}; }); },
         "is its own ancestor"},
        {"unknown mesh",
         [&] { return cube("models/c.gltf", [](GltfBuilder& b) { b.Doc()["nodes"][1]["mesh"] = 3; }); },
         "uses mesh 3"},
        {"channel for a missing node",
         [&] {
             return cube("models/c.gltf",
                         [](GltfBuilder& b) { b.Doc()["animations"][0]["channels"][0]["target"]["node"] = 7; });
         },
         "targets node 7"},
        {"key times out of order",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) {
                 b.Doc()["animations"][0]["samplers"][0]["input"] = b.AddFloats({0.0f, 2.0f, 1.0f});
             });
         },
         "expected strictly increasing"},
        {"values for other keys",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) {
                 b.Doc()["animations"][0]["samplers"][1]["output"] = b.AddVec4({{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
             });
         },
         "has 3 values for 2 key times"},
        {"empty file",
         [this] {
             tmp.Write("assets/models/empty.gltf", "");
             return std::string("models/empty.gltf");
         },
         "is empty"},
        {"number too large for a double",
         [this] {
             tmp.Write("assets/models/huge.gltf", R"({"asset": {"version": "2.0"}, "scene": 1e400})");
             return std::string("models/huge.gltf");
         },
         "could not be read as glTF 2.0"},
        // 300 bytes asking for 3e7 elements: refused before anything that size is allocated.
        {"accessor of zeros without a buffer view",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) {
                 b.Doc()["accessors"][0].erase("bufferView");
                 b.Doc()["accessors"][0]["count"] = 30000000;
             });
         },
         "has no buffer view"},
        {"sparse accessor",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) {
                 b.Doc()["accessors"][0].erase("bufferView");
                 b.Doc()["accessors"][0]["count"] = 300000000;
                 b.Doc()["accessors"][0]["sparse"] = {
                     {"count", 30000000},
                     {"indices", {{"bufferView", 0}, {"componentType", 5125}}},
                     {"values", {{"bufferView", 0}}}};
             });
         },
         "is sparse"},
        {"JPEG picture",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) {
                 const std::vector<std::uint8_t> rgb(4 * 4 * 3, 128);
                 b.Doc()["images"][0] = {{"uri", "data:image/jpeg;base64," + test::Base64(test::EncodeJpg(4, 4, rgb))}};
             });
         },
         "is a JPEG file; expected a PNG picture"},
        {"required extension",
         [&] {
             return cube("models/c.gltf", [](GltfBuilder& b) {
                 b.Doc()["extensionsUsed"] = {"EXT_meshopt_compression"};
                 b.Doc()["extensionsRequired"] = {"EXT_meshopt_compression"};
             });
         },
         "requires the glTF extension EXT_meshopt_compression"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(tmp.Path() / "assets/models", ec);
        fs::remove(tmp.Path() / "moved.bin", ec);
        const std::string path = c.write();
        try {
            Load(path);
            ADD_FAILURE() << "loaded a broken model";
        } catch (const AssetError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace sq
