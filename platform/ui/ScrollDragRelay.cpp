/*
 * Forwards the four drag events to the nearest ScrollRect above; the target is searched anew for
 * each event, and without one the event is dropped.
 */
#include "platform/ui/ScrollDragRelay.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/ScrollRect.h"

namespace platform {

ScrollRect* ScrollDragRelay::Target() const {
    // Starting at the parent leaves out a ScrollRect on the relay's own object.
    const SceneObject* parent = GetSceneObject().Parent();
    return parent ? parent->GetComponentInParent<ScrollRect>() : nullptr;
}

void ScrollDragRelay::OnInitializePotentialDrag(PointerEventData& e) {
    if (ScrollRect* scroll = Target()) scroll->OnInitializePotentialDrag(e);
}
void ScrollDragRelay::OnBeginDrag(PointerEventData& e) {
    if (ScrollRect* scroll = Target()) scroll->OnBeginDrag(e);
}
void ScrollDragRelay::OnDrag(PointerEventData& e) {
    if (ScrollRect* scroll = Target()) scroll->OnDrag(e);
}
void ScrollDragRelay::OnEndDrag(PointerEventData& e) {
    if (ScrollRect* scroll = Target()) scroll->OnEndDrag(e);
}

}  // namespace platform
