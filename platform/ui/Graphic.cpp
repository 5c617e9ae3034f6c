/*
 * Gives drawable UI components their shared lookups, tint fade, hit test and screen placement. A
 * fade has no per-frame step: CrossFadeColor records two colours, a start time and a duration, and
 * CurrentTint works out the blend from scene time whenever it is asked.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::GetRectTransform() const {
    // The cached transform counts only while it still belongs to this object; otherwise it is
    // looked up again.
    if (RectTransform* rt = m_rectTransform.Get(); rt && rt->GetSceneObjectPtr() == GetSceneObjectPtr()) return rt;
    const SceneObject* o = GetSceneObjectPtr();
    RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    m_rectTransform = rt;
    return rt;
}

Canvas* Graphic::GetCanvas() const {
    const SceneObject* o = GetSceneObjectPtr();
    return o ? o->GetComponentInParent<Canvas>() : nullptr;
}

double Graphic::Now() const {
    const SceneObject* o = GetSceneObjectPtr();
    return o ? o->GetScene().GetTime().TimeSinceStart() : 0.0;
}

void Graphic::CrossFadeColor(const Color& target, float duration) {
    // Asking again for the colour already being faded to must not restart the fade. An immediate
    // request still goes through until the tint has arrived.
    if (target == m_tintTo && (duration > 0 || CurrentTint() == target)) return;
    // Read before m_tintTo changes, so an interrupted fade goes on from the colour on show instead
    // of jumping.
    m_tintFrom = duration > 0 ? CurrentTint() : target;
    m_tintTo = target;
    m_tintStart = Now();
    m_tintDuration = duration;
}

Color Graphic::CurrentTint() const {
    if (m_tintDuration <= 0) return m_tintTo;
    const double t = (Now() - m_tintStart) / m_tintDuration;
    if (t >= 1) return m_tintTo;
    if (t <= 0) return m_tintFrom;
    return Color::Lerp(m_tintFrom, m_tintTo, static_cast<float>(t));
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return false;
    // A rectangle with no area (an overlay sized to nothing) covers nothing.
    const Rect r = rt->GetRect();
    return r.width > 0 && r.height > 0 && r.Contains(rt->ScreenToLocalPoint(screenPoint));
}

bool Graphic::LocalToScreen(const Rect& local, Rect& screen, Vector2 corners[4]) const {
    const SceneObject& o = GetSceneObject();
    const Vector3 c0 = o.TransformPoint({local.x, local.y, 0});
    const Vector3 c1 = o.TransformPoint({local.x, local.YMax(), 0});
    const Vector3 c2 = o.TransformPoint({local.XMax(), local.YMax(), 0});
    const Vector3 c3 = o.TransformPoint({local.XMax(), local.y, 0});
    // Counter-clockwise from the bottom left, as the batch takes them.
    corners[0] = Vector2(c0);
    corners[1] = Vector2(c3);
    corners[2] = Vector2(c2);
    corners[3] = Vector2(c1);
    const float eps = 1e-3f;
    // The left edge must be vertical and the bottom edge level; the last two tests turn away
    // mirrored or half-turned rectangles.
    const bool aligned = std::abs(c0.x - c1.x) < eps && std::abs(c0.y - c3.y) < eps && c2.x >= c0.x && c2.y >= c0.y;
    if (aligned) {
        // The edges are rounded, not the size, so rectangles that share an edge still meet: 10.4
        // to 30.7 becomes 10 to 31, 21 wide.
        const float x0 = std::round(c0.x), y0 = std::round(c0.y);
        const float x1 = std::round(c2.x), y1 = std::round(c2.y);
        screen = {x0, y0, x1 - x0, y1 - y0};
    }
    return aligned;
}

}  // namespace platform
