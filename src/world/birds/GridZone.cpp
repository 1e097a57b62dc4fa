#include "world/birds/GridZone.h"

#include "platform/core/FieldJson.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace sq {

void GridZone::Describe(TypeBuilder<GridZone>& t) {
    t.Field("gridSizeX", &GridZone::gridSizeX)
        .Field("gridSizeY", &GridZone::gridSizeY)
        .Field("spacing", &GridZone::spacing)
        .Field("cellCenters", &GridZone::cellCenters)
        .Validate([](const GridZone& g) -> std::optional<std::string> {
            if (g.gridSizeX < 0 || g.gridSizeY < 0) return "gridSizeX and gridSizeY of 0 or more cells";
            // Widened before multiplying: 65536 x 65536 does not fit in 32 bits and could slip
            // under the limit.
            const int64_t made = static_cast<int64_t>(g.gridSizeX) * g.gridSizeY;
            if (made + static_cast<int64_t>(g.cellCenters.size()) > kMaxCells) {
                return "at most " + std::to_string(kMaxCells) + " cells (gridSizeX x gridSizeY plus cellCenters)";
            }
            if (!std::isfinite(g.spacing)) return "a spacing that is a number";
            return std::nullopt;
        });
}

void GridZone::OnFirstFrame() { EnsureGrid(); }

void GridZone::EnsureGrid() {
    // A flag rather than a test for an empty list, since the scene may already list cells and a
    // grid of size 0 stays empty.
    if (generated_) return;
    generated_ = true;
    GenerateGrid();
}

void GridZone::GenerateGrid() {
    // Negative sizes make no cells; sizes past kMaxCells are stopped at load.
    cellCenters.reserve(cellCenters.size() + static_cast<size_t>(std::max(0, gridSizeX)) *
                                                 static_cast<size_t>(std::max(0, gridSizeY)));
    for (int32_t i = 0; i < gridSizeX; ++i) {
        for (int32_t j = 0; j < gridSizeY; ++j) {
            // With a spacing of 2, i = 2 and j = 3 give (4, 0, 6).
            cellCenters.push_back(PosBool{Vec3(spacing * static_cast<float>(i), 0.f, spacing * static_cast<float>(j))});
        }
    }
}

void GridZone::SwapPos() {
    EnsureGrid();
    FisherYatesShuffle(cellCenters);
}

Vec3 GridZone::GetRandomPos(int i) {
    EnsureGrid();
    if (cellCenters.empty()) return Vec3(0.f);
    // Wrapped, so that more birds than cells share cells instead of reading past the list.
    const int64_t n = static_cast<int64_t>(cellCenters.size());
    // Adding n before the second modulo keeps negative indices in range: with 25 cells, 27 gives 2
    // and -1 gives 24.
    const int64_t k = ((static_cast<int64_t>(i) % n) + n) % n;
    return cellCenters[static_cast<size_t>(k)].pos;
}

size_t GridZone::CellCount() {
    EnsureGrid();
    return cellCenters.size();
}

}  // namespace sq
