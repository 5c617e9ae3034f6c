#pragma once
// Lays out the children in a grid of equal cells, row by row in child order, as large as the
// rectangle allows, in one of two ways:
//
// - Fit::Rectangle: the column count that keeps the cells largest is chosen (the most columns among
//   those that keep them whole, so a wide rectangle gets a row), and where even that is too small
//   every child is scaled down alike (its text, its pictures and its corners with it), so a page of
//   buttons fits a wide window and a portrait phone. The block of cells is centred in the rectangle.
// - Fit::Width: only the width is fitted. The fewest rows whose cells fit across it at m_MinScale or
//   more are chosen (as few columns as those rows need, so the rows stay even), the cells as large
//   as the width then allows and no taller than one row of the parent's rectangle (a scroll view's
//   viewport) holds, down to m_MinScale; the group's preferred height is that of the block's rows up
//   to the last one with an active child: a content size fitter makes a vertical scroll view's content
//   that tall, and the rows the view cannot show scroll into it. The block stands at the top, centred
//   across.
//
// Inactive children keep their cells, so the items of a half-filled page stay where a full page has
// them. A cell may keep room right of and below its child (m_CellMargin), for something of the
// child's own that hangs there, outside the child's rectangle; it is scaled with the child.
#include "platform/core/Math.h"
#include "platform/ui/LayoutGroup.h"

namespace platform {

class GridLayoutGroup : public ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    static constexpr const char* kTypeName = "GridLayoutGroup";
    enum class Fit { Rectangle, Width };

    Vector2 m_CellSize{100.0f, 100.0f};  // a child at full size; children are laid out at this size
    Vector2 m_CellMargin{0.0f};          // room a cell keeps right of and below its child
    int m_Capacity = 0;                  // cells to plan for at least (0: as many as there are children)
    Fit m_Fit = Fit::Rectangle;
    float m_MinScale = 1.0f;             // Fit::Width: the least scale that more columns may take

    bool IsVertical() const override { return false; }
    LayoutSizes Sizes(int axis) const override;
    void Arrange() override;

    // The columns and the scale of the last arrangement.
    int Columns() const { return m_columns; }
    float CellScale() const { return m_scale; }

private:
    struct Plan {
        int columns = 1, rows = 1;
        float scale = 1.0f;
    };
    int CellCount() const;
    // The arrangement for an inner rectangle of that size (Fit::Width reads the parent's height).
    Plan MakePlan(float innerWidth, float innerHeight) const;
    // Fit::Width: the parent's height less the padding, or a negative number without a parent.
    float ViewHeight() const;
    // The block of cells of a plan.
    Vector2 BlockSize(const Plan& plan) const;

    int m_columns = 1;
    float m_scale = 1.0f;
};

}  // namespace platform
