#include "platform/ui/Button.h"

namespace platform {

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    m_downRaised = true;
    m_OnPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (!m_downRaised) return;
    m_downRaised = false;
    m_OnPointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

bool Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    m_OnClick.Invoke();
    return true;
}

void Button::OnDisable() {
    Selectable::OnDisable();
    // A press cut short by hiding the button still ends, so nothing bound to it keeps repeating.
    if (m_downRaised) {
        m_downRaised = false;
        m_OnPointerUp.Invoke();
    }
}

}  // namespace platform
