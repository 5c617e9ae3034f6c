/*
 * Measures and places a row or column of children, one axis at a time. Sizes collects the
 * participating children, asks GetChildSizes for each one's minimum, preferred and flexible size
 * and folds them through Totals, which sums along the main axis and takes the largest across it.
 * Arrange collects the same children and runs ArrangeAxis once per axis, which measures again,
 * shares out the group's current rectangle and writes each result through SetChildAlongAxis. No
 * measurement is kept between calls, so results follow the child rectangles as they are at that
 * moment.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// Places a child along one axis: `pos` from the group's left (or top) edge, `size` long.
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, bool setSize) {
    // Point anchors make the size delta the size; keep the current size on the other axis.
    Vector2 sizeDelta = child.GetRect().Size();
    if (setSize) sizeDelta[axis] = size;
    Vector2 anchored = child.AnchoredPosition();
    const Vector2 pivot = child.Pivot();
    // The position is the pivot's, measured from the top-left anchor with y up, so vertical
    // distances turn negative. With pos 10, size 20 and pivot.y 0.5 the anchored y is -10 - 20 *
    // 0.5 = -20.
    anchored[axis] = axis == 0 ? pos + sizeDelta[axis] * pivot.x : -pos - sizeDelta[axis] * (1.0f - pivot.y);
    // A child already in place is left untouched, so repeated passes over a settled layout write
    // nothing.
    if (child.AnchorMin() == Vector2(0, 1) && child.AnchorMax() == Vector2(0, 1) && child.SizeDelta() == sizeDelta &&
        anchored == child.AnchoredPosition())
        return;
    child.SetPlacement({0, 1}, {0, 1}, sizeDelta, anchored);
}

float Alignment(TextAnchor a, int axis) { return axis == 0 ? HorizontalFraction(a) : VerticalFractionFromTop(a); }

}  // namespace

void LayoutGroup::GetLayoutChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    for (SceneObject* child : GetSceneObject().Children()) {
        if (!child->ActiveSelf()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        if (const LayoutElement* e = rt->Parts().layoutElement.Get(); e && e->IsEnabled() && e->m_IgnoreLayout)
            continue;
        out.push_back(rt);
    }
}

LayoutSizes LayoutGroup::GetChildSizes(RectTransform& child, int axis, bool control, bool expand) const {
    LayoutSizes s;
    if (control) {
        s = UiLayout::Sizes(child, axis, axis == 1 ? child.GetRect().width : -1);
    } else {
        s.min = s.preferred = child.GetRect().Size()[axis];
    }
    // Forced expansion gives a weight of at least 1, also to children the group does not control;
    // a larger weight stays.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutSizes LayoutGroup::Totals(int axis, const std::vector<LayoutSizes>& children) const {
    const bool alongMain = (axis == 1) == IsVertical();
    const float padding = axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical();
    LayoutSizes t;
    for (const LayoutSizes& s : children) {
        if (alongMain) {
            t.min += s.min;
            t.preferred += s.preferred;
            t.flexible += s.flexible;
        } else {
            t.min = std::max(t.min, s.min);
            t.preferred = std::max(t.preferred, s.preferred);
            t.flexible = std::max(t.flexible, s.flexible);
        }
    }
    // Three children have two gaps; the empty check keeps the unsigned size() - 1 from wrapping
    // round.
    if (alongMain && !children.empty()) {
        const float spacing = m_Spacing * static_cast<float>(children.size() - 1);
        t.min += spacing;
        t.preferred += spacing;
    }
    t.min += padding;
    // Preferred never falls below the minimum, which keeps the interpolation range in ArrangeAxis
    // from turning negative.
    t.preferred = std::max(t.preferred + padding, t.min);
    return t;
}

LayoutSizes LayoutGroup::Sizes(int axis) const {
    std::vector<RectTransform*> children;
    GetLayoutChildren(children);
    const bool control = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool expand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    std::vector<LayoutSizes> sizes;
    sizes.reserve(children.size());
    for (RectTransform* child : children) sizes.push_back(GetChildSizes(*child, axis, control, expand));
    return Totals(axis, sizes);
}

void LayoutGroup::Arrange() {
    RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    // ArrangeAxis dereferences this component without a check of its own.
    if (!own) return;
    std::vector<RectTransform*> children;
    GetLayoutChildren(children);
    if (children.empty()) return;
    // Widths first: wrapped text needs its width before it knows its height.
    ArrangeAxis(0, children);
    ArrangeAxis(1, children);
}

void LayoutGroup::ArrangeAxis(int axis, const std::vector<RectTransform*>& children) {
    const Rect rect = GetSceneObject().GetComponent<RectTransform>()->GetRect();
    const float size = rect.Size()[axis];
    const bool control = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool expand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const float startPadding = axis == 0 ? m_Padding.left : m_Padding.top;
    const float padding = axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical();
    const float inner = size - padding;
    const float align = Alignment(m_ChildAlignment, axis);
    const bool alongMain = (axis == 1) == IsVertical();

    std::vector<LayoutSizes> sizes;
    sizes.reserve(children.size());
    for (RectTransform* child : children) sizes.push_back(GetChildSizes(*child, axis, control, expand));

    if (!alongMain) {
        for (size_t i = 0; i < children.size(); ++i) {
            const LayoutSizes& s = sizes[i];
            // A flexible child fills the inner length and another stops at its preferred size, but
            // the minimum wins over both: with inner 100 and minimum 120 the child is 120 long
            // and, centred, starts 10 before the inner edge.
            const float childSize = control ? std::max(s.min, s.flexible > 0 ? inner : std::min(inner, s.preferred))
                                            : s.preferred;
            const float pos = startPadding + (inner - childSize) * align;
            SetChildAlongAxis(*children[i], axis, pos, childSize, control);
        }
        return;
    }

    const LayoutSizes total = Totals(axis, sizes);
    float pos = startPadding;
    // Totals already include the padding, so they are compared with the full size, not with inner.
    if (total.flexible == 0 && total.preferred < size) pos += (size - total.preferred) * align;
    float lerp = 0;
    // Between minimum and preferred, children grow by the same fraction of their own range: totals
    // 100 and 200 in a size of 150 give 0.5. Equal totals would divide by zero.
    if (total.min != total.preferred)
        lerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    float flexMultiplier = 0;
    if (size > total.preferred && total.flexible > 0) flexMultiplier = (size - total.preferred) / total.flexible;

    for (size_t i = 0; i < children.size(); ++i) {
        const LayoutSizes& s = sizes[i];
        const float slot = s.min + (s.preferred - s.min) * lerp + s.flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*children[i], axis, pos, slot, true);
        } else {
            // An uncontrolled child keeps its size and is aligned within its slot: slot 80, size
            // 50 and align 0.5 shift it by 15.
            SetChildAlongAxis(*children[i], axis, pos + (slot - s.preferred) * align, s.preferred, false);
        }
        pos += slot + m_Spacing;
    }
}

}  // namespace platform
