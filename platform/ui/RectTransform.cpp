/*
 * Turns anchors, pivot, size delta and anchored position into a local rectangle and a position on
 * the object, and reads outside moves back. The setters follow one order: SyncFromTransform takes
 * over a foreign position, the fields change, the shared layout epoch rises if rectangles may
 * differ, and ApplyLayout writes the new position. GetRect works up through the parents and caches
 * its result under that epoch, so one change anywhere invalidates every cached rectangle. The
 * world and screen queries build on GetRect and the object's transform.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace platform {

// The caches keep their defaults, so the copy looks up its own parent and components, while the
// applied position is carried over so that a later outside move can still be told apart.
RectTransform::RectTransform(const RectTransform& other)
    : ComponentOf<RectTransform>(other),
      m_anchorMin(other.m_anchorMin),
      m_anchorMax(other.m_anchorMax),
      m_pivot(other.m_pivot),
      m_sizeDelta(other.m_sizeDelta),
      m_anchoredPosition(other.m_anchoredPosition),
      m_appliedLocal(other.m_appliedLocal),
      m_hasApplied(other.m_hasApplied) {
    ++s_layoutEpoch;
}

RectTransform* RectTransform::ParentRectTransform() const {
    const SceneObject* object = GetSceneObjectPtr();
    const SceneObject* parent = object ? object->Parent() : nullptr;
    if (!parent) return nullptr;
    RectTransform* rt = m_parentRt.Get();
    // Looked up again after reparenting or when the reference is empty; a parent without the
    // component is therefore searched on every call.
    if (parent != m_parentSeen || !rt) {
        rt = parent->GetComponent<RectTransform>();
        m_parentRt = rt;
        m_parentSeen = parent;
    }
    return rt;
}

const UiParts& RectTransform::Parts() const {
    const SceneObject& o = GetSceneObject();
    const auto& components = o.Components();
    const void* front = components.empty() ? nullptr : components.front().get();
    const void* back = components.empty() ? nullptr : components.back().get();
    // The initial count of ~0 matches no real list, so the first call fills the cache.
    if (components.size() != m_partsCount || front != m_partsFront || back != m_partsBack) {
        m_parts = UiParts{};
        for (const auto& c : components) {
            Component* raw = c.get();
            // For each kind, the first matching component in list order wins.
            if (!m_parts.graphic)
                if (auto* g = dynamic_cast<Graphic*>(raw)) m_parts.graphic = g;
            if (!m_parts.selectable)
                if (auto* x = dynamic_cast<Selectable*>(raw)) m_parts.selectable = x;
            if (!m_parts.layoutGroup)
                if (auto* x = dynamic_cast<LayoutGroup*>(raw)) m_parts.layoutGroup = x;
            if (!m_parts.fitter)
                if (auto* x = dynamic_cast<ContentSizeFitter*>(raw)) m_parts.fitter = x;
            if (!m_parts.layoutElement)
                if (auto* x = dynamic_cast<LayoutElement*>(raw)) m_parts.layoutElement = x;
            if (!m_parts.text)
                if (auto* x = dynamic_cast<Text*>(raw)) m_parts.text = x;
            if (!m_parts.mask)
                if (auto* x = dynamic_cast<RectMask2D*>(raw)) m_parts.mask = x;
        }
        m_partsCount = components.size();
        m_partsFront = front;
        m_partsBack = back;
    }
    return m_parts;
}

Rect RectTransform::ParentRect() const {
    // Without a parent rectangle the result is zero-sized at the origin, so anchors add nothing
    // and the size delta alone gives the size.
    if (const RectTransform* parent = ParentRectTransform()) return parent->GetRect();
    return {};
}

Vector2 RectTransform::ReferencePoint() const {
    const Rect parent = ParentRect();
    const Vector2 anchorLow = parent.Min() + parent.Size() * m_anchorMin;
    const Vector2 anchorHigh = parent.Min() + parent.Size() * m_anchorMax;
    // A parent from x -100 to 100 with anchors 0 and 1 and pivot 0.25 gives -100 + 200 * 0.25 =
    // -50.
    return anchorLow + (anchorHigh - anchorLow) * m_pivot;
}

void RectTransform::SyncFromTransform() const {
    const SceneObject* object = GetSceneObjectPtr();
    if (!object) return;
    const Vector2 local(object->LocalPosition());
    // An unmoved object keeps its anchored position even if the parent's rectangle has changed;
    // ApplyLayout then moves the object to follow.
    if (m_hasApplied && local == m_appliedLocal) return;
    m_anchoredPosition = local - ReferencePoint();
    m_appliedLocal = local;
    m_hasApplied = true;
}

Vector2 RectTransform::AnchoredPosition() const {
    SyncFromTransform();
    return m_anchoredPosition;
}

void RectTransform::ApplyLayout() {
    SceneObject* object = GetSceneObjectPtr();
    if (!object) return;
    SyncFromTransform();
    const Vector2 local = ReferencePoint() + m_anchoredPosition;
    const Vector3& current = object->LocalPosition();
    // Z is kept, and an unchanged position is not written again.
    if (current.x != local.x || current.y != local.y) object->SetLocalPosition({local.x, local.y, current.z});
    m_appliedLocal = local;
    m_hasApplied = true;
}

void RectTransform::SetPlacement(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& sizeDelta,
                                 const Vector2& anchoredPosition) {
    SyncFromTransform();
    // The anchored position is left out of the test because GetRect does not depend on it.
    if (anchorMin != m_anchorMin || anchorMax != m_anchorMax || sizeDelta != m_sizeDelta) ++s_layoutEpoch;
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_sizeDelta = sizeDelta;
    m_anchoredPosition = anchoredPosition;
    ApplyLayout();
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    // Must run before the anchor changes: an outside position is converted through ReferencePoint,
    // which would otherwise already use the new anchor. The same holds for the pivot.
    SyncFromTransform();
    m_anchorMin = v;
    ++s_layoutEpoch;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    SyncFromTransform();
    m_anchorMax = v;
    ++s_layoutEpoch;
    ApplyLayout();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    SyncFromTransform();
    m_anchorMin = min;
    m_anchorMax = max;
    ++s_layoutEpoch;
    ApplyLayout();
}

void RectTransform::SetPivot(const Vector2& v) {
    SyncFromTransform();
    m_pivot = v;
    ++s_layoutEpoch;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    SyncFromTransform();
    m_sizeDelta = v;
    ++s_layoutEpoch;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    SyncFromTransform();
    m_anchoredPosition = v;
    ApplyLayout();
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - m_sizeDelta * m_pivot; }
Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + m_sizeDelta * (Vector2(1.0f) - m_pivot); }

void RectTransform::SetOffsets(const Vector2& offsetMin, const Vector2& offsetMax) {
    SyncFromTransform();
    m_sizeDelta = offsetMax - offsetMin;
    // Inverse of OffsetMin: offsets 10 and 110 with pivot 0.5 give a size delta of 100 and an
    // anchored position of 60.
    m_anchoredPosition = offsetMin + m_sizeDelta * m_pivot;
    ++s_layoutEpoch;
    ApplyLayout();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SyncFromTransform();
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    ++s_layoutEpoch;
    // Right and top are inward margins, hence negated: a right margin of 20 becomes an upper
    // offset of -20.
    SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    SyncFromTransform();
    const int a = static_cast<int>(axis);
    const Rect parent = ParentRect();
    // With a parent 400 wide, anchors 0 to 0.5 and a wanted size of 250, the anchors supply 200
    // and the delta is 50.
    const float value = size - parent.Size()[a] * (m_anchorMax[a] - m_anchorMin[a]);
    if (value != m_sizeDelta[a]) {
        m_sizeDelta[a] = value;
        ++s_layoutEpoch;
    }
    ApplyLayout();
}

Rect RectTransform::GetRect() const {
    const SceneObject* object = GetSceneObjectPtr();
    const SceneObject* parent = object ? object->Parent() : nullptr;
    if (m_rectEpoch == s_layoutEpoch && m_rectParent == parent) return m_rect;
    // A new parent changes the rectangles of everything below this object too.
    if (m_rectEpoch != 0 && m_rectParent != parent) ++s_layoutEpoch;
    const Rect parentRect = ParentRect();
    const Vector2 size = parentRect.Size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    // Size 200 with pivot.x 0.25 spans -50 to 150.
    m_rect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    // Read after ParentRect, because a reparented ancestor can raise the epoch during that call.
    m_rectEpoch = s_layoutEpoch;
    m_rectParent = parent;
    return m_rect;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = GetRect();
    const SceneObject& o = GetSceneObject();
    corners[0] = o.TransformPoint({r.x, r.y, 0});
    corners[1] = o.TransformPoint({r.x, r.YMax(), 0});
    corners[2] = o.TransformPoint({r.XMax(), r.YMax(), 0});
    corners[3] = o.TransformPoint({r.XMax(), r.y, 0});
}

Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    Vector2 lo(c[0]), hi(c[0]);
    // Rotation or mirroring changes which corner is lowest, so all four are compared.
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, Vector2(c[i]));
        hi = glm::max(hi, Vector2(c[i]));
    }
    return Rect::MinMax(lo, hi);
}

Vector2 RectTransform::ScreenToLocalPoint(const Vector2& screen) const {
    // Screen pixels are taken as world units at z 0.
    return Vector2(GetSceneObject().InverseTransformPoint({screen.x, screen.y, 0}));
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
    return GetRect().Contains(ScreenToLocalPoint(screen));
}

void RectTransform::ForceUpdate() { UiLayout::LayoutSubtree(*this); }

}  // namespace platform
