/*
 * Turns one element's pointer events into calls on its list or its ScrollRect, chosen by the
 * list's mode at the time of the event. OnPointerDown claims the shared s_activeElement, and the
 * later handlers return early for an element that does not hold it. Update times a held press and,
 * in an ordering drag, reports the element's position to the list. Init has to find the list
 * first; without one, Update does nothing and a drag can only scroll.
 */
#include "palette/ListElement.h"

#include "palette/ElementIndex.h"
#include "palette/OrderableList.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {
// The mouse's primary button and the first touch; other fingers never own an element.
bool IsPrimaryPointer(int pointerId) { return pointerId == 0 || pointerId == -1; }
}  // namespace

// Once a list is found, a further call returns at once, so both AddElement and Start may call it.
// An element with no list above it finds none and looks again at the next call.
void ListElement::Init() {
    if (orderableList) return;
    SceneObject& self = GetSceneObject();
    orderableList = self.GetComponentInParent<OrderableList>();
    scrollRect = self.GetComponentInParent<ScrollRect>();
    elementIndex = self.GetComponentInChildren<ElementIndex>(true);
    std::vector<Button*> found;
    self.GetComponentsInChildren<Button>(found, true);
    buttons.assign(found.begin(), found.end());
    // An element that starts makes its list orderable at once.
    if (OrderableList* list = orderableList.Get()) list->SetOrderable(true);
}

void ListElement::SetInteractable(bool value) {
    isDragging = false;
    isPointerDown = false;
    m_interactable = value;
    for (const Ref<Button>& button : buttons)
        if (Button* b = button.Get()) b->SetInteractable(value);
}

bool ListElement::ordering() const {
    const OrderableList* list = orderableList.Get();
    return list && list->GetOrderable();
}

void ListElement::setActive() {
    ListElement* previous = s_activeElement.Get();
    // The former owner is released before the slot is taken: its handlers check isActive(), and
    // release() ends by emptying the slot.
    if (previous && previous != this) previous->release();
    s_activeElement = this;
}

void ListElement::release() {
    // During a drag OnPointerUp returns before it gives up the slot, so OnEndDrag still passes its
    // isActive() check.
    if (isPointerDown) OnPointerUp(lastEventData);
    if (isDragging) OnEndDrag(lastEventData);
    clearActive();
}

void ListElement::Update() {
    OrderableList* list = orderableList.Get();
    if (!list) return;
    if (isPointerDown && !list->GetOrderable()) {
        // The time is compared before this frame's is added: with a long press of 0.5 and frames
        // of 0.25 the counter reads 0, 0.25, 0.5, then 0.75, and the fourth frame switches.
        if (pointerDownTime > list->LongPress()) {
            list->SetOrderable(true);
            // Only the timing stops; the element stays active, so a drag by the same finger now
            // lifts it.
            isPointerDown = false;
        }
        pointerDownTime += static_cast<float>(GetTime().DeltaTime());
    }
    // Every frame of an ordering drag, moved or not, so the list keeps scrolling while the pointer
    // rests beyond the visible area.
    if (isDragging && list->GetOrderable()) {
        const Vector3 p = GetSceneObject().Position();
        list->UpdateDraggingPosition({p.x, p.y});
    }
}

void ListElement::OnPointerDown(PointerEventData& e) {
    if (!m_interactable) return;
    if (isPointerDown || isDragging || !IsPrimaryPointer(e.pointerId)) return;
    lastEventData = e;
    setActive();
    isPointerDown = true;
    pointerDownTime = 0.0f;
    isDragging = false;
}

void ListElement::OnPointerUp(PointerEventData& e) {
    if (!m_interactable || !isActive()) return;
    isPointerDown = false;
    if (isDragging) return;  // the drag's end follows
    // Still over what the press went down on: the tap follows, and the element stays active for it.
    if (e.pointerPress && e.IsHovering(e.pointerPress.Get())) return;
    clearActive();
    lastEventData = e;
}

void ListElement::OnPointerClick(PointerEventData& e) {
    if (!m_interactable || !isActive() || ordering() || isDragging) return;
    if (OrderableList* list = orderableList.Get()) list->OnSelect(elementIndex ? elementIndex->Index : 0);
    clearActive();
    lastEventData = e;
}

void ListElement::OnBeginDrag(PointerEventData& e) {
    if (!m_interactable || !isActive()) return;
    if (ordering()) {
        orderableList->SetDummy(&GetSceneObject());
        lastEventData = e;
    } else {
        if (ScrollRect* scroll = scrollRect.Get()) {
            scroll->OnBeginDrag(e);
            lastEventData = e;
        }
        isPointerDown = false;  // a moving press is no long press
    }
    isDragging = true;
}

void ListElement::OnDrag(PointerEventData& e) {
    if (!m_interactable || !isActive()) return;
    if (ordering()) {
        SceneObject& self = GetSceneObject();
        const Vector3 p = self.Position();
        // Only the height follows the pointer; Update passes the new position on to the list.
        self.SetPosition({p.x, e.position.y, p.z});
    } else if (ScrollRect* scroll = scrollRect.Get()) {
        scroll->OnDrag(e);
    }
    lastEventData = e;
}

void ListElement::OnEndDrag(PointerEventData& e) {
    if (!m_interactable || !isActive()) return;
    if (ordering()) {
        orderableList->SetDummy(nullptr);
        lastEventData = e;
    } else {
        if (ScrollRect* scroll = scrollRect.Get()) scroll->OnEndDrag(e);
        lastEventData = e;
    }
    isDragging = false;
    clearActive();
}
