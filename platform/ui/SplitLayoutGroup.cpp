/*
 * Splits the padded rectangle between two children, along x or y depending on its proportions.
 * Arrange sizes the pane first and gives what is left after the spacing to the second child;
 * PlaceChild turns these top-left measures into an anchored placement.
 */
#include "platform/ui/SplitLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
// Anchored at the group's top-left corner, as every group places its children.
void PlaceChild(RectTransform& child, float left, float top, float width, float height) {
    const Vector2 size(std::max(width, 0.0f), std::max(height, 0.0f));
    const Vector2 pivot = child.Pivot();
    // The anchored position is that of the pivot, with y pointing up: left 10, top 20, size 100 by
    // 40 and a central pivot give (60, -40).
    const Vector2 anchored(left + pivot.x * size.x, -(top + (1.0f - pivot.y) * size.y));
    // Writes only on a difference, so a settled layout does not touch its children again.
    if (child.AnchorMin() != Vector2(0, 1) || child.AnchorMax() != Vector2(0, 1) || child.SizeDelta() != size ||
        child.AnchoredPosition() != anchored)
        child.SetPlacement({0, 1}, {0, 1}, size, anchored);
}
}  // namespace

void SplitLayoutGroup::Arrange() {
    const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> children;
    GetLayoutChildren(children);
    const Rect rect = own->GetRect();
    const float width = std::max(0.0f, rect.width - m_Padding.Horizontal());
    const float height = std::max(0.0f, rect.height - m_Padding.Vertical());
    // Multiplying avoids a division by a zero height.
    m_wide = width >= m_WideAspect * height;
    const float pane = std::min(m_wide ? m_PaneSize.x : m_PaneSize.y, m_wide ? width : height);
    // This can be negative: 90 available with a pane of 100 and spacing 10 gives a pane of 90 and
    // a rest of -10, which PlaceChild raises to 0.
    const float rest = (m_wide ? width : height) - pane - m_Spacing;
    if (!children.empty()) {
        if (m_wide)
            PlaceChild(*children[0], m_Padding.left, m_Padding.top, pane, height);
        else
            PlaceChild(*children[0], m_Padding.left, m_Padding.top, width, pane);
    }
    if (children.size() > 1) {
        if (m_wide)
            PlaceChild(*children[1], m_Padding.left + pane + m_Spacing, m_Padding.top, rest, height);
        else
            PlaceChild(*children[1], m_Padding.left, m_Padding.top + pane + m_Spacing, width, rest);
    }
}

}  // namespace platform
