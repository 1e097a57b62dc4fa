/*
 * Builds, checks and combines triangle meshes held as parallel vertex lists plus an index list.
 * The shape functions fill an empty mesh through Builder, which hands back the index of each new
 * vertex for use in triangles, and finish with ComputeBounds. Winding carries the facing: cross(b
 * - a, c - a) must point out of the surface, so corner order matters in each shape, in Append and
 * in MakeFlat. Those last two call Validate before they use an index, and Append checks its
 * argument before changing anything here.
 */
#include "platform/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace sq {

namespace {

// Shape functions raise smaller, zero or negative counts to this, which also keeps the divisions
// by the segment count away from zero.
constexpr int kMinSegments = 3;           // fewer cannot enclose anything
constexpr int kMinRings = 2;              // a sphere needs at least the two polar caps
constexpr int kMaxIcosphereSubdivisions = 6;  // 81920 triangles; more is never low-poly
// Triangles whose doubled area is below this (in squared model units) have no usable normal.
constexpr float kDegenerateArea = 1e-12f;

// Builds meshes from faces; every face passed in is wound so its normal points out.
class Builder {
public:
    explicit Builder(MeshData& mesh, const glm::vec4& color) : mesh_(mesh), color_(color) {}

    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        return Vertex(p, n, uv, color_);
    }
    // Adds one entry to all four attribute lists, so they stay the equal length Validate asks for.
    // The result is the new vertex's index: the first vertex gets 0, the next 1.
    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv,
                    const glm::vec4& color) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.uvs.push_back(uv);
        mesh_.colors.push_back(color);
        return static_cast<uint32_t>(mesh_.positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // A rectangle seen from its front: `right` and `up` are half extents as the viewer sees them.
    // In a left-handed world cross(up, right) points at the viewer.
    void Face(const glm::vec3& center, const glm::vec3& right, const glm::vec3& up) {
        // `right` and `up` need a length and different directions, since a zero cross product
        // cannot be normalized. With right = +X and up = +Y the normal is -Z, towards a viewer
        // looking along +Z.
        const glm::vec3 n = glm::normalize(glm::cross(up, right));
        const uint32_t bl = Vertex(center - right - up, n, {0, 0});
        const uint32_t tl = Vertex(center - right + up, n, {0, 1});
        const uint32_t tr = Vertex(center + right + up, n, {1, 1});
        const uint32_t br = Vertex(center + right - up, n, {1, 0});
        Triangle(bl, tl, tr);
        Triangle(bl, tr, br);
    }

private:
    MeshData& mesh_;
    glm::vec4 color_;
};

glm::vec3 RingPoint(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A cap in the plane y, facing up or down. Angles grow from +X towards +Z, which runs clockwise
// seen from above, so an upward cap walks the ring backwards.
void Cap(Builder& b, float radius, float y, int segments, bool facingUp, const glm::vec4& center,
         const glm::vec4& rim) {
    const glm::vec3 n(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
    const uint32_t c = b.Vertex({0, y, 0}, n, {0.5f, 0.5f}, center);
    const uint32_t first = c + 1;
    // One point more than there are segments: the last repeats the first position, so the
    // triangles can use j + 1 without wrapping round. Rim point i has index first + i.
    for (int i = 0; i <= segments; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / segments;
        const glm::vec2 uv(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle));
        b.Vertex(RingPoint(radius, angle, y), n, uv, rim);
    }
    for (int i = 0; i < segments; ++i) {
        const auto j = static_cast<uint32_t>(i);
        if (facingUp) {
            b.Triangle(c, first + j + 1, first + j);
        } else {
            b.Triangle(c, first + j, first + j + 1);
        }
    }
}

std::string Count(size_t n) { return std::to_string(n); }

}  // namespace

void MeshData::Validate() const {
    const size_t n = positions.size();
    // An empty list passes because it stands for the default; for 4 positions, 0 or 4 normals are
    // fine and 3 throw.
    auto checkSize = [n](size_t size, const char* what) {
        if (size != 0 && size != n) {
            throw std::invalid_argument("MeshData: " + Count(size) + " " + what + " for " +
                                        Count(n) + " positions; give one per position or none");
        }
    };
    checkSize(normals.size(), "normals");
    checkSize(colors.size(), "colours");
    checkSize(uvs.size(), "uvs");
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("MeshData: " + Count(indices.size()) +
                                    " indices is not a whole number of triangles");
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= n) {
            throw std::invalid_argument("MeshData: index " + Count(i) + " is " +
                                        Count(indices[i]) + " but there are only " + Count(n) +
                                        " vertices");
        }
    }
}

