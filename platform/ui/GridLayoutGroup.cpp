/*
 * Sizes a grid of equal cells and puts the children into it. MakePlan chooses columns, rows and
 * scale from the inner size; Sizes uses it to report the height a width-fitted grid needs, and
 * Arrange uses it to place the children and to record the columns and scale it used. That height
 * is worked out from the group's present width, so the width has to be settled before the height
 * is asked for.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Inactive children are counted too, since they keep their cells; children without a RectTransform
// are not.
int GridLayoutGroup::CellCount() const {
    int children = 0;
    for (SceneObject* child : GetSceneObject().Children())
        if (child->GetComponent<RectTransform>()) ++children;
    return std::max(m_Capacity, children);
}

// Each cell brings its margin, but spacing lies only between cells. Three columns of 100 with
// spacing 10 at scale 0.5 are (300 + 20) * 0.5 = 160 wide.
Vector2 GridLayoutGroup::BlockSize(const Plan& plan) const {
    const Vector2 cell = m_CellSize + m_CellMargin;
    return Vector2(plan.columns * cell.x + (plan.columns - 1) * m_Spacing,
                   plan.rows * cell.y + (plan.rows - 1) * m_Spacing) *
           plan.scale;
}

// Needs at least one cell, which both callers check first: with none, Fit::Width would divide by
// zero rows.
GridLayoutGroup::Plan GridLayoutGroup::MakePlan(float innerW, float innerH) const {
    const int count = CellCount();
    const Vector2 cell = m_CellSize + m_CellMargin;
    auto needW = [&](int columns) { return columns * cell.x + (columns - 1) * m_Spacing; };
    auto rowsOf = [&](int columns) { return (count + columns - 1) / columns; };
    Plan plan;
    if (m_Fit == Fit::Width) {
        // The most columns that stay at m_MinScale or more, and then as few as the same rows hold.
        int most = 1;
        for (int columns = 2; columns <= count; ++columns)
            if (innerW >= needW(columns) * m_MinScale) most = columns;
        // With 7 cells and room for 5 columns this gives 2 rows, and 2 rows need only 4 columns,
        // so the cells can be larger.
        plan.rows = rowsOf(most);
        plan.columns = (count + plan.rows - 1) / plan.rows;
        plan.scale = std::min(1.0f, innerW / needW(plan.columns));
        const float view = ViewHeight();
        // The view's height may shrink the cells, but not below m_MinScale. With a width scale of
        // 0.9, a minimum of 0.5 and cells 100 high, a view of 60 gives 0.6 and a view of 30 gives
        // 0.5. A scale the width alone has put below the minimum stays as it is.
        if (view >= 0) plan.scale = std::min(plan.scale, std::max(view / cell.y, std::min(m_MinScale, plan.scale)));
        return plan;
    }
    // The largest cells; of the column counts that give them, the most.
    plan.scale = -1.0f;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = rowsOf(columns);
        const float needH = rows * cell.y + (rows - 1) * m_Spacing;
        const float scale = std::min({1.0f, innerW / needW(columns), innerH / needH});
        // The small tolerance lets a later, larger column count win a tie. Four 100 x 100 cells
        // without spacing in 400 x 200 reach scale 1 with 2, 3 and 4 columns, so 4 is taken.
        if (scale > plan.scale - 1e-5f) plan = {columns, rows, scale};
    }
    plan.scale = std::max(plan.scale, 0.0f);
    return plan;
}

float GridLayoutGroup::ViewHeight() const {
    const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    const RectTransform* parent = own ? own->ParentRectTransform() : nullptr;
    return parent ? std::max(0.0f, parent->GetRect().height - m_Padding.Vertical()) : -1.0f;
}

LayoutSizes GridLayoutGroup::Sizes(int axis) const {
    const float padding = axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical();
    const Vector2 cell = m_CellSize + m_CellMargin;
    const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    if (axis == 1 && m_Fit == Fit::Width && own && CellCount() > 0) {
        // As tall as the rows the present width takes, up to the last that shows a child: a half-filled
        // page has nothing further down to scroll to.
        const float innerW = std::max(0.0f, own->GetRect().width - m_Padding.Horizontal());
        // The inner height can be 0 here because Fit::Width never reads it.
        Plan plan = MakePlan(innerW, 0);
        int shown = 0, index = 0;
        for (SceneObject* child : GetSceneObject().Children()) {
            if (!child->GetComponent<RectTransform>()) continue;
            ++index;
            if (child->ActiveSelf()) shown = index;
        }
        // Rounds up: if the sixth child is the last active one, 4 columns need 2 rows. With no
        // active child there are no rows, and the padding alone remains.
        plan.rows = (shown + plan.columns - 1) / plan.columns;
        const float height = padding + (plan.rows > 0 ? BlockSize(plan).y : 0.0f);
        return {height, height, 0.0f};
    }
    return {padding, padding + cell[axis], 1.0f};
}

void GridLayoutGroup::Arrange() {
    const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> children;
    for (SceneObject* child : GetSceneObject().Children())
        if (RectTransform* rt = child->GetComponent<RectTransform>()) children.push_back(rt);
    if (CellCount() == 0 || m_CellSize.x <= 0 || m_CellSize.y <= 0) return;

    const Rect rect = own->GetRect();
    const float innerW = std::max(0.0f, rect.width - m_Padding.Horizontal());
    const float innerH = std::max(0.0f, rect.height - m_Padding.Vertical());
    const Plan plan = MakePlan(innerW, innerH);
    m_columns = plan.columns;
    m_scale = plan.scale;
    const float s = plan.scale;
    const Vector2 block = BlockSize(plan);
    const float pitchX = (m_CellSize.x + m_CellMargin.x + m_Spacing) * s;
    const float pitchY = (m_CellSize.y + m_CellMargin.y + m_Spacing) * s;
    const float left = m_Padding.left + (innerW - block.x) * 0.5f;
    const float top = m_Padding.top + (m_Fit == Fit::Width ? 0.0f : (innerH - block.y) * 0.5f);

    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        SceneObject& object = child.GetSceneObject();
        const Vector3 scale(s, s, 1.0f);
        // Scale and placement are written only where they differ, so arranging an unchanged group
        // again touches no child.
        if (object.LocalScale() != scale) object.SetLocalScale(scale);
        const int column = static_cast<int>(i) % m_columns, row = static_cast<int>(i) / m_columns;
        // The anchored position is that of the pivot, with y negative going down. pivot.y counts
        // from the child's bottom, hence 1 - pivot.y from the top. The cell margin is left out of
        // the pivot's offset, which keeps that room right of and below the child.
        const Vector2 pivot = child.Pivot();
        // Anchored at the group's top-left corner, as every group places its children.
        const Vector2 anchored(left + column * pitchX + pivot.x * m_CellSize.x * s,
                               -(top + row * pitchY + (1.0f - pivot.y) * m_CellSize.y * s));
        // The size stays the unscaled m_CellSize because the local scale already shrinks the
        // child; a scaled size would shrink it twice.
        if (child.AnchorMin() != Vector2(0, 1) || child.AnchorMax() != Vector2(0, 1) || child.SizeDelta() != m_CellSize ||
            child.AnchoredPosition() != anchored)
            child.SetPlacement({0, 1}, {0, 1}, m_CellSize, anchored);
    }
}

}  // namespace platform
