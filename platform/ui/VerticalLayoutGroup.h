#pragma once
// Lays out the children in a column, top to bottom, in child order.
#include "platform/ui/LayoutGroup.h"

namespace platform {

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, LayoutGroup> {
public:
    static constexpr const char* kTypeName = "VerticalLayoutGroup";
    bool IsVertical() const override { return true; }
};

}  // namespace platform