void MeshData::ComputeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Start from a real point rather than zero: a mesh spanning x = 2 to 5 would otherwise get a
    // box from 0 to 5.
    boundsMin = boundsMax = positions.front();
    for (const glm::vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

// Sizes the list from the current positions, so call it once they are all in.
void MeshData::SetColor(const glm::vec4& color) { colors.assign(positions.size(), color); }

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    other.Validate();
    const size_t base = positions.size();
    const size_t added = other.positions.size();
    // An attribute present on either side is kept, the missing side gets its default.
    auto merge = [base, added](auto& mine, const auto& theirs, auto fallback) {
        if (mine.empty() && theirs.empty()) return;
        // Fills in the existing vertices if this side had no list. With 4 uncoloured vertices here
        // and 3 coloured ones added, the list becomes 4 whites followed by the 3 colours.
        mine.resize(base, fallback);
        if (theirs.empty()) {
            mine.resize(base + added, fallback);
        } else {
            mine.insert(mine.end(), theirs.begin(), theirs.end());
        }
    };
    merge(normals, other.normals, glm::vec3(0, 1, 0));
    merge(colors, other.colors, glm::vec4(1.0f));
    merge(uvs, other.uvs, glm::vec2(0.0f));

    // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2
    // turns the direction (1, 1, 0) into (0.5, 1, 0), still square to the slope (1, -1, 0) that
    // became (2, -1, 0). The 3x3 part leaves out translation.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const glm::vec3& p : other.positions) positions.emplace_back(transform * glm::vec4(p, 1));
    if (!normals.empty()) {
        // Starts at base so only added normals turn, including the up normals that merge may have
        // just filled in.
        for (size_t i = base; i < normals.size(); ++i) {
            const glm::vec3 n = normalMatrix * normals[i];
            const float length = glm::length(n);
            normals[i] = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
        }
    }
    // A mirror turns clockwise into counter-clockwise, so swap two corners to stay front-facing.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        const auto a = static_cast<uint32_t>(base + other.indices[t]);
        const auto b = static_cast<uint32_t>(base + other.indices[t + 1]);
        const auto c = static_cast<uint32_t>(base + other.indices[t + 2]);
        // For example scale (-1, 1, 1) has determinant -1, so corners a, b, c go in as a, c, b.
        if (mirrored) {
            indices.insert(indices.end(), {a, c, b});
        } else {
            indices.insert(indices.end(), {a, b, c});
        }
    }
    ComputeBounds();
}

// Stored normals are ignored: each triangle gets the direction of its own winding. Colours and uvs
// are copied corner by corner. If all triangles are dropped the result is an empty mesh with zero
// bounds.
MeshData MeshData::MakeFlat() const {
    Validate();
    MeshData flat;
    flat.positions.reserve(indices.size());
    flat.normals.reserve(indices.size());
    if (!colors.empty()) flat.colors.reserve(indices.size());
    if (!uvs.empty()) flat.uvs.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t corner[3] = {indices[t], indices[t + 1], indices[t + 2]};
        const glm::vec3& a = positions[corner[0]];
        const glm::vec3 faceNormal = glm::cross(positions[corner[1]] - a, positions[corner[2]] - a);
        // The cross product's length is twice the area, and dividing by it gives the unit normal.
        // Corners (0,0,0), (0,0,2), (2,0,0) give (0, 4, 0), so area 2 and normal +Y.
        const float doubledArea = glm::length(faceNormal);
        if (doubledArea <= kDegenerateArea) continue;
        for (uint32_t v : corner) {
            flat.indices.push_back(static_cast<uint32_t>(flat.positions.size()));
            flat.positions.push_back(positions[v]);
            flat.normals.push_back(faceNormal / doubledArea);
            if (!colors.empty()) flat.colors.push_back(colors[v]);
            if (!uvs.empty()) flat.uvs.push_back(uvs[v]);
        }
    }
    flat.ComputeBounds();
    return flat;
}

MeshData MeshData::Box(const glm::vec3& size, const glm::vec4& color) {
    MeshData mesh;
    Builder b(mesh, color);
    // Face takes half extents. The six faces make 24 vertices, since a corner shared between faces
    // would have to share its normal.
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    // (centre, right, up) of each face as seen from outside.
    b.Face(-z, x, y);   // -Z
    b.Face(z, -x, y);   // +Z
    b.Face(x, z, y);    // +X
    b.Face(-x, -z, y);  // -X
    b.Face(y, x, z);    // +Y
    b.Face(-y, -x, z);  // -Y
    mesh.ComputeBounds();
    return mesh;
}

