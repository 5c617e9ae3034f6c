#include "platform/ui/ScrollIndicator.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiImage.h"

namespace platform {

void ScrollIndicator::LateUpdate() {
    SceneObject& self = GetSceneObject();
    auto* own = self.GetComponent<RectTransform>();
    auto* image = self.GetComponent<UiImage>();
    const ScrollRect* scroll = m_ScrollRect.Get();
    const RectTransform* view = scroll ? scroll->ViewRect() : nullptr;
    const RectTransform* content = scroll ? scroll->m_Content.Get() : nullptr;
    if (!own || !image) return;
    // Along the one axis the view scrolls: 1 vertical, 0 horizontal.
    const int axis = scroll && scroll->m_Vertical ? 1 : 0;
    const float viewLength = view ? view->GetRect().Size()[axis] : 0.0f;
    const float contentLength = content ? content->GetRect().Size()[axis] : 0.0f;
    const bool more = viewLength > 0 && contentLength > viewLength + 0.5f;
    if (image->IsEnabled() != more) image->SetEnabled(more);
    if (!more) return;

    const float track = std::max(0.0f, viewLength - 2 * m_Inset);
    const float length = std::min(track, std::max(m_MinLength, track * viewLength / contentLength));
    const float along = std::clamp(axis == 1 ? scroll->VerticalNormalizedPosition() : scroll->HorizontalNormalizedPosition(), 0.0f, 1.0f);
    // From the start of the track: the top for a vertical view (position 1), the left for a horizontal one.
    const float start = m_Inset + (track - length) * (axis == 1 ? 1.0f - along : along);
    const Vector2 corner = axis == 1 ? Vector2(1, 1) : Vector2(0, 0);
    const Vector2 offsetMin = axis == 1 ? Vector2(-m_Inset - m_Thickness, -start - length) : Vector2(start, m_Inset);
    const Vector2 offsetMax = axis == 1 ? Vector2(-m_Inset, -start) : Vector2(start + length, m_Inset + m_Thickness);
    // Placed again only when it moved: every placement makes the layout run again.
    if (own->AnchorMin() != corner || own->AnchorMax() != corner) own->SetAnchors(corner, corner);
    if (own->Pivot() != corner) own->SetPivot(corner);
    if (glm::distance(own->OffsetMin(), offsetMin) > 1e-3f || glm::distance(own->OffsetMax(), offsetMax) > 1e-3f)
        own->SetOffsets(offsetMin, offsetMax);
}

}  // namespace platform
