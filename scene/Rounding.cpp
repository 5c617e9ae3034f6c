#include "scene/Rounding.h"

#include <cmath>

namespace Rounding {

platform::Vector3 roundVector3(const platform::Vector3& src) {
    auto round2 = [](float v) {
        // std::round rounds halves away from zero; work in doubles like the stored values do.
        return static_cast<float>(std::round(static_cast<double>(v) * 100.0) / 100.0);
    };
    return {round2(src.x), round2(src.y), round2(src.z)};
}

}  // namespace Rounding
