#pragma once
// Overrides the sizes a layout group sees for one child, or takes it out of the layout.
// Negative values mean "not set": the child's own content decides.
#include "platform/core/Component.h"

namespace platform {

class LayoutElement : public ComponentOf<LayoutElement> {
public:
    static constexpr const char* kTypeName = "LayoutElement";

    bool m_IgnoreLayout = false;
    float m_MinWidth = -1, m_MinHeight = -1;
    float m_PreferredWidth = -1, m_PreferredHeight = -1;
    float m_FlexibleWidth = -1, m_FlexibleHeight = -1;
};

}  // namespace platform
