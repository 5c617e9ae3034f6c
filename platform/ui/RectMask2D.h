#pragma once
// Clips the drawing of its object and everything below it to its rectangle; pointer hits outside
// the rectangle do not reach them either (a scroll view's viewport).
#include "platform/core/Component.h"

namespace platform {

class RectMask2D : public ComponentOf<RectMask2D> {
public:
    static constexpr const char* kTypeName = "RectMask2D";
};

}  // namespace platform
