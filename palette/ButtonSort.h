#pragma once
// Passes the pointer events of a control inside a list element (a row's drag handle, which as a
// button would take the press itself) on to the element, so the element still sees the press, the
// tap and the drag.
#include "palette/ListElement.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/EventData.h"

class ButtonSort : public platform::ComponentOf<ButtonSort>, public ListElementEvents {
public:
    static constexpr const char* kTypeName = "ButtonSort";

    platform::Ref<platform::SceneObject> m_SortElement;  // the element this control moves
    platform::Ref<ListElement> target;                   // its ListElement, found at wake-up

    void Awake() override;

    void OnPointerDown(platform::PointerEventData& e) override;
    void OnPointerUp(platform::PointerEventData& e) override;
    void OnPointerClick(platform::PointerEventData& e) override;
    void OnBeginDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnEndDrag(platform::PointerEventData& e) override;
};
