#pragma once
// Lays out the active children of its object in a row or a column, in child order (the sibling
// index is the display order), with padding and spacing.
//
// A child whose size the group controls gets its minimum, preferred and flexible sizes from its
// LayoutElement, text or own layout group; the others keep their size and are only placed. Children
// placed by a group are anchored at the group's top-left corner.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class RectTransform;

// Base of HorizontalLayoutGroup, VerticalLayoutGroup and GridLayoutGroup.
class LayoutGroup : public Component {
public:
    RectOffset m_Padding;
    float m_Spacing = 0;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    bool m_ChildControlWidth = false;
    bool m_ChildControlHeight = false;
    bool m_ChildForceExpandWidth = false;
    bool m_ChildForceExpandHeight = false;

    virtual bool IsVertical() const = 0;

    // Sizes of the whole group's content plus padding, along an axis (0 horizontal, 1 vertical).
    virtual LayoutSizes Sizes(int axis) const;
    float MinSize(int axis) const { return Sizes(axis).min; }
    float PreferredSize(int axis) const { return Sizes(axis).preferred; }
    float FlexibleSize(int axis) const { return Sizes(axis).flexible; }

    // Places and sizes the children inside the group's rectangle.
    virtual void Arrange();
    // The children taking part, in display order.
    void GetLayoutChildren(std::vector<RectTransform*>& out) const;

private:
    LayoutSizes GetChildSizes(RectTransform& child, int axis, bool control, bool expand) const;
    LayoutSizes Totals(int axis, const std::vector<LayoutSizes>& children) const;
    void ArrangeAxis(int axis, const std::vector<RectTransform*>& children);
};

}  // namespace platform
