#pragma once
// Positions and angles rounded to two decimals with halves away from zero: the grid's rule, which
// placing, moving and reading design files all apply.
#include "platform/core/Math.h"

namespace Rounding {

// Each component widened to a 64-bit float, rounded to two decimal places (halves away from zero)
// and narrowed back.
platform::Vector3 roundVector3(const platform::Vector3& src);

}  // namespace Rounding
