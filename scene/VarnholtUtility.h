#pragma once
// Range and rectangle tests shared by the scene and the reorderable list.
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace Varnholt {

// An axis-aligned rectangle: minimum corner (x, y), width and height. The toolkit's own rectangle, so
// the screen rectangles of controls can be tested without conversion.
using Rect = platform::Rect;

class VarnholtUtility {
public:
    // min <= p < max: the upper edge counts as outside.
    static bool InArea(float p, float min, float max);
    static bool InArea(const platform::Vector2& pos, const Rect& area);
    // Tests (pos.x, pos.y); z is ignored.
    static bool InArea(const platform::Vector3& pos, const Rect& area);

    // How far p lies outside [min, max]: negative below, positive above, 0 inside (edges included).
    static float OutArea(float p, float min, float max);
    static platform::Vector2 OutArea(const platform::Vector2& pos, const Rect& area);
};

}  // namespace Varnholt
