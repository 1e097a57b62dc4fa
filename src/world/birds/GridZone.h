#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"
#include "world/birds/PosBool.h"

namespace sq {

/// The landing grid of a bird zone: gridSizeX by gridSizeY cells `spacing` apart, from the
/// local origin towards +x and +z, kept in a shuffled order. The cells are made the first time
/// anything asks for them (or at the grid's first frame, whichever comes first), so a zone may
/// read them whatever the order of the two first frames.
class GridZone : public Component {
public:
    static constexpr const char* kTypeName = "GridZone";
    static void Describe(TypeBuilder<GridZone>& t);

    /// More cells than this is a typo in the sizes, not a landing patch of a meadow.
    static constexpr int64_t kMaxCells = 65536;

    /// Cells along x.
    int32_t gridSizeX = 5;
    /// Cells along z.
    int32_t gridSizeY = 5;
    /// Distance between neighbouring cells (units).
    float spacing = 2.f;
    /// The cells in their current order (the made ones follow any the scene lists).
    std::vector<PosBool> cellCenters;

    /// Shuffles the cells in place.
    void SwapPos();
    /// Position of cell i of the current order, taken modulo the number of cells; (0, 0, 0)
    /// without cells. Draws nothing.
    Vec3 GetRandomPos(int i);
    /// Number of cells (made first if needed).
    size_t CellCount();

    void OnFirstFrame() override;

private:
    void EnsureGrid();
    void GenerateGrid();
    /// Every order equally likely: one draw per element, from the last down to the second.
    template <class E>
    static void FisherYatesShuffle(std::vector<E>& list);

    bool generated_ = false;
};

template <class E>
void GridZone::FisherYatesShuffle(std::vector<E>& list) {
    // Sizes beyond an int never reach here (kMaxCells).
    int n = static_cast<int>(list.size());
    while (n > 1) {
        const int k = Random::Range(0, n);
        --n;
        std::swap(list[static_cast<size_t>(n)], list[static_cast<size_t>(k)]);
    }
}

}  // namespace sq
