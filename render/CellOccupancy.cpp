/*
 * Records which parts fill which whole-number grid cells, to tell which box faces are fully
 * covered. OnGrid turns a world matrix into a box of cells, which Add, Remove and HiddenFaces then
 * work on. A cell keeps one part and a count in m_cells, and its further parts lie in m_more under
 * the same key. Neighbours are reported only when a cell turns from empty to filled or back, since
 * only that can change whether a face is covered.
 */
#include "render/CellOccupancy.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {
// Larger boxes are left whole: walking their cells would cost more than their faces.
constexpr int64_t kMaxCells = 4096;

// Calls f(x, y, z) for every cell of the box; f returns false to stop.
template <typename F>
void ForEachCell(const CellOccupancy::CellBox& box, F f) {
    // `hi` is exclusive, so a box from 0 to 2 has the cells 0 and 1. The return leaves all three
    // loops at once.
    for (int x = box.lo[0]; x < box.hi[0]; ++x)
        for (int y = box.lo[1]; y < box.hi[1]; ++y)
            for (int z = box.lo[2]; z < box.hi[2]; ++z)
                if (!f(x, y, z)) return;
}

// The cells of the layer at coordinate `layer` of axis a, across the box along the other two axes.
template <typename F>
void ForEachInLayer(const CellOccupancy::CellBox& box, int a, int layer, F f) {
    CellOccupancy::CellBox slab = box;
    slab.lo[a] = layer;
    slab.hi[a] = layer + 1;
    ForEachCell(slab, f);
}
}  // namespace

uint64_t CellOccupancy::Key(int x, int y, int z) {
    // Each coordinate gets 21 bits: -1048576 to 1048575 become 0 to 2097151, so -3 is stored as
    // 1048573. Values beyond are clamped, which keeps them out of the next field but makes them
    // share the outermost cell.
    constexpr int64_t kBias = int64_t(1) << 20;
    auto field = [](int v) { return static_cast<uint64_t>(std::clamp<int64_t>(v + kBias, 0, 2 * kBias - 1)); };
    // The top bit keeps every key from being 0, which the map takes for no key.
    return uint64_t(1) << 63 | field(x) << 42 | field(y) << 21 | field(z);
}

// Takes the matrix as placing a unit cube centred on its origin, so each column is one edge of the
// box. On false `box` may be partly filled in and must not be used.
bool CellOccupancy::OnGrid(const Matrix4& world, CellBox& box) {
    const Vector3 centre(world[3]);
    bool taken[3] = {false, false, false};
    Vector3 half(0.0f);
    for (int i = 0; i < 3; ++i) {
        const Vector3 axis(world[i]);
        int a = 0;
        for (int k = 1; k < 3; ++k)
            if (std::fabs(axis[k]) > std::fabs(axis[a])) a = k;
        const float length = std::fabs(axis[a]);
        // A column without length has no direction, and two columns along one world axis would
        // leave another axis without an extent.
        if (length <= 0 || taken[a]) return false;
        for (int k = 0; k < 3; ++k)
            if (k != a && std::fabs(axis[k]) > 1e-4f * length) return false;
        taken[a] = true;
        half[a] = 0.5f * length;
    }
    int64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        // Both ends must lie on whole numbers. Length 1 centred at 0.5 runs from 0 to 1 and
        // passes; centred at 0 it runs from -0.5 to 0.5 and is refused.
        const float lo = centre[a] - half[a], hi = centre[a] + half[a];
        const float rlo = std::round(lo), rhi = std::round(hi);
        if (std::fabs(lo - rlo) > 1e-3f || std::fabs(hi - rhi) > 1e-3f || rhi <= rlo) return false;
        box.lo[a] = static_cast<int>(rlo);
        box.hi[a] = static_cast<int>(rhi);
        cells *= box.hi[a] - box.lo[a];
    }
    return cells <= kMaxCells;
}

