#pragma once
// One palette entry: a block id and a rotation (Euler angles in degrees).
#include <string>

#include "platform/core/Math.h"

struct EditBlock {
    std::string id;
    platform::Vector3 rotation{0.0f};
    bool operator==(const EditBlock&) const = default;
};
