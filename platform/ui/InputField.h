#pragma once
// A one-line (or multi-line) text input field.
//
// A press on the field selects it and starts editing: the caret shows (at the pressed place), the
// platform's text input is asked for with the field's rectangle (a phone's soft keyboard comes up and
// keeps the field in view), and text the Input module receives is inserted at the caret. The
// Backspace key deletes before the caret, Delete after it, and Enter ends the edit of a one-line field; control
// characters in the text do the same ("\b", "\r" or "\n"; "\x7f" deletes after the caret), so
// scripts can edit by typing. Pressing anywhere else ends the edit. The current text is readable and
// settable at any time.
//
// The caret moves and deletes by whole user-perceived characters (a letter with its accents, a
// Devanagari syllable, an emoji sequence), never into one. A selected stretch of text is shown
// highlighted; typing replaces it and Backspace or Delete removes it.
#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Input;

class Text;

class InputField : public ComponentOf<InputField, Selectable>, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "InputField";

    Ref<Text> m_TextComponent;  // shows the text
    Ref<Graphic> m_Placeholder;  // shown while the text is empty
    int m_CharacterLimit = 0;   // code points a person may type (SetText keeps all); 0 for no limit
    bool m_ReadOnly = false;
    bool m_MultiLine = false;
    Color m_CaretColor{0.10f, 0.45f, 0.90f, 1.0f};
    Color m_SelectionColor{0.10f, 0.45f, 0.90f, 0.28f};
    float m_CaretBlinkRate = 0.85f;  // blinks per second; 0 keeps it lit

    UiEvent<const std::string&> m_OnValueChanged;  // after every edit
    UiEvent<const std::string&> m_OnEndEdit;       // when editing stops
    UiEvent<const std::string&> m_OnSubmit;        // Enter in a one-line field

    const std::string& GetText() const { return m_text; }
    // Replaces the text (raising m_OnValueChanged when it differs); the caret moves to the end.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    bool IsFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // The caret, in code points; a position inside a character moves to that character's start.
    int CaretPosition() const { return m_caret; }
    // Whether the last typing met the character limit and lost what was typed beyond it (until the
    // next edit that loses nothing, or SetText); a form shows it so that nothing is cut silently.
    bool CutAtLimit() const { return m_cutAtLimit; }
    void SetCaretPosition(int index);
    // The selection runs from the anchor to the caret (either may come first); empty when they meet.
    void SetSelection(int anchor, int caret);
    void SelectAll();
    bool HasSelection() const { return m_anchor != m_caret; }
    int SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    int SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }

    // Applies typed text at the caret as described above (the field calls it with the Input
    // module's text every frame while it is focused).
    void ProcessTyping(std::string_view typed);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

protected:
    bool TakesSelectionOnPress() const override { return true; }

private:
    void Refresh();
    void Changed();
    // Tells the platform's text input where the field is while it is being edited.
    void ShowTextInput();
    // `index` moved back to the start of the character it falls in.
    int ToCharacterStart(int index) const;
    // Ctrl+A selects the text; Left and Right step a character (in the text's order), Home and End go
    // to its ends.
    void moveCaretByKeys(const Input& input);

    std::string m_text;
    int m_caret = 0;   // code points
    int m_anchor = 0;  // the selection's other end
    bool m_cutAtLimit = false;
    bool m_focused = false;
    double m_focusTime = 0;
    uint64_t m_lastTypedFrame = ~0ull;
};

}  // namespace platform
