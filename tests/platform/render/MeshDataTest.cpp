/*
 * Checks generated and edited triangle meshes on the CPU, with plain test cases that create no GL
 * context. A table of solids goes through one loop that compares bounds, triangle counts and
 * facing. Facing is judged on what MakeFlat returns, where no vertex is shared and one normal can
 * stand for a whole triangle; the icosphere and the mirrored append use the same helper. The last
 * test damages a good box in one way per case and reads the exception text.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/MeshData.h"

namespace sq {
namespace {

using ::testing::HasSubstr;

struct Solid {
    const char* name;
    // A factory rather than a finished mesh, so building happens inside the test loop, under its
    // trace name, and not during static initialisation.
    std::function<MeshData()> make;
    glm::vec3 center;     // a point inside: every face must point away from it
    glm::vec3 boundsMin;  // expected bounds
    glm::vec3 boundsMax;
};

// The bounds follow from the number of sides. With 3 sides the cone's rim corners sit at 0, 120
// and 240 degrees, so x runs from -0.5 to 1 and z reaches only 0.866; with 12 or 16 sides, corners
// fall on both axes and the full radius shows. Cylinder and cones stand on y = 0, so their inner
// points are lifted off the origin.
const Solid kSolids[] = {
    {"box", [] { return MeshData::Box({2, 4, 6}); }, {0, 0, 0}, {-1, -2, -3}, {1, 2, 3}},
    {"uv sphere", [] { return MeshData::UvSphere(2.0f, 8, 6); }, {0, 0, 0}, {-2, -2, -2}, {2, 2, 2}},
    {"cylinder", [] { return MeshData::Cylinder(1.0f, 3.0f, 12); }, {0, 1.5f, 0}, {-1, 0, -1}, {1, 3, 1}},
    {"cone", [] { return MeshData::Cone(1.0f, 2.0f, 3); }, {0, 0.5f, 0}, {-0.5f, 0, -0.866f}, {1, 2, 0.866f}},
    {"cone many sides", [] { return MeshData::Cone(0.5f, 1.0f, 16); }, {0, 0.3f, 0}, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
};

// Here t is an offset into the index list, not a triangle number, so callers step it by 3.
glm::vec3 TriangleCentroid(const MeshData& m, size_t t) {
    return (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] +
            m.positions[m.indices[t + 2]]) / 3.0f;
}

// Every face of a convex solid points away from a point inside it.
void ExpectFacesPointOutwards(const MeshData& flat, const glm::vec3& inside) {
    // Without this an empty mesh would pass, as the loop below would have nothing to check.
    ASSERT_GT(flat.TriangleCount(), 0u);
    for (size_t t = 0; t < flat.indices.size(); t += 3) {
        const glm::vec3 out = TriangleCentroid(flat, t) - inside;
        // The comparison is strict: a face whose plane runs through the inner point gives 0 and
        // fails, so that point must lie properly inside the solid.
        ASSERT_GT(glm::dot(flat.normals[flat.indices[t]], out), 0.0f) << "triangle " << t / 3;
    }
}

TEST(MeshData, SolidsAreConsistentClosedAndWoundOutwards) {
    for (const Solid& s : kSolids) {
        SCOPED_TRACE(s.name);
        const MeshData mesh = s.make();
        EXPECT_NO_THROW(mesh.Validate());
        // The tolerance covers the table's rounding, such as 0.866 for half the square root of 3.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh.boundsMin[axis], s.boundsMin[axis], 1e-3f) << "axis " << axis;
            EXPECT_NEAR(mesh.boundsMax[axis], s.boundsMax[axis], 1e-3f) << "axis " << axis;
        }
        const MeshData flat = mesh.MakeFlat();
        EXPECT_EQ(flat.VertexCount(), flat.indices.size()) << "no vertex is shared";
        // MakeFlat leaves out triangles without area, so equal counts prove the builder made none,
        // for instance at a pole or a tip. The corner loop below needs this too: one dropped
        // triangle would shift all later corners.
        EXPECT_EQ(flat.TriangleCount(), mesh.TriangleCount()) << "no degenerate triangles";
        ExpectFacesPointOutwards(flat, s.center);
        // The smooth normals of the builders lean the same way as the faces they belong to.
        for (size_t t = 0; t < mesh.indices.size(); ++t) {
            // Flat vertex t belongs to index entry t of the smooth mesh, which pairs each smooth
            // normal with its own face.
            const glm::vec3 face = flat.normals[t];
            ASSERT_GT(glm::dot(mesh.normals[mesh.indices[t]], face), 0.0f) << "corner " << t;
        }
    }
}

TEST(MeshData, IcosphereSubdividesOnTheSphere) {
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const MeshData mesh = MeshData::Icosphere(1.5f, level);
        // An icosahedron has 20 faces and each level splits every face into four: 20, 80, 320,
        // 1280.
        size_t expected = 20;
        for (int i = 0; i < level; ++i) expected *= 4;
        EXPECT_EQ(mesh.TriangleCount(), expected);
        for (size_t v = 0; v < mesh.VertexCount(); ++v) {
            ASSERT_NEAR(glm::length(mesh.positions[v]), 1.5f, 1e-5f);
            // On a sphere around the origin the unit normal is the position divided by the radius.
            ASSERT_NEAR(glm::distance(mesh.normals[v], mesh.positions[v] / 1.5f), 0.0f, 1e-5f);
        }
        ExpectFacesPointOutwards(mesh.MakeFlat(), glm::vec3(0.0f));
    }
}

TEST(MeshData, FlatPiecesFaceUp) {
    const MeshData quad = MeshData::Quad({4, 2}, glm::vec4(0.5f));
    const MeshData disc = MeshData::Disc(1.0f, 10, {0, 0, 0, 0.4f}, {0, 0, 0, 0});
    for (const MeshData* m : {&quad, &disc}) {
        const MeshData flat = m->MakeFlat();
        ASSERT_GT(flat.TriangleCount(), 0u);
        for (const glm::vec3& n : flat.normals) ASSERT_EQ(n, glm::vec3(0, 1, 0));
    }
    // The size gives full extents along x and z around the origin, so 4 by 2 becomes -2 to 2 and
    // -1 to 1.
    EXPECT_EQ(quad.boundsMin, glm::vec3(-2, 0, -1));
    EXPECT_EQ(quad.boundsMax, glm::vec3(2, 0, 1));
    // Relies on the disc storing its centre vertex first and a rim vertex last.
    EXPECT_EQ(disc.colors.front(), glm::vec4(0, 0, 0, 0.4f)) << "centre colour";
    EXPECT_EQ(disc.colors.back(), glm::vec4(0, 0, 0, 0)) << "rim colour";
    EXPECT_EQ(quad.MakeFlat().colors.front(), glm::vec4(0.5f)) << "colours survive unsharing";
}

TEST(MeshData, MakeFlatDropsDegenerateTriangles) {
    MeshData m;
    // Only positions and indices are filled in, so the flat normal has to come from the corners:
    // (0,1,0) cross (1,0,0) is (0,0,-1). Corners 0, 2 and 3 all lie on the x axis and span no
    // area.
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};  // the second one is a line
    const MeshData flat = m.MakeFlat();
    EXPECT_EQ(flat.TriangleCount(), 1u);
    EXPECT_EQ(flat.normals[0], glm::vec3(0, 0, -1)) << "clockwise seen from -Z faces -Z";
    EXPECT_TRUE(flat.colors.empty()) << "absent attributes stay absent";
}

TEST(MeshData, AppendMovesMeshesAndKeepsMirroredOnesFacingOut) {
    MeshData tree = MeshData::Cylinder(0.2f, 1.0f, 6, {0.6f, 0.4f, 0.3f, 1});
    // Taken before the append, so it is also the index of the cone's first vertex afterwards.
    const size_t trunkVertices = tree.VertexCount();
    tree.Append(MeshData::Cone(1.0f, 2.0f, 6), glm::translate(glm::mat4(1.0f), {0, 1, 0}));
    EXPECT_NO_THROW(tree.Validate());
    EXPECT_NEAR(tree.boundsMax.y, 3.0f, 1e-5f);
    EXPECT_EQ(tree.colors[trunkVertices], glm::vec4(1.0f)) << "appended colours kept";

    MeshData mirrored;
    // A negative scale on one axis reverses the winding, which Append has to undo. It also swaps
    // the ends of the x range: moving just the old maximum corner would give -1 instead of 1.
    mirrored.Append(MeshData::Box({1, 1, 1}), glm::scale(glm::mat4(1.0f), {-2, 1, 1}));
    ExpectFacesPointOutwards(mirrored.MakeFlat(), glm::vec3(0.0f));
    EXPECT_EQ(mirrored.boundsMax, glm::vec3(1, 0.5f, 0.5f));
}

TEST(MeshData, ValidateNamesTheProblem) {
    struct Case {
        const char* label;
        std::function<void(MeshData&)> spoil;
        std::string message;
    };
    // The box has 24 vertices, four per face, so 24 is the smallest index out of range. Each case
    // breaks a single rule, so the message can be tied to it.
    const Case cases[] = {
        {"normals", [](MeshData& m) { m.normals.pop_back(); }, "normals for 24 positions"},
        {"colours", [](MeshData& m) { m.colors.push_back({}); }, "colours for 24 positions"},
        {"uvs", [](MeshData& m) { m.uvs.resize(3); }, "3 uvs"},
        {"index", [](MeshData& m) { m.indices[7] = 24; }, "index 7 is 24"},
        {"count", [](MeshData& m) { m.indices.pop_back(); }, "whole number of triangles"},
    };
    for (const Case& c : cases) {
        MeshData m = MeshData::Box({1, 1, 1});
        c.spoil(m);
        try {
            m.Validate();
            // Reached only when Validate accepts the damaged mesh. An exception of another type
            // passes the catch below and also fails the test.
            ADD_FAILURE() << c.label << " passed";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.label;
        }
    }
}

}  // namespace
}  // namespace sq
