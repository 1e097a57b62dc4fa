#pragma once

// A glTF 2.0 model as plain data in the game's own space, ready for the renderer and the animation
// system. ModelLoader fills it; nothing here touches the GPU.
//
// Coordinates. glTF is right-handed with +Y up and the front of a model towards +Z. The game is
// left-handed: +X right, +Y up, +Z forward. The loader mirrors the X axis, in one place:
//   positions, normals, translations   (x, y, z)    -> (-x, y, z)
//   rotations (quaternion)             (x, y, z, w) -> (x, -y, -z, w)
//   scales                             unchanged
//   triangles                          winding reversed (corners 1 and 2 swapped)
// So a model must FACE +Z IN glTF (the glTF convention, which Blender's default export and glTF
// viewers follow) to face +Z (forward) in the game, with its own right hand ending up on +X and its
// top on +Y: it looks the same, not mirrored. A glTF rotation of +90 degrees about +Y (turning +Z
// towards +X there) becomes a rotation turning +Z towards -X here.
//
// Triangles. In the game's space a triangle's front side is the one from which its corners run
// clockwise; equivalently cross(b - a, c - a) points out of the front side. Normals agree.
//
// Colours and pictures are passed on as stored: factors and vertex colours linear, base colour
// pictures sRGB. Texture coordinates are glTF's: (0, 0) is the first pixel of the picture, i.e.
// its top-left corner as ImageData stores it.

#include "platform/assets/ImageData.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sq {

// One glTF primitive as a CPU mesh; every attribute array has one entry per position.
struct ModelMesh {
    std::vector<glm::vec3> positions;  // in the node's local space
    std::vector<glm::vec3> normals;    // unit length; flat per triangle when the file has none
    std::vector<glm::vec4> colors;     // RGBA 0..1, white when the file has none
    std::vector<glm::vec2> uvs;        // TEXCOORD_0, (0, 0) when the file has none
    std::vector<std::uint32_t> indices; // three per triangle, always present
    glm::vec3 boundsMin{0.0f};         // smallest corner of the positions (0 when there are none)
    glm::vec3 boundsMax{0.0f};         // largest corner of the positions (0 when there are none)
};

// A mesh drawn with one material.
struct ModelPrimitive {
    ModelMesh mesh;    // the geometry
    int material = -1; // index into ModelData::materials, -1 for the default material
};

// A glTF mesh: the primitives a node draws.
struct ModelMeshGroup {
    std::string name;                      // as in the file (may be empty)
    std::vector<ModelPrimitive> primitives; // at least one
};

// How a material treats alpha.
enum class ModelAlphaMode { Opaque, Mask, Blend };

// The parts of a glTF metallic-roughness material the game draws.
struct ModelMaterial {
    std::string name;                          // as in the file (may be empty)
    glm::vec4 baseColorFactor{1.0f};           // linear RGBA multiplier
    int baseColorImage = -1;                   // index into ModelData::images, -1 for none
    glm::vec3 emissiveFactor{0.0f};            // linear RGB added light
    ModelAlphaMode alphaMode = ModelAlphaMode::Opaque; // as in the file
    float alphaCutoff = 0.5f;                  // for ModelAlphaMode::Mask
    bool doubleSided = false;                  // draw both sides

    // True when the material blends (alphaMode BLEND).
    bool Transparent() const noexcept { return alphaMode == ModelAlphaMode::Blend; }
};

// A local transform: scale first, then rotation, then translation.
struct ModelTransform {
    glm::vec3 translation{0.0f};               // in the parent's space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // unit quaternion (glm order: w, x, y, z)
    glm::vec3 scale{1.0f};                     // per axis

    // The matrix translation * rotation * scale.
    glm::mat4 Matrix() const;
};

// A node of the hierarchy.
struct ModelNode {
    std::string name;          // as in the file (may be empty, need not be unique)
    int parent = -1;           // index into ModelData::nodes, -1 for a root
    std::vector<int> children; // indices into ModelData::nodes, in file order
    ModelTransform local;      // relative to the parent (a glTF matrix is split into these)
    int mesh = -1;             // index into ModelData::meshes, -1 for none
};

// Which part of a node's transform a channel drives.
enum class ModelAnimPath { Translation, Rotation, Scale };

// How a channel moves between its keys (glTF CUBICSPLINE is loaded as Linear on its key values).
enum class ModelAnimInterpolation { Step, Linear };

// The keys of one node property.
struct ModelAnimChannel {
    int node = -1;                                              // index into ModelData::nodes
    ModelAnimPath path = ModelAnimPath::Translation;            // the driven property
    ModelAnimInterpolation interpolation = ModelAnimInterpolation::Linear; // between keys
    std::vector<float> times;                                   // seconds, strictly increasing, at least one
    std::vector<glm::vec3> vectors;                             // keys of a translation or scale channel
    std::vector<glm::quat> rotations;                           // keys of a rotation channel (unit length)
};

// A named clip of node animation channels.
struct ModelAnimation {
    std::string name;                       // as in the file (may be empty)
    float duration = 0.0f;                  // seconds from 0 to the last key of any channel
    std::vector<ModelAnimChannel> channels; // in file order
};

// A whole model. The loader returns it complete or throws; nothing is half-filled.
struct ModelData {
    std::string source;                     // the asset path it was loaded from
    std::vector<ModelNode> nodes;           // every node of the file, in file order
    std::vector<int> roots;                 // the nodes of the shown scene, in order
    std::vector<ModelMeshGroup> meshes;     // every mesh of the file, in file order
    std::vector<ModelMaterial> materials;   // every material of the file, in file order
    std::vector<ImageData> images;          // every picture of the file, decoded, in file order
    std::vector<ModelAnimation> animations; // every clip of the file, in file order
    std::vector<std::string> warnings;      // what was skipped or tolerated while loading

    // The index of the first node with this name, or -1.
    int FindNode(std::string_view name) const;

    // The first clip with this name, or nullptr.
    const ModelAnimation* FindAnimation(std::string_view name) const;
};

// The two keys of a channel around a time and how far the time is from the first to the second
// (0..1). Channels with the same key times share them: a pose finds them once for all of those.
struct ModelAnimKeys {
    std::size_t first = 0;
    std::size_t second = 0;
    float along = 0.0f;
};

// The keys around time t (seconds) among the first keyCount of `times` (at least one),
// clamped to the first and last key.
ModelAnimKeys FindAnimKeys(const std::vector<float>& times, std::size_t keyCount,
                           ModelAnimInterpolation interpolation, float t);

// A channel's key count as the samplers use it: its times, or its values where fewer.
std::size_t AnimKeyCount(const ModelAnimChannel& channel);

// A translation or scale channel's value at time t (seconds), clamped to the first and last key;
// the property's identity when the channel holds no vector keys.
glm::vec3 SampleVector(const ModelAnimChannel& channel, float t);

// A rotation channel's value at time t (seconds), clamped to the ends, spherically interpolated the
// short way; identity when the channel holds no rotation keys.
glm::quat SampleRotation(const ModelAnimChannel& channel, float t);

// The same between keys already found (FindAnimKeys over this channel's times and key count);
// the channel holds keys of its kind.
glm::vec3 SampleVector(const ModelAnimChannel& channel, const ModelAnimKeys& keys);
glm::quat SampleRotation(const ModelAnimChannel& channel, const ModelAnimKeys& keys);

// Writes the channel's value at time t into the property of `pose` that it drives.
void Sample(const ModelAnimChannel& channel, float t, ModelTransform& pose);

} // namespace sq
