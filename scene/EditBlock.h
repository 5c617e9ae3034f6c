#pragma once
// One palette entry: a block id, a rotation (Euler angles in degrees) and a colour (none: the shape's
// own).
#include <string>

#include "platform/core/Math.h"
#include "scene/BlockColor.h"

struct EditBlock {
    std::string id;
    platform::Vector3 rotation{0.0f};
    BlockColor color{};
    bool operator==(const EditBlock&) const = default;
};
