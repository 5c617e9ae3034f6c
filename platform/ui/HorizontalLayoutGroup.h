#pragma once
// Lays out the children in a row, left to right, in child order.
#include "platform/ui/LayoutGroup.h"

namespace platform {

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, LayoutGroup> {
public:
    static constexpr const char* kTypeName = "HorizontalLayoutGroup";
    bool IsVertical() const override { return false; }
};

}  // namespace platform