MeshData MeshData::UvSphere(float radius, int segments, int rings, const glm::vec4& color) {
    segments = std::max(segments, kMinSegments);
    rings = std::max(rings, kMinRings);
    MeshData mesh;
    Builder b(mesh, color);
    const auto columns = static_cast<uint32_t>(segments + 1);  // the seam column is doubled for uv
    for (int ring = 0; ring <= rings; ++ring) {
        // Polar runs from 0 at the north pole (+Y) to pi at the south, so v falls from 1 to 0.
        // Each pole is a whole row of vertices at one point, each with its own u.
        const float polar = glm::pi<float>() * static_cast<float>(ring) / rings;
        for (int seg = 0; seg <= segments; ++seg) {
            const float azimuth = glm::two_pi<float>() * static_cast<float>(seg) / segments;
            const glm::vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                              std::sin(polar) * std::sin(azimuth));
            b.Vertex(n * radius, n,
                     {static_cast<float>(seg) / segments, 1.0f - static_cast<float>(ring) / rings});
        }
    }
    // Seen from outside, growing azimuth runs to the right and growing ring runs downwards.
    for (int ring = 0; ring < rings; ++ring) {
        for (int seg = 0; seg < segments; ++seg) {
            // With 8 segments a row has 9 vertices, so ring 1, segment 2 has tl = 11, tr = 12, bl
            // = 20 and br = 21.
            const uint32_t tl = static_cast<uint32_t>(ring) * columns + static_cast<uint32_t>(seg);
            const uint32_t tr = tl + 1;
            const uint32_t bl = tl + columns;
            const uint32_t br = bl + 1;
            // The top band's tl and tr are both at the pole, so just the other triangle is made;
            // the bottom band mirrors this. That leaves segments * (2 * rings - 2) triangles.
            if (ring != 0) b.Triangle(bl, tl, tr);  // collapses at the north pole
            if (ring != rings - 1) b.Triangle(bl, tr, br);  // collapses at the south pole
        }
    }
    mesh.ComputeBounds();
    return mesh;
}

