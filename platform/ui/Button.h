#pragma once
// A push button: click, pointer-down and pointer-up events while it is interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Button : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Button";

    UiEvent<> m_OnClick;
    UiEvent<> m_OnPointerDown;
    // Raised when a press that raised m_OnPointerDown ends, also when it ends as a drag.
    UiEvent<> m_OnPointerUp;

    // Clicks the button as a tap on it would, when it is active and interactable (keyboard
    // shortcuts); true when it was clicked.
    bool Press();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;

private:
    bool m_downRaised = false;
};

}  // namespace platform
