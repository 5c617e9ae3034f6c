#pragma once
// Lays out the children in a grid of equal cells, row by row in child order, as large as the
// rectangle allows: the column count that keeps the cells largest is chosen (the most columns among
// those that keep them whole, so a wide rectangle gets a row), and where even that is too small every
// child is scaled down alike (its text, its pictures and its corners with it), so a page of buttons
// fits a wide window and a portrait phone.
//
// Inactive children keep their cells, so the items of a half-filled page stay where a full page has
// them. The block of cells is centred in the rectangle. The group takes whatever size it is given.
#include "platform/core/Math.h"
#include "platform/ui/LayoutGroup.h"

namespace platform {

class GridLayoutGroup : public ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    static constexpr const char* kTypeName = "GridLayoutGroup";

    Vector2 m_CellSize{100.0f, 100.0f};  // a cell at full size; children are laid out at this size
    int m_Capacity = 0;                  // cells to plan for at least (0: as many as there are children)

    bool IsVertical() const override { return false; }
    LayoutSizes Sizes(int axis) const override;
    void Arrange() override;

    // The columns and the scale of the last arrangement.
    int Columns() const { return m_columns; }
    float CellScale() const { return m_scale; }

private:
    int m_columns = 1;
    float m_scale = 1.0f;
};

}  // namespace platform
