#pragma once
// Sizes its own rectangle to its content: the preferred size of its layout group or text.
#include "platform/core/Component.h"

namespace platform {

class ContentSizeFitter : public ComponentOf<ContentSizeFitter> {
public:
    static constexpr const char* kTypeName = "ContentSizeFitter";
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
};

}  // namespace platform
