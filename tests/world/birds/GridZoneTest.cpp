// The landing grid: its cells, the shuffle, and cells that exist whenever the zone asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "BirdScene.h"

namespace sq {
namespace {

using Cell = std::tuple<float, float, float>;

// Makes a position usable in ordered sets, which need a less-than that the vector lacks.
// Coordinates are compared exactly, with no tolerance.
Cell Key(Vec3 v) { return {v.x, v.y, v.z}; }

// Tests grids standing alone through AddGrid, and grids loaded with a flock through the fixture's
// scene files.
class GridZoneTest : public test::BirdFixture {
protected:
    // The sizes must be set before the first frame or the first cell request, whichever comes
    // first, because that is when the cells are made. Several grids may exist in one test under
    // the same name, so callers keep the returned reference.
    GridZone& AddGrid(int x, int y, float spacing) {
        GridZone* g = scene().CreateObject("G").AddComponent<GridZone>();
        g->gridSizeX = x;
        g->gridSizeY = y;
        g->spacing = spacing;
        return *g;
    }
};

TEST_F(GridZoneTest, DefaultsMakeTwentyFiveCellsColumnByColumnFromTheOrigin) {
    GridZone& g = AddGrid(5, 5, 2.f);
    StepFrames(1);
    ASSERT_EQ(g.cellCenters.size(), 25u);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            // z runs fastest: index 7 is i = 1, j = 2, at (2, 0, 4).
            EXPECT_EQ(g.cellCenters[static_cast<size_t>(i * 5 + j)].pos, Vec3(2.f * i, 0.f, 2.f * j));
        }
    }
    // Later first frames or requests make no more.
    StepFrames(2);
    EXPECT_EQ(g.CellCount(), 25u);
}

TEST_F(GridZoneTest, ShuffleIsAPermutationAndDrawsOncePerElementAfterTheFirst) {
    struct Case {
        int x, y;
        int draws;  // n - 1 for n > 1, none for 0 or 1 element
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {1, 2, 1}, {5, 5, 24}, {3, 7, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "x" << c.y);
        GridZone& g = AddGrid(c.x, c.y, 1.5f);
        // Called for its side effect: it makes the cells, so that the copy below isn't empty.
        g.CellCount();
        const std::vector<PosBool> before = g.cellCenters;
        // Counts draws without a counter: take the number that follows the shuffle, reseed,
        // discard the expected draws and compare the next number. For 3x7 that is 21 cells and 20
        // discarded draws; one draw more or less would shift the sequence.
        Random::Seed(7);
        g.SwapPos();
        const uint32_t next = Random::Bits();
        Random::Seed(7);
        for (int k = 0; k < c.draws; ++k) Random::Bits();
        EXPECT_EQ(Random::Bits(), next) << "one draw per element from the last down to the second";
        // Multisets ignore order but keep duplicates, so a cell lost or copied by the shuffle
        // shows up.
        std::multiset<Cell> a, b;
        for (const PosBool& p : before) a.insert(Key(p.pos));
        for (const PosBool& p : g.cellCenters) b.insert(Key(p.pos));
        EXPECT_EQ(a, b);
    }
}

TEST_F(GridZoneTest, CellRequestsWrapAndAnEmptyGridGivesTheOrigin) {
    GridZone& g = AddGrid(2, 1, 3.f);
    // Asked before its first frame: the cells are made on the spot.
    EXPECT_EQ(g.GetRandomPos(0), Vec3(0.f));
    EXPECT_EQ(g.GetRandomPos(1), Vec3(3.f, 0.f, 0.f));
    EXPECT_EQ(g.GetRandomPos(2), g.GetRandomPos(0));
    EXPECT_EQ(g.GetRandomPos(5), g.GetRandomPos(1));
    // In C++ -1 % 2 is -1, so a plain remainder would not give a valid index; the request has to
    // wrap to cell 1.
    EXPECT_EQ(g.GetRandomPos(-1), g.GetRandomPos(1));
    StepFrames(1);
    EXPECT_EQ(g.cellCenters.size(), 2u) << "the first frame must not add the cells again";
    // One size of zero is enough for no cells at all, where wrapping by the cell count would
    // divide by zero.
    GridZone& none = AddGrid(0, 4, 2.f);
    EXPECT_EQ(none.GetRandomPos(0), Vec3(0.f));
    EXPECT_EQ(none.GetRandomPos(3), Vec3(0.f));
}

TEST_F(GridZoneTest, BirdsStartOnDistinctCellsWhicheverFirstFrameComesFirst) {
    // When the zone comes first it asks for cells before the grid has had its own first frame, so
    // both orders must end in the same kind of placement.
    for (bool gridFirst : {true, false}) {
        SCOPED_TRACE(gridFirst ? "grid listed before the zone" : "zone listed before the grid");
        test::FlockOptions o;
        o.birds = 4;
        o.gridFirst = gridFirst;
        Load(o);
        StepFrames(1);
        std::set<Cell> cells;
        for (const PosBool& p : grid().cellCenters) cells.insert(Key(p.pos));
        ASSERT_EQ(cells.size(), 25u);
        std::set<Cell> used;
        for (int i = 0; i < o.birds; ++i) {
            const Vec3 at = bird(i).transform().localPosition();
            EXPECT_TRUE(cells.count(Key(at))) << "bird " << i << " at " << testing::PrintToString(at);
            used.insert(Key(at));
        }
        EXPECT_EQ(used.size(), 4u) << "bird i takes cell i of one shuffle";
        for (SceneObject* r : std::vector<SceneObject*>(scene().roots())) scene().Destroy(*r);
        StepFrames(1);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(GridZoneTest, LoadRefusesGridsThatCannotBeMade) {
    struct Case {
        int x, y;
        const char* says;
    };
    // Each size is tried negative on its own; 300 x 300 makes 90000 cells, over the limit although
    // neither size is negative.
    const Case cases[] = {{-1, 5, "0 or more"}, {5, -2, "0 or more"}, {300, 300, "at most 65536"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "x" << c.y);
        test::FlockOptions o;
        o.gridX = c.x;
        o.gridY = c.y;
        EXPECT_NE(LoadError(FlockJson(o)).find(c.says), std::string::npos) << LoadError(FlockJson(o));
    }
}

}  // namespace
}  // namespace sq
