/*
 * Keeps the pointer and selection flags of a control and turns them into colour fades on up to two
 * graphics. The event handlers only record flags or ask for the selection; CurrentSelectionState
 * ranks those flags and UpdateTransition applies the matching tints. A flag change therefore shows
 * at the next UpdateTransition call.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform {

// The order decides when several flags are set: disabled hides everything else, and selected hides
// hovering. A press counts only while the pointer is inside, so dragging off the control ends the
// pressed look.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!m_interactable) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (m_selected) return SelectionState::Selected;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

namespace {
Color TintOf(const ColorBlock& colors, Selectable::SelectionState state) {
    Color tint;
    switch (state) {
        case Selectable::SelectionState::Normal: tint = colors.normalColor; break;
        case Selectable::SelectionState::Highlighted: tint = colors.highlightedColor; break;
        case Selectable::SelectionState::Pressed: tint = colors.pressedColor; break;
        case Selectable::SelectionState::Selected: tint = colors.selectedColor; break;
        case Selectable::SelectionState::Disabled: tint = colors.disabledColor; break;
    }
    // The multiplier also scales alpha, and each channel is capped at 1: 0.78 times 1.5 would be
    // 1.17 and becomes 1.
    const float m = colors.colorMultiplier;
    return {std::min(tint.r * m, 1.0f), std::min(tint.g * m, 1.0f), std::min(tint.b * m, 1.0f), std::min(tint.a * m, 1.0f)};
}
}  // namespace

void Selectable::UpdateTransition(bool instant) {
    Graphic* target = m_TargetGraphic.Get();
    Graphic* content = m_ContentGraphic.Get();
    // Returning before the flags are stored keeps the first tint pending until there is a graphic
    // to show it on.
    if (!target && !content) return;
    const SelectionState state = CurrentSelectionState();
    // The first tint and the change of the interactable flag (a bar marking its current item) show
    // at once; pointer states fade.
    const bool now = instant || !m_transitionApplied || m_wasInteractable != m_interactable;
    m_transitionApplied = true;
    m_wasInteractable = m_interactable;
    const float duration = now ? 0.0f : m_Colors.fadeDuration;
    if (target) target->CrossFadeColor(TintOf(m_Colors, state), duration);
    if (content) content->CrossFadeColor(TintOf(m_ContentColors, state), duration);
}

void Selectable::OnPointerEnter(PointerEventData&) { m_pointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { m_pointerInside = false; }

// The press is recorded even on a control that is not interactable, whose state stays Disabled all
// the same; only the selection request depends on the flag.
void Selectable::OnPointerDown(PointerEventData&) {
    m_pointerDown = true;
    if (m_interactable && TakesSelectionOnPress())
        if (EventSystem* es = EventSystem::Current(GetScene())) es->SetSelectedGameObject(&GetSceneObject());
}

void Selectable::OnPointerUp(PointerEventData&) { m_pointerDown = false; }
void Selectable::OnSelect(BaseEventData&) { m_selected = true; }
void Selectable::OnDeselect(BaseEventData&) { m_selected = false; }

void Selectable::OnEnable() {
    m_pointerDown = false;
    m_pointerInside = false;
    m_transitionApplied = false;
    UpdateTransition(true);
}

// Forgets the pointer and the selection, since OnEnable resets the pointer flags but not
// m_selected.
void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
    m_selected = false;
    m_transitionApplied = false;
}

}  // namespace platform