void CellOccupancy::PartsIn(uint64_t key, std::vector<uint32_t>& out) const {
    const Cell* cell = m_cells.Find(key);
    if (!cell) return;
    out.push_back(cell->part);
    // m_more holds count - 1 parts for the cell, so a count of 1 saves the second lookup.
    if (cell->count > 1) {
        auto [first, last] = m_more.equal_range(key);
        for (auto m = first; m != last; ++m) out.push_back(m->second);
    }
}

// The parts in the cells that share a face with the box.
void CellOccupancy::NeighboursOf(const CellBox& box, std::vector<uint32_t>& out) const {
    // `lo - 1` and `hi` are the first layers outside the box on each axis. Cells touching only an
    // edge or corner are left out, and a part filling several of these cells is appended once for
    // each.
    for (int a = 0; a < 3; ++a)
        for (int layer : {box.lo[a] - 1, box.hi[a]})
            ForEachInLayer(box, a, layer, [&](int x, int y, int z) {
                PartsIn(Key(x, y, z), out);
                return true;
            });
}

void CellOccupancy::Add(const CellBox& box, uint32_t part, std::vector<uint32_t>* neighbours) {
    bool filledNew = false;
    ForEachCell(box, [&](int x, int y, int z) {
        const uint64_t key = Key(x, y, z);
        Cell& cell = m_cells[key];
        // A count of 0 marks a cell nobody filled before; later parts go to m_more and leave the
        // first in place.
        if (cell.count == 0) {
            cell.part = part;
            filledNew = true;
        } else {
            m_more.emplace(key, part);
        }
        ++cell.count;
        return true;
    });
    if (filledNew && neighbours) NeighboursOf(box, *neighbours);
}

// Needs the same box the part was added with, because the count of every filled cell in it drops
// by one.
void CellOccupancy::Remove(const CellBox& box, uint32_t part, std::vector<uint32_t>* neighbours) {
    bool emptied = false;
    ForEachCell(box, [&](int x, int y, int z) {
        const uint64_t key = Key(x, y, z);
        Cell* found = m_cells.Find(key);
        if (!found) return true;
        Cell& cell = *found;
        auto [first, last] = m_more.equal_range(key);
        if (cell.part == part) {
            // Another part moves up into the cell, so a filled cell always names one. With 4 in
            // the cell and 7 and 9 in m_more, removing 4 moves one of them up and leaves the
            // other.
            if (first != last) {
                cell.part = first->second;
                m_more.erase(first);
            }
        } else {
            for (auto m = first; m != last; ++m)
                if (m->second == part) {
                    m_more.erase(m);
                    break;
                }
        }
        if (--cell.count == 0) {
            // Empty cells are erased, so a key found in the map means a filled cell.
            m_cells.Erase(key);
            emptied = true;
        }
        return true;
    });
    if (emptied && neighbours) NeighboursOf(box, *neighbours);
}

uint8_t CellOccupancy::HiddenFaces(const Matrix4& world, const CellBox& box) const {
    uint8_t hidden = 0;
    // Faces 0 and 1 are the plus and minus sides of the matrix's first column, 2 and 3 of the
    // second, 4 and 5 of the third. A column pointing to minus x puts face 0 on the `lo` side.
    for (int f = 0; f < 6; ++f) {
        const Vector3 axis(world[f / 2]);
        int a = 0;
        for (int k = 1; k < 3; ++k)
            if (std::fabs(axis[k]) > std::fabs(axis[a])) a = k;
        // The face's outward direction along world axis a.
        const bool positive = (axis[a] > 0) == (f % 2 == 0);
        bool covered = true;
        // One empty cell is enough to show the face, so the walk stops at the first gap.
        ForEachInLayer(box, a, positive ? box.hi[a] : box.lo[a] - 1,
                       [&](int x, int y, int z) { return covered = Filled(x, y, z); });
        if (covered) hidden |= static_cast<uint8_t>(1u << f);
    }
    return hidden;
}
