/*
 * Edits a line or block of text and shows it through a Text label. m_text holds UTF-8, while
 * m_caret and m_anchor count code points in it, with the selection between them; Refresh copies
 * all of this to the label. Selecting or clicking the field gives it the focus, and while it has
 * it Update passes each frame's text and editing keys to ProcessTyping and the caret keys to
 * moveCaretByKeys. Deselecting, disabling or submitting ends the editing, which m_OnEndEdit
 * reports.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphemes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace platform {

void InputField::SetTextWithoutNotify(std::string_view text) {
    // The limit is for typing: text the program puts in (a stored name) is kept whole, or acting on
    // it would act on something else.
    m_text = std::string(text);
    m_caret = m_anchor = static_cast<int>(Utf8Length(m_text));
    m_cutAtLimit = false;
    Refresh();
}

// Clamps the index and moves it left to the start of the character it falls in, so a caret never
// splits one. With "e" and U+0301, index 1 becomes 0 and index 2, the end, stays.
int InputField::ToCharacterStart(int index) const {
    const std::u32string cps = DecodeUtf8(m_text);
    index = std::clamp(index, 0, static_cast<int>(cps.size()));
    std::vector<uint8_t> starts;
    Graphemes::MarkStarts(cps, starts);
    while (index > 0 && !starts[static_cast<size_t>(index)]) --index;
    return index;
}

// Listeners hear only of a real difference; setting the same text again still moves the caret to
// the end.
void InputField::SetText(std::string_view text) {
    const std::string before = m_text;
    SetTextWithoutNotify(text);
    if (m_text != before) m_OnValueChanged.Invoke(m_text);
}

void InputField::SetCaretPosition(int index) { SetSelection(index, index); }

void InputField::SetSelection(int anchor, int caret) {
    m_anchor = ToCharacterStart(anchor);
    m_caret = ToCharacterStart(caret);
    // Restarting the blink here shows the caret lit right after it moves.
    m_focusTime = GetScene().GetTime().TimeSinceStart();
    Refresh();
}

void InputField::SelectAll() { SetSelection(0, static_cast<int>(Utf8Length(m_text))); }

void InputField::Changed() {
    Refresh();
    m_OnValueChanged.Invoke(m_text);
}

// Edits a decoded copy and writes m_text once at the end, so a whole batch of typing gives one
// m_OnValueChanged. The caret and anchor move along with the copy, and until that write they index
// cps, not m_text.
void InputField::ProcessTyping(std::string_view typed) {
    if (typed.empty() || m_ReadOnly) return;
    std::u32string cps = DecodeUtf8(m_text);
    bool changed = false;
    bool submit = false;
    bool cut = false;
    // Removes the selected text; true when there was some.
    auto eraseSelection = [&]() {
        if (m_anchor == m_caret) return false;
        const int from = std::min(m_anchor, m_caret), to = std::max(m_anchor, m_caret);
        cps.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
        m_caret = m_anchor = from;
        return true;
    };
    auto insert = [&](char32_t c) {
        // The selection goes before the limit is tested, so typing over it works in a full field:
        // with a limit of 5 and 2 of 5 code points selected, 3 are left and the new one fits. A
        // limit of 0 or less means none.
        changed |= eraseSelection();
        if (m_CharacterLimit > 0 && static_cast<int>(cps.size()) >= m_CharacterLimit) {
            cut = true;
            return;
        }
        cps.insert(cps.begin() + m_caret, c);
        m_anchor = ++m_caret;
        changed = true;
    };
    for (char32_t c : DecodeUtf8(typed)) {
        if (c == U'\b') {
            if (eraseSelection()) {
                changed = true;
            } else if (m_caret > 0) {
                // Backspace takes the whole character, such as a letter together with its
                // combining marks, not just the last code point.
                const int from = Graphemes::Previous(cps, m_caret);
                cps.erase(static_cast<size_t>(from), static_cast<size_t>(m_caret - from));
                m_caret = m_anchor = from;
                changed = true;
            }
        } else if (c == 0x7F) {
            if (eraseSelection()) {
                changed = true;
            } else if (m_caret < static_cast<int>(cps.size())) {
                // The caret stays where it is, since the text behind the removed character moves
                // up to it.
                const int to = Graphemes::Next(cps, m_caret);
                cps.erase(static_cast<size_t>(m_caret), static_cast<size_t>(to - m_caret));
                changed = true;
            }
        } else if (c == U'\r' || c == U'\n') {
            if (m_MultiLine) {
                insert(U'\n');
            } else {
                // Whatever follows the line break in the same batch is dropped; what came before
                // it is kept and reported ahead of the submit.
                submit = true;
                break;
            }
        } else if (c >= 0x20 && c != 0xFFFD) {
            // Other control characters below 0x20 and the replacement character U+FFFD never get
            // this far.
            insert(c);
        }
    }
    // A backspace, or typing within the limit, ends what an earlier cut said.
    if (changed || cut) m_cutAtLimit = cut;
    if (changed) {
        m_text = EncodeUtf8(cps);
        m_focusTime = GetScene().GetTime().TimeSinceStart();
        Changed();
    }
    // Submitting comes after the change is stored and announced, so m_OnSubmit gets the final
    // text. If the event system has this field selected, the selection is cleared there; otherwise
    // the editing is ended directly.
    if (submit) {
        m_OnSubmit.Invoke(m_text);
        if (EventSystem* es = EventSystem::Current(GetScene()); es && es->CurrentSelectedGameObject() == &GetSceneObject())
            es->SetSelectedGameObject(nullptr);
        else
            DeactivateInputField();
    }
}

// Does nothing on a field that already has the focus, so a click following a selection doesn't
// throw the caret back to the end.
void InputField::ActivateInputField() {
    if (m_focused || !IsInteractable()) return;
    m_focused = true;
    m_caret = m_anchor = static_cast<int>(Utf8Length(m_text));
    m_focusTime = GetScene().GetTime().TimeSinceStart();
    // Text typed in the frame of the press belongs to whatever had the focus before.
    m_lastTypedFrame = GetScene().GetTime().FrameCount();
    ShowTextInput();
    Refresh();
}

void InputField::ShowTextInput() {
    Input* input = GetScene().FindModule<Input>();
    const RectTransform* rt = GetSceneObject().GetComponent<RectTransform>();
    if (!input || !rt) return;
    const Rect r = rt->WorldRect();
    input->StartTextInput({r.x, r.y}, {r.width, r.height});
}

// m_focused is cleared before anything else runs, so a second call, even one from an m_OnEndEdit
// listener, returns at once and the end is reported once.
void InputField::DeactivateInputField() {
    if (!m_focused) return;
    m_focused = false;
    if (Input* input = GetScene().FindModule<Input>()) input->StopTextInput();
    Refresh();
    m_OnEndEdit.Invoke(m_text);
}

void InputField::OnPointerDown(PointerEventData& e) {
    // Read before the base class handles the press. Only a field that had the focus already moves
    // its caret to the pointer; one that gains it keeps the caret at the end, where
    // ActivateInputField puts it.
    const bool wasFocused = m_focused;
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    if (m_focused && wasFocused)
        if (Text* text = m_TextComponent.Get()) SetCaretPosition(text->CaretIndexAt(e.position));
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (!m_focused) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    Selectable::OnDeselect(e);
    DeactivateInputField();
}

void InputField::Start() {
    if (Text* text = m_TextComponent.Get()) {
        // A field made with its text already in its label takes that text.
        if (m_text.empty() && !text->GetText().empty()) SetTextWithoutNotify(text->GetText());
    }
    Refresh();
}

void InputField::Update() {
    if (!m_focused) return;
    if (!IsInteractable()) {
        if (EventSystem* es = EventSystem::Current(GetScene()); es && es->CurrentSelectedGameObject() == &GetSceneObject())
            es->SetSelectedGameObject(nullptr);
        // Returns at once if clearing the selection has already ended the editing.
        DeactivateInputField();
        return;
    }
    // The field may move (a resized window, a scrolled dialog): the keyboard keeps up with it.
    ShowTextInput();
    const uint64_t frame = GetScene().GetTime().FrameCount();
    // Takes each frame's typing at most once, and none in the frame of activation, whose number
    // ActivateInputField stored.
    if (frame != m_lastTypedFrame) {
        m_lastTypedFrame = frame;
        if (Input* input = GetScene().FindModule<Input>()) {
            // The focus is checked again before each following step, because a submit or a
            // listener may have ended the editing in the one before.
            ProcessTyping(input->TextThisFrame());
            // The editing keys arrive as keys from the window (and as control characters from scripts).
            if (m_focused && input->KeyPressedThisFrame(Key::Backspace)) ProcessTyping("\b");
            if (m_focused && input->KeyPressedThisFrame(Key::Delete)) ProcessTyping("\x7f");
            if (m_focused && input->KeyPressedThisFrame(Key::Enter)) ProcessTyping("\r");
            if (m_focused) moveCaretByKeys(*input);
        }
    }
    Refresh();
}

// Home wins over End, and both over the arrows. Without a selection an arrow moves by a whole
// character; SetCaretPosition then drops any selection.
void InputField::moveCaretByKeys(const Input& input) {
    if (input.ShortcutPressedThisFrame('a', KeyMods::Ctrl)) {
        SelectAll();
        return;
    }
    const bool left = input.KeyPressedThisFrame(Key::Left), right = input.KeyPressedThisFrame(Key::Right);
    const bool home = input.KeyPressedThisFrame(Key::Home), end = input.KeyPressedThisFrame(Key::End);
    if (!left && !right && !home && !end) return;
    const std::u32string cps = DecodeUtf8(m_text);
    const int length = static_cast<int>(cps.size());
    int caret = m_caret;
    if (home) {
        caret = 0;
    } else if (end) {
        caret = length;
    } else if (HasSelection()) {
        // An arrow ends a selection at its side, as text fields everywhere do.
        caret = left ? SelectionStart() : SelectionEnd();
    } else if (left) {
        caret = caret > 0 ? Graphemes::Previous(cps, caret) : 0;
    } else {
        caret = caret < length ? Graphemes::Next(cps, caret) : length;
    }
    SetCaretPosition(caret);
}

// A disabled field gives up the text input and reports the end of its editing like any other.
void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

// Copies the field's state to the label and never reads back, so every change to text, caret or
// focus has to end here to be seen.
void InputField::Refresh() {
    if (Text* text = m_TextComponent.Get()) {
        text->SetText(m_text);
        bool lit = m_focused;
        if (m_focused && m_CaretBlinkRate > 0) {
            // A rate of 2 gives a period of 0.5 s with the caret lit for the first 0.25 s: at 0.1
            // s the next frame is asked for in 0.15 s, at 0.3 s in 0.2 s. With a rate of 0 or less
            // the caret stays lit while focused.
            const double period = 1.0 / m_CaretBlinkRate;
            const double t = std::fmod(GetScene().GetTime().TimeSinceStart() - m_focusTime, period);
            lit = t < period * 0.5 || t < 0;
            // The caret blinks on a resting loop too: the next frame comes when it turns.
            if (t >= 0) GetScene().WakeAfter(t < period * 0.5 ? period * 0.5 - t : period - t);
        }
        text->SetCaret(m_caret, lit, m_CaretColor);
        // Without the focus the label gets an empty selection, though m_anchor and m_caret keep
        // their values.
        text->SetSelection(m_focused ? SelectionStart() : 0, m_focused ? SelectionEnd() : 0, m_SelectionColor);
    }
    // The placeholder depends on the text alone, so it stays visible in a focused field until
    // something is typed.
    if (Graphic* placeholder = m_Placeholder.Get()) placeholder->SetEnabled(m_text.empty());
}

}  // namespace platform
