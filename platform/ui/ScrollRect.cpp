/*
 * Scrolls a content rectangle by writing its anchored position, from drags, from inertia or from
 * code. Both rectangles are measured in the viewport's local space, CalculateOffset turns those
 * bounds into the shift that closes a gap at an end, and ViewToContentScale converts the shift to
 * anchored units. During a drag the position follows from the values stored at its start, while
 * LateUpdate only samples the velocity. Once the drag has ended, LateUpdate moves the content with
 * that velocity, springs or clamps it at the ends and reports a changed normalised position.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// Gives the visible part of a stretch, which grows ever slower and stays below viewSize. A stretch
// of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5, with the sign of the stretch.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // This polynomial stands in for exp(-x), so a long frame still gives a factor between 0 and 1.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // The step has reached or passed the target, so it ends there with zero velocity instead of
    // swinging back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0.0f;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = m_Viewport.Get()) return v;
    return GetSceneObject().GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Bounds b;
    if (const RectTransform* view = ViewRect()) {
        const Rect r = view->GetRect();
        b.min = r.Min();
        b.max = r.Max();
    }
    return b;
}

// Taking the extremes of all four transformed corners gives an upright box even when the content
// is scaled or rotated against the viewport.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    Bounds b;
    const RectTransform* content = m_Content.Get();
    const RectTransform* view = ViewRect();
    if (!content || !view) return b;
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    const SceneObject& vo = view->GetSceneObject();
    b.min = b.max = Vector2(vo.InverseTransformPoint(corners[0]));
    for (int i = 1; i < 4; ++i) {
        const Vector2 p(vo.InverseTransformPoint(corners[i]));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // Content smaller than the viewport moves as if it filled it, anchored by its pivot.
    const Bounds v = ViewBounds();
    // With a view 100 wide, content 60 wide and pivot 0.25, the excess of 40 adds 10 on the left
    // and 30 on the right. The box then matches the view's size and leaves nothing to scroll.
    const Vector2 excess = v.Size() - b.Size();
    const Vector2 pivot = content->Pivot();
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0) {
            b.min[a] -= excess[a] * pivot[a];
            b.max[a] += excess[a] * (1.0f - pivot[a]);
        }
    }
    return b;
}

// Returns the correction, in viewport units, that the content would need after moving by `delta`;
// zero means no gap. With a view of 0..100 and content at -150..50, x gives 50. The content box is
// at least as large as the view, so one side per axis is enough to correct.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset(0.0f);
    if (m_MovementType == MovementType::Unrestricted) return offset;
    const Bounds v = ViewBounds();
    Bounds c = ContentBounds();
    c.min += delta;
    c.max += delta;
    if (m_Horizontal) {
        if (c.min.x > v.min.x) offset.x = v.min.x - c.min.x;
        else if (c.max.x < v.max.x) offset.x = v.max.x - c.max.x;
    }
    if (m_Vertical) {
        if (c.max.y < v.max.y) offset.y = v.max.y - c.max.y;
        else if (c.min.y > v.min.y) offset.y = v.min.y - c.min.y;
    }
    return offset;
}

// The anchored position lives in the space of the content's parent, hence the ratio of the two
// world scales. A viewport scale of 2 under a parent scale of 4 gives 0.5, so 10 viewport units
// are 5 anchored units.
Vector2 ScrollRect::ViewToContentScale() const {
    const RectTransform* content = m_Content.Get();
    const RectTransform* view = ViewRect();
    if (!content || !view) return Vector2(1.0f);
    const Vector3 vs = view->GetSceneObject().LossyScale();
    const SceneObject* parent = content->GetSceneObject().Parent();
    const Vector3 ps = parent ? parent->LossyScale() : Vector3(1.0f);
    return {ps.x != 0 ? vs.x / ps.x : 1.0f, ps.y != 0 ? vs.y / ps.y : 1.0f};
}

Vector2 ScrollRect::ContentPosition() const {
    const RectTransform* content = m_Content.Get();
    return content ? content->AnchoredPosition() : Vector2(0.0f);
}

// A switched-off axis keeps its present value, and an unchanged position is not written to the
// transform.
void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    if (!m_Horizontal) position.x = current.x;
    if (!m_Vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

// Divides the part hidden before the view's start by the whole hidden length: view 0..100 and
// content -150..150 give 150 / 200 = 0.75. With nothing hidden the quotient has no meaning, so the
// answer is 0 or 1.
float ScrollRect::GetNormalized(int axis) const {
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const float hidden = c.Size()[axis] - v.Size()[axis];
    if (hidden <= 0.0001f) return v.min[axis] > c.min[axis] + 0.0001f ? 1.0f : 0.0f;
    return (v.min[axis] - c.min[axis]) / hidden;
}

// The inverse of GetNormalized: for 200 hidden units, a value of 0.25 puts the content's start 50
// before the view's. The value is not clamped, and the direct write also moves an axis that is
// switched off for dragging.
void ScrollRect::SetNormalized(int axis, float value) {
    if (!m_Content) return;
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const float hidden = c.Size()[axis] - v.Size()[axis];
    const float targetMin = v.min[axis] - value * hidden;
    const float delta = targetMin - c.min[axis];
    if (std::abs(delta) < 1e-5f) return;
    Vector2 position = ContentPosition();
    position[axis] += delta * ViewToContentScale()[axis];
    RectTransform* content = m_Content.Get();
    content->SetAnchoredPosition(position);
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = Vector2(0.0f); }

// Keeps the press point and the content's position as fixed references. OnDrag measures from them
// each time, so rounding does not add up over many events.
void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !m_Content) return;
    const RectTransform* view = ViewRect();
    if (!view) return;
    m_pointerStart = view->ScreenToLocalPoint(e.position);
    m_contentStart = ContentPosition();
    m_dragging = true;
    m_dragPointerId = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_dragging || e.pointerId != m_dragPointerId || !IsActiveAndEnabled()) return;
    const RectTransform* view = ViewRect();
    if (!view) return;
    const Vector2 scale = ViewToContentScale();
    const Vector2 pointerDelta = view->ScreenToLocalPoint(e.position) - m_pointerStart;
    Vector2 position = m_contentStart + pointerDelta * scale;
    // Keep the content within its ends (or let it stretch past them with resistance).
    const Vector2 current = ContentPosition();
    // The bounds describe the content where it stands now, so the wanted position is passed as a
    // move from there, in viewport units. Adding the offset then puts the content exactly at its
    // end.
    const Vector2 offset = CalculateOffset((position - current) / scale);
    position += offset * scale;
    // Gives back part of the removed stretch. A pull of 100 past the left end of a view 100 wide
    // has offset -100, and subtracting about -35.5 leaves the content 35.5 past the end.
    if (m_MovementType == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().Size();
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], viewSize[a]) * scale[a];
    }
    SetContentPosition(position);
}

// The velocity is left alone, so LateUpdate carries the movement on.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != m_dragPointerId) return;
    m_dragging = false;
}

void ScrollRect::OnEnable() {
    m_dragging = false;
    m_prevPosition = ContentPosition();
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = Vector2(0.0f);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    // Children added during this frame's steps count before the content moves.
    content->ForceUpdate();
    const float dt = static_cast<float>(GetTime().DeltaTime());
    const Vector2 scale = ViewToContentScale();
    const Vector2 offset = CalculateOffset(Vector2(0.0f));

    if (!m_dragging && dt > 0 && (offset != Vector2(0.0f) || m_velocity != Vector2(0.0f))) {
        Vector2 position = ContentPosition();
        for (int a = 0; a < 2; ++a) {
            const bool enabled = a == 0 ? m_Horizontal : m_Vertical;
            if (!enabled) {
                m_velocity[a] = 0;
                continue;
            }
            // The spring goes before inertia and works with inertia off too. It starts from the
            // current velocity, so content that coasts past an end slows and returns without a
            // jump.
            if (m_MovementType == MovementType::Elastic && offset[a] != 0) {
                float speed = m_velocity[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a] * scale[a], speed, m_Elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                m_velocity[a] = speed;
            } else if (m_Inertia) {
                // Raising the rate to dt makes the slowing independent of the frame rate: at
                // 0.135, half a second leaves about 0.37 of the velocity. Below 1 unit per second
                // the content rests.
                m_velocity[a] *= std::pow(m_DecelerationRate, dt);
                if (std::abs(m_velocity[a]) < 1) m_velocity[a] = 0;
                position[a] += m_velocity[a] * dt;
            } else {
                m_velocity[a] = 0;
            }
        }
        if (m_MovementType == MovementType::Clamped) {
            const Vector2 clamp = CalculateOffset((position - ContentPosition()) / scale);
            position += clamp * scale;
            // Reaching an end stops the content there.
            for (int a = 0; a < 2; ++a)
                if (clamp[a] != 0) m_velocity[a] = 0;
        }
        SetContentPosition(position);
    }

    // Blends a tenth of a second's worth of movement into the velocity: at dt 0.02 a fifth of the
    // difference is taken. A finger held still before release thus lets the velocity fade.
    if (m_dragging && m_Inertia && dt > 0) {
        const Vector2 fresh = (ContentPosition() - m_prevPosition) / dt;
        m_velocity = m_velocity + (fresh - m_velocity) * std::min(1.0f, dt * 10.0f);
    }

    const Vector2 normalized = NormalizedPosition();
    if (normalized != m_prevNormalized) {
        m_prevNormalized = normalized;
        m_OnValueChanged.Invoke(normalized);
    }
    // Read after the listeners have run, so a move they make does not count as drag speed in the
    // next frame.
    m_prevPosition = ContentPosition();
}

}  // namespace platform
