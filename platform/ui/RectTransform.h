#pragma once
// The rectangle of a user-interface object, placed relative to its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle: a point when min equals max, a stretch otherwise.
// The anchored position is the pivot's offset from the anchor reference point (the point of the
// anchor rectangle at the pivot's fraction); the size delta is what the rectangle adds to the anchor
// rectangle's size. The object's local position follows from these whenever the layout runs (every
// frame, so rectangles follow screen size changes) and at once when one of them is set.
//
// Setting the object's position directly works too: the anchored position is then read back from it,
// so code that writes world positions (screen pixels on a screen-space canvas) and code that writes
// anchored positions can be mixed.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Rect.h"

namespace platform {

class SceneObject;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class Selectable;
class Text;

// The toolkit components on one object, as the layout and drawing passes need them.
struct UiParts {
    Ref<Graphic> graphic;
    Ref<Selectable> selectable;
    Ref<LayoutGroup> layoutGroup;
    Ref<ContentSizeFitter> fitter;
    Ref<LayoutElement> layoutElement;
    Ref<Text> text;
    Ref<RectMask2D> mask;
};

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public ComponentOf<RectTransform> {
public:
    static constexpr const char* kTypeName = "RectTransform";

    RectTransform() { ++s_layoutEpoch; }
    RectTransform(const RectTransform& other);

    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    Vector2 Pivot() const { return m_pivot; }
    Vector2 SizeDelta() const { return m_sizeDelta; }
    Vector2 AnchoredPosition() const;
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    // Edges relative to the anchor rectangle's corners: lower-left and upper-right.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsets(const Vector2& offsetMin, const Vector2& offsetMax);
    // Fills the parent, inset by the given margins (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Makes the rectangle `size` long on one axis, keeping its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in the object's local space (the pivot at the origin).
    Rect GetRect() const;
    Vector2 RectSize() const { return GetRect().Size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Bounds of the world corners; screen pixels on a screen-space canvas.
    Rect WorldRect() const;
    Vector2 ScreenToLocalPoint(const Vector2& screen) const;
    bool ContainsScreenPoint(const Vector2& screen) const;

    // Lays out this rectangle and everything below it now (fitters, layout groups, child rectangles),
    // instead of waiting for the frame's layout pass.
    void ForceUpdate();
    // Layout use: recomputes the local position from the parent's rectangle.
    void ApplyLayout();
    // Layout use: sets anchors, size delta and anchored position at once (placing the object once).
    void SetPlacement(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& sizeDelta,
                      const Vector2& anchoredPosition);
    // The toolkit components on this object; looked up again whenever its components change.
    const UiParts& Parts() const;
    // The parent's RectTransform, or null.
    RectTransform* ParentRectTransform() const;

private:
    Rect ParentRect() const;
    Vector2 ReferencePoint() const;
    // Takes over a position somebody wrote to the object since the layout last placed it.
    void SyncFromTransform() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    mutable Vector2 m_anchoredPosition{0.0f, 0.0f};
    mutable Vector2 m_appliedLocal{0.0f, 0.0f};
    mutable bool m_hasApplied = false;
    // Caches of lookups that would otherwise cast every component of the object on every pass.
    // Rectangles are cached until any rectangle's size, anchors or pivot change (the epoch moves)
    // or the object gets another parent.
    static inline uint64_t s_layoutEpoch = 1;
    mutable Rect m_rect;
    mutable uint64_t m_rectEpoch = 0;
    mutable const SceneObject* m_rectParent = nullptr;
    mutable UiParts m_parts;
    mutable size_t m_partsCount = ~size_t(0);
    mutable const void* m_partsFront = nullptr;
    mutable const void* m_partsBack = nullptr;
    mutable const SceneObject* m_parentSeen = nullptr;
    mutable Ref<RectTransform> m_parentRt;
};

}  // namespace platform