MeshData MeshData::Icosphere(float radius, int subdivisions, const glm::vec4& color) {
    subdivisions = std::clamp(subdivisions, 0, kMaxIcosphereSubdivisions);
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;  // golden ratio
    std::vector<glm::vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                     {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                     {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& p : points) p = glm::normalize(p);
    std::vector<glm::uvec3> faces = {{0, 11, 5}, {0, 5, 1},   {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                     {1, 5, 9},  {5, 11, 4},  {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                     {3, 9, 4},  {3, 4, 2},   {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                     {4, 9, 5},  {2, 4, 11},  {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // The table above lists each face's corners; wind each one outwards here rather than by hand.
    for (glm::uvec3& f : faces) {
        // The solid surrounds the origin, so the sum of the corners points outwards; a normal
        // against it means the face is wound inwards. Subdivision keeps the corner order, so doing
        // this once is enough.
        const glm::vec3 n = glm::cross(points[f.y] - points[f.x], points[f.z] - points[f.x]);
        if (glm::dot(n, points[f.x] + points[f.y] + points[f.z]) < 0.0f) std::swap(f.y, f.z);
    }
    for (int level = 0; level < subdivisions; ++level) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        auto midpoint = [&](uint32_t a, uint32_t b) {
            // Neighbouring faces walk their shared edge in opposite directions, so the key is
            // sorted and both get one vertex. Without the lookup, level 1 would have 72 vertices
            // instead of 42.
            const auto key = std::minmax(a, b);
            const auto found = midpoints.find(key);
            if (found != midpoints.end()) return found->second;
            points.push_back(glm::normalize(points[a] + points[b]));
            const auto index = static_cast<uint32_t>(points.size() - 1);
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<glm::uvec3> finer;
        finer.reserve(faces.size() * 4);
        for (const glm::uvec3& f : faces) {
            const uint32_t ab = midpoint(f.x, f.y), bc = midpoint(f.y, f.z), ca = midpoint(f.z, f.x);
            // Three corner triangles and the middle one, each in the parent's order. They go to a
            // separate list because `faces` is being walked.
            finer.insert(finer.end(), {{f.x, ab, ca}, {ab, f.y, bc}, {ca, bc, f.z}, {ab, bc, ca}});
        }
        faces = std::move(finer);
    }
    MeshData mesh;
    Builder b(mesh, color);
    for (const glm::vec3& n : points) {
        // u goes once round from -X (0) through +X (0.5), v from 0 at the bottom to 1 at the top.
        // The clamp is there because rounding can push n.y just past 1, where asin gives NaN.
        const glm::vec2 uv(0.5f + std::atan2(n.z, n.x) / glm::two_pi<float>(),
                           0.5f + std::asin(std::clamp(n.y, -1.0f, 1.0f)) / glm::pi<float>());
        b.Vertex(n * radius, n, uv);
    }
    for (const glm::uvec3& f : faces) b.Triangle(f.x, f.y, f.z);
    mesh.ComputeBounds();
    return mesh;
}

MeshData MeshData::Quad(const glm::vec2& size, const glm::vec4& color) {
    MeshData mesh;
    Builder b(mesh, color);
    // Seen from above (looking down -Y with +Z at the top), +X is to the right.
    b.Face(glm::vec3(0.0f), glm::vec3(size.x * 0.5f, 0, 0), glm::vec3(0, 0, size.y * 0.5f));
    mesh.ComputeBounds();
    return mesh;
}

MeshData MeshData::Disc(float radius, int segments, const glm::vec4& centerColor,
                        const glm::vec4& rimColor) {
    segments = std::max(segments, kMinSegments);
    MeshData mesh;
    Builder b(mesh, centerColor);
    // The cap gets both colours directly, so the builder's own colour is not used here.
    Cap(b, radius, 0.0f, segments, true, centerColor, rimColor);
    mesh.ComputeBounds();
    return mesh;
}

MeshData MeshData::Cylinder(float radius, float height, int segments, const glm::vec4& color) {
    segments = std::max(segments, kMinSegments);
    MeshData mesh;
    Builder b(mesh, color);
    // The mesh is still empty, so the sides start at vertex 0; adding the caps earlier would shift
    // these indices.
    const uint32_t first = 0;
    for (int i = 0; i <= segments; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / segments;
        const glm::vec3 n(std::cos(angle), 0.0f, std::sin(angle));
        const float u = static_cast<float>(i) / segments;
        b.Vertex(RingPoint(radius, angle, 0.0f), n, {u, 0});
        b.Vertex(RingPoint(radius, angle, height), n, {u, 1});
    }
    // Seen from outside, growing angle runs to the right.
    for (int i = 0; i < segments; ++i) {
        // Bottom and top vertices alternate: i = 2 gives bl = 4, tl = 5, br = 6, tr = 7.
        const uint32_t bl = first + 2 * static_cast<uint32_t>(i);
        const uint32_t tl = bl + 1, br = bl + 2, tr = bl + 3;
        b.Triangle(bl, tl, tr);
        b.Triangle(bl, tr, br);
    }
    // The caps bring their own rim vertices because their normals point up and down while the
    // sides' point outwards.
    Cap(b, radius, height, segments, true, color, color);
    Cap(b, radius, 0.0f, segments, false, color, color);
    mesh.ComputeBounds();
    return mesh;
}

MeshData MeshData::Cone(float radius, float height, int segments, const glm::vec4& color) {
    segments = std::max(segments, kMinSegments);
    MeshData mesh;
    Builder b(mesh, color);
    // The side's normal leans up by the slope: (cos a * height, radius, sin a * height).
    auto sideNormal = [&](float angle) {
        // With radius 0.5 and height 1, angle 0 gives (1, 0.5, 0), or about (0.894, 0.447, 0) once
        // normalized. It is perpendicular to the side line from (0.5, 0, 0) to (0, 1, 0).
        return glm::normalize(glm::vec3(std::cos(angle) * height, radius, std::sin(angle) * height));
    };
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / segments;
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / segments;
        const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        // Neighbouring sides compute matching normals at the base angle they share, so the shading
        // runs on smoothly although they share no vertices.
        const uint32_t left = b.Vertex(RingPoint(radius, a0, 0.0f), sideNormal(a0), {u0, 0});
        // One apex per side so its normal can point between the two base corners.
        const uint32_t apex = b.Vertex({0, height, 0}, sideNormal((a0 + a1) * 0.5f),
                                       {(u0 + u1) * 0.5f, 1});
        const uint32_t right = b.Vertex(RingPoint(radius, a1, 0.0f), sideNormal(a1), {u1, 0});
        b.Triangle(left, apex, right);
    }
    Cap(b, radius, 0.0f, segments, false, color, color);
    mesh.ComputeBounds();
    return mesh;
}

}  // namespace sq
