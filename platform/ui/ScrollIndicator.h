#pragma once
// A thin bar along the edge of a scroll view that shows how much of the content is in view and
// where, whenever the content is longer than the view (so a list that scrolls says so, also where
// its cut happens to fall between two rows); without more to show it draws nothing. It takes no
// taps. It stands on its own object, a child of the scroll view drawn after the viewport, with a
// UiImage that it places and shows.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class ScrollRect;

class ScrollIndicator : public ComponentOf<ScrollIndicator> {
public:
    static constexpr const char* kTypeName = "ScrollIndicator";

    Ref<ScrollRect> m_ScrollRect;
    float m_Thickness = 4;   // canvas units
    float m_Inset = 2;       // from the view's edge
    float m_MinLength = 24;  // the bar never gets shorter

    void LateUpdate() override;
};

}  // namespace platform
