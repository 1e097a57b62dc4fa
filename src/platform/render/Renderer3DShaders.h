#pragma once

#include <string>

// GLSL ES 3.00 sources of Renderer3D's programs. Mesh attributes use GpuMesh's locations.
namespace sq::shaders3d {

// Mesh vertex stage: world position, normal, colour and uv out; `flat`: normal and colour are
// the provoking vertex's (GpuMesh::FlatAttributes).
std::string MeshVertex(bool flat = false);
// Mesh fragment stage, lit (Lambert + hemisphere ambient, the sun's shadow map when `shadowed`,
// a few point lights and a rim light with `nightLights`) or unlit; both fog and emit.
// Untextured ones take no texture.
std::string MeshFragment(bool lit, bool textured = true, bool flat = false, bool shadowed = true,
                         bool nightLights = true);
// Shadow pass: model positions into the light's clip space.
std::string DepthVertex();
// Shadow pass: writes depth only.
std::string DepthFragment();
// Full-viewport triangle at the far plane.
std::string SkyVertex();
// Sky gradient by view direction (the same function fog fades to).
std::string SkyFragment();
// Billboard vertex stage: prebuilt corners, colour.
std::string BillboardVertex();
// Billboard fragment stage: soft round dot or texture.
std::string BillboardFragment();

}  // namespace sq::shaders3d
