#pragma once
// Base of the controls a person presses (Button, InputField, Dropdown): the interactable flag and the
// colour tints that show the control's state on its target graphic.
//
// A control that is not interactable shows the disabled tint and takes no clicks; bars mark their
// current item that way.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventData.h"

namespace platform {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    ColorBlock m_Colors;
    Ref<Graphic> m_TargetGraphic;  // the graphic that is tinted; usually the control's own UiImage
    // A second graphic the states tint, in colours of their own: the control's icon or label, so that
    // a bar's current item can show a light icon on a dark fill and a greyed one a faded icon. The
    // fade follows m_Colors; none leaves the content as it is.
    Ref<Graphic> m_ContentGraphic;
    ColorBlock m_ContentColors;

    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    SelectionState CurrentSelectionState() const;
    bool IsPressed() const { return m_pointerDown && m_pointerInside; }
    bool IsHighlighted() const { return m_pointerInside; }
    bool IsSelected() const { return m_selected; }

    // Fades the target graphic to the tint of the current state (the UI module calls it every frame,
    // so changed flags and tints show without further calls). `instant` skips the fade.
    void UpdateTransition(bool instant = false);

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Controls that keep the selection after a press (an input field being edited).
    virtual bool TakesSelectionOnPress() const { return false; }

private:
    bool m_interactable = true;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_selected = false;
    bool m_wasInteractable = true;
    bool m_transitionApplied = false;
};

}  // namespace platform
