#pragma once
// The unit cells of the design filled by opaque boxes (cube parts standing on the grid), and which
// faces of such a box lie flat against filled cells, so that the merge can leave them out: nothing
// can see them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/KeyMap.h"
#include "platform/core/Math.h"

class CellOccupancy {
public:
    // The cells a unit box covers under a world matrix: from lo (inclusive) to hi (exclusive) on each
    // axis.
    struct CellBox {
        int lo[3] = {0, 0, 0};
        int hi[3] = {0, 0, 0};
    };
    // Whether the unit box under this matrix fills whole cells: its axes along the world's, its
    // corners on whole coordinates. Turned or enlarged boxes (working copies) do not.
    static bool OnGrid(const platform::Matrix4& world, CellBox& box);

    // An opaque box `part` now fills `box`; the parts filling the cells beside it, whose faces may
    // now be hidden or seen, are appended to `neighbours` (left unlooked for when it is null).
    void Add(const CellBox& box, uint32_t part, std::vector<uint32_t>* neighbours);
    void Remove(const CellBox& box, uint32_t part, std::vector<uint32_t>* neighbours);

    // The faces (bit f for face f in the order +x, -x, +y, -y, +z, -z of the box's own axes) of a
    // box under `world` covering `box` whose every neighbouring cell is filled.
    uint8_t HiddenFaces(const platform::Matrix4& world, const CellBox& box) const;

    size_t FilledCells() const { return m_cells.Size(); }

private:
    // The parts filling one cell: mostly one, more where boxes overlap.
    struct Cell {
        uint32_t count = 0;
        uint32_t part = 0;  // one of them; the others are in m_more
    };
    static uint64_t Key(int x, int y, int z);
    bool Filled(int x, int y, int z) const { return m_cells.Contains(Key(x, y, z)); }
    void NeighboursOf(const CellBox& box, std::vector<uint32_t>& out) const;
    void PartsIn(uint64_t key, std::vector<uint32_t>& out) const;

    platform::KeyMap<Cell, platform::KeyHash::Mixed> m_cells;
    std::unordered_multimap<uint64_t, uint32_t> m_more;
};
