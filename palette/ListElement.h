#pragma once
// One element of a reorderable list: it owns a press (the mouse's primary button or the first touch),
// turns a held press into ordering mode, a tap into a selection, and a drag into a scroll or, in
// ordering mode, into a move of itself. At most one element of all lists owns a press at a time.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventData.h"
#include "platform/ui/ScrollRect.h"

class ElementIndex;
class OrderableList;

// The pointer events an element reacts to, and that a control inside it passes on (ButtonSort).
class ListElementEvents : public platform::IPointerDownHandler,
                          public platform::IPointerUpHandler,
                          public platform::IPointerClickHandler,
                          public platform::IBeginDragHandler,
                          public platform::IDragHandler,
                          public platform::IEndDragHandler {};

class ListElement : public platform::ComponentOf<ListElement>, public ListElementEvents {
public:
    static constexpr const char* kTypeName = "ListElement";

    platform::Ref<OrderableList> orderableList;  // the list it belongs to
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<ElementIndex> elementIndex;
    bool isPointerDown = false;
    float pointerDownTime = 0.0f;
    bool isDragging = false;
    std::vector<platform::Ref<platform::Button>> buttons;  // their interactable flag follows the element's
    platform::PointerEventData lastEventData;              // ends a press or drag on the element's behalf

    // The element that owns the current press or drag, across all lists.
    static ListElement* ActiveElement() { return s_activeElement.Get(); }

    bool GetInteractable() const { return m_interactable; }
    // Also forgets a press or drag in progress.
    void SetInteractable(bool value);

    void Start() override { Init(); }
    void Update() override;
    void Init();
    // Ends this element's press and drag as if the pointer had come up; then no element is active.
    void release();

    void OnPointerDown(platform::PointerEventData& e) override;
    void OnPointerUp(platform::PointerEventData& e) override;
    void OnPointerClick(platform::PointerEventData& e) override;
    void OnBeginDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnEndDrag(platform::PointerEventData& e) override;

private:
    bool isActive() const { return s_activeElement.Get() == this; }
    void setActive();
    static void clearActive() { s_activeElement.Reset(); }
    bool ordering() const;

    bool m_interactable = true;
    static inline platform::Ref<ListElement> s_activeElement;
};
