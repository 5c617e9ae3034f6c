#pragma once
// A scroll view: a content rectangle moved inside a viewport by drags, with inertia.
//
// The content keeps moving after a drag at the release velocity, slowing by the deceleration rate
// (the share of velocity left after one second). At the ends it either stops (Clamped), springs back
// (Elastic, with rubber-band resistance while dragged) or goes on (Unrestricted). The velocity can be
// set from code and the content then moves the same way. The normalised position runs from 0 (left,
// bottom end) to 1 (right, top end); it leaves that range while an elastic end is stretched.
//
// Positions and velocities are in the content's anchored-position units (canvas units).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventData.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class RectTransform;

class ScrollRect : public ComponentOf<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    static constexpr const char* kTypeName = "ScrollRect";
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;  // none: the scroll view's own rectangle
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;  // seconds an elastic end takes to spring back
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    UiEvent<Vector2> m_OnValueChanged;  // the normalised position, when the content moved

    Vector2 Velocity() const { return m_velocity; }
    void SetVelocity(const Vector2& velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = Vector2(0.0f); }
    bool IsDragging() const { return m_dragging; }

    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(const Vector2& value);
    float HorizontalNormalizedPosition() const { return GetNormalized(0); }
    float VerticalNormalizedPosition() const { return GetNormalized(1); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

    RectTransform* ViewRect() const;

    // Drag handling; controls inside the content that take the press themselves may pass their drag
    // events on to these.
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min{0.0f}, max{0.0f};
        Vector2 Size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;  // in the viewport's space, grown to the viewport when smaller
    Vector2 CalculateOffset(const Vector2& delta) const;
    Vector2 ContentPosition() const;
    void SetContentPosition(Vector2 position);
    // Viewport units to the content's anchored-position units, per axis.
    Vector2 ViewToContentScale() const;
    float GetNormalized(int axis) const;
    void SetNormalized(int axis, float value);

    Vector2 m_velocity{0.0f};
    bool m_dragging = false;
    int m_dragPointerId = 0;
    Vector2 m_pointerStart{0.0f};
    Vector2 m_contentStart{0.0f};
    Vector2 m_prevPosition{0.0f};
    Vector2 m_prevNormalized{-1e9f};
};

}  // namespace platform
