/*
 * Stateless tests of a point against a range or rectangle: whether it lies inside, and by what
 * signed distance it lies outside.
 */
#include "scene/VarnholtUtility.h"

namespace Varnholt {

// Half-open: with 0 to 10, 0 is inside and 10 is not, so ranges sharing an edge never both claim
// it.
bool VarnholtUtility::InArea(float p, float min, float max) { return min <= p && p < max; }

bool VarnholtUtility::InArea(const platform::Vector2& pos, const Rect& area) {
    return InArea(pos.x, area.x, area.x + area.width) && InArea(pos.y, area.y, area.y + area.height);
}

// Depth is ignored; only x and y count.
bool VarnholtUtility::InArea(const platform::Vector3& pos, const Rect& area) {
    return InArea(platform::Vector2(pos.x, pos.y), area);
}

// Zero at both ends, so at `max` this gives 0 although InArea is false.
float VarnholtUtility::OutArea(float p, float min, float max) {
    if (p < min) return p - min;
    if (p > max) return p - max;
    return 0.0f;
}

platform::Vector2 VarnholtUtility::OutArea(const platform::Vector2& pos, const Rect& area) {
    // Measured from the minimum corner, then past the width, so the far edge itself counts as inside.
    platform::Vector2 out(0.0f);
    if (pos.x < area.x)
        out.x = pos.x - area.x;
    else if (pos.x > area.x + area.width)
        out.x = (pos.x - area.x) - area.width;
    // Independent of x, so past a corner both components are non-zero.
    if (pos.y < area.y)
        out.y = pos.y - area.y;
    else if (pos.y > area.y + area.height)
        out.y = (pos.y - area.y) - area.height;
    return out;
}

}  // namespace Varnholt
