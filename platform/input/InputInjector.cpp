/*
 * Builds input events in code and puts them into Input's queue, where they wait until the next
 * OnInput applies them after the backend's own. Until then Input's state stays as it was. The
 * primary pointer calls become mouse events or touches of one fixed finger, depending on the kind
 * set at the time of the call.
 */
#include "platform/input/InputInjector.h"

#include "platform/core/Screen.h"

namespace platform {

void InputInjector::Send(InputEvent::Type type, const Vector2& position, int fingerId) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.fingerId = fingerId;
    m_input.QueueEvent(e);
}

// The kind should stay the same from press to release: Input ignores a MouseUp while a finger
// holds the pointer, so the press would stay held.
void InputInjector::PointerDown(const Vector2& position) {
    if (m_kind == PointerKind::Touch)
        TouchDown(kPointerFinger, position);
    else
        Send(InputEvent::Type::MouseDown, position);
}

void InputInjector::PointerMove(const Vector2& position) {
    if (m_kind == PointerKind::Touch)
        TouchMove(kPointerFinger, position);
    else
        Send(InputEvent::Type::MouseMove, position);
}

void InputInjector::PointerUp(const Vector2& position) {
    if (m_kind == PointerKind::Touch)
        TouchUp(kPointerFinger, position);
    else
        Send(InputEvent::Type::MouseUp, position);
}

void InputInjector::TouchDown(int fingerId, const Vector2& position) {
    Send(InputEvent::Type::TouchDown, position, fingerId);
}

void InputInjector::TouchMove(int fingerId, const Vector2& position) {
    Send(InputEvent::Type::TouchMove, position, fingerId);
}

void InputInjector::TouchUp(int fingerId, const Vector2& position) {
    Send(InputEvent::Type::TouchUp, position, fingerId);
}

// The button has to be set by hand because an event defaults to Left, which Input would take for
// the primary pointer.
void InputInjector::MiddleDown(const Vector2& position) {
    InputEvent e;
    e.type = InputEvent::Type::MouseDown;
    e.button = MouseButton::Middle;
    e.position = position;
    m_input.QueueEvent(e);
}

void InputInjector::MiddleUp(const Vector2& position) {
    InputEvent e;
    e.type = InputEvent::Type::MouseUp;
    e.button = MouseButton::Middle;
    e.position = position;
    m_input.QueueEvent(e);
}

void InputInjector::BackKey() { KeyPress(Key::Back); }

// One KeyDown is the whole press, as there is no key-up event. Input reads the letter only with
// Key::Letter.
void InputInjector::KeyPress(Key key, KeyMods mods, char letter) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    e.mods = mods;
    e.letter = letter;
    m_input.QueueEvent(e);
}

void InputInjector::Text(std::string_view utf8) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::string(utf8);
    m_input.QueueEvent(e);
}

void InputInjector::Quit() {
    InputEvent e;
    e.type = InputEvent::Type::Quit;
    m_input.QueueEvent(e);
}

// Unlike Quit, this can still be turned down by a KeepOpen in the same frame.
void InputInjector::CloseWindow() {
    InputEvent e;
    e.type = InputEvent::Type::CloseRequest;
    m_input.QueueEvent(e);
}

void InputInjector::LoseFocus() {
    InputEvent e;
    e.type = InputEvent::Type::FocusLost;
    m_input.QueueEvent(e);
}

// With a screen 720 high, y = 100 from the top becomes 620. The height is read at the call, so a
// point converted before a resize is out of date after it.
Vector2 InputInjector::FromTopLeft(float x, float y) { return {x, static_cast<float>(Screen::Height()) - y}; }

}  // namespace platform
