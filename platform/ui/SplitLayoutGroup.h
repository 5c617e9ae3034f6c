#pragma once
// Lays out its first two active children as a pane and the rest of the rectangle: side by side (the
// pane on the left, m_PaneSize.x wide) where the rectangle is wide, one above the other (the pane on
// top, m_PaneSize.y high) where it is not. A dialog thus keeps its list tall on a low landscape phone
// and wide on a portrait one. Both children fill the rectangle across the split.
#include "platform/core/Math.h"
#include "platform/ui/LayoutGroup.h"

namespace platform {

class SplitLayoutGroup : public ComponentOf<SplitLayoutGroup, LayoutGroup> {
public:
    static constexpr const char* kTypeName = "SplitLayoutGroup";

    Vector2 m_PaneSize{100.0f, 100.0f};  // the first child's width side by side, its height one above the other
    float m_WideAspect = 1.6f;  // side by side from this width-to-height ratio on

    bool IsVertical() const override { return !m_wide; }
    void Arrange() override;
    // Whether the last arrangement put the two side by side.
    bool IsWide() const { return m_wide; }

private:
    bool m_wide = false;
};

}  // namespace platform
