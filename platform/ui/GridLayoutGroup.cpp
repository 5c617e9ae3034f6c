/*
 * Places children in equal cells, trying each column count and scaling the children down when
 * full-size cells do not fit. Arrange plans the grid from the cell count, centres the block inside
 * the padding and then writes each child's scale and placement where they differ.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

LayoutSizes GridLayoutGroup::Sizes(int axis) const {
    // Only the padding and one cell count here, so the reported sizes do not change with the
    // number of children.
    const float padding = axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical();
    return {padding, padding + m_CellSize[axis], 1.0f};
}

void GridLayoutGroup::Arrange() {
    const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> children;
    for (SceneObject* child : GetSceneObject().Children())
        if (RectTransform* rt = child->GetComponent<RectTransform>()) children.push_back(rt);
    const int count = std::max(m_Capacity, static_cast<int>(children.size()));
    if (count == 0 || m_CellSize.x <= 0 || m_CellSize.y <= 0) return;

    const Rect rect = own->GetRect();
    const float innerW = std::max(0.0f, rect.width - m_Padding.Horizontal());
    const float innerH = std::max(0.0f, rect.height - m_Padding.Vertical());
    // The largest cells; of the column counts that give them, the most.
    m_columns = 1;
    m_scale = -1.0f;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const float needW = columns * m_CellSize.x + (columns - 1) * m_Spacing;
        const float needH = rows * m_CellSize.y + (rows - 1) * m_Spacing;
        const float scale = std::min({1.0f, innerW / needW, innerH / needH});
        // The small tolerance lets a later, larger column count win a tie. Six 100 x 100 cells
        // without spacing in 350 x 250 give 0.83 for 2 columns, 1.0 for 3 and 0.875 for 4, so 3
        // stay; in 650 x 250, 3 to 6 columns all give 1.0 and 6 is taken.
        if (scale > m_scale - 1e-5f) {
            m_scale = scale;
            m_columns = columns;
        }
    }
    const int rows = (count + m_columns - 1) / m_columns;
    const float s = std::max(m_scale, 0.0f);
    const float pitchX = (m_CellSize.x + m_Spacing) * s, pitchY = (m_CellSize.y + m_Spacing) * s;
    const float blockW = m_columns * m_CellSize.x * s + (m_columns - 1) * m_Spacing * s;
    const float blockH = rows * m_CellSize.y * s + (rows - 1) * m_Spacing * s;
    const float left = m_Padding.left + (innerW - blockW) * 0.5f;
    const float top = m_Padding.top + (innerH - blockH) * 0.5f;

    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        SceneObject& object = child.GetSceneObject();
        const Vector3 scale(s, s, 1.0f);
        if (object.LocalScale() != scale) object.SetLocalScale(scale);
        const int column = static_cast<int>(i) % m_columns, row = static_cast<int>(i) / m_columns;
        // The child keeps the full cell size and its scale does the shrinking, so the pivot offset
        // uses the scaled cell. With a centred pivot, cells 100 wide, spacing 10 and scale 0.5,
        // column 1 lies at left + 55 + 25.
        const Vector2 pivot = child.Pivot();
        // Anchored at the group's top-left corner, as every group places its children.
        const Vector2 anchored(left + column * pitchX + pivot.x * m_CellSize.x * s,
                               -(top + row * pitchY + (1.0f - pivot.y) * m_CellSize.y * s));
        if (child.AnchorMin() != Vector2(0, 1) || child.AnchorMax() != Vector2(0, 1) || child.SizeDelta() != m_CellSize ||
            child.AnchoredPosition() != anchored)
            child.SetPlacement({0, 1}, {0, 1}, m_CellSize, anchored);
    }
}

}  // namespace platform
