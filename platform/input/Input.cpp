#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace platform {

Input::Input(Scene& scene) : SceneModule(scene) {}

void Input::QueueEvent(const InputEvent& event) { m_queue.push_back(event); }

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : m_touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

Touch* Input::FindTouchMutable(int fingerId) {
    for (Touch& t : m_touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::OnInput() {
    // What happened in the last frame is over: its edges clear, its ended touches go, and the touches
    // that remain have not moved until an event says so.
    m_pressed = false;
    m_released = false;
    m_back = false;
    m_closeRequested = m_closeKept = m_focusLost = false;
    m_wheel = 0;
    m_middlePressed = false;
    m_keys = 0;
    m_shortcuts.clear();
    m_text.clear();
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    m_touches.end());
    for (Touch& t : m_touches) t.phase = TouchPhase::Stationary;

    m_frameEvents.clear();
    if (m_backend) m_backend->Poll(m_frameEvents);
    m_frameEvents.insert(m_frameEvents.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
    for (const InputEvent& e : m_frameEvents) Apply(e);
    if (!m_frameEvents.empty() || m_held || !m_touches.empty()) GetScene().KeepAwake();
}

void Input::RestUntilDue() {
    if (!m_backend) return;
    const double wait = GetScene().NextFrameDue() - Clock::Now();
    // Below a millisecond the wait is not worth a sleep; an hour stands for "until input comes".
    if (!(wait > 1e-3)) return;
    if (m_backend->WaitForEvent(std::min(wait, 3600.0))) GetScene().NoteRest();
}

bool Input::ShortcutPressedThisFrame(char letter, KeyMods mods) const {
    for (const auto& [l, m] : m_shortcuts)
        if (l == letter && m == mods) return true;
    return false;
}

void Input::UseKey(Key key) {
    m_keys &= ~(1u << static_cast<int>(key));
    if (key == Key::Back) m_back = false;
    if (key == Key::Letter) m_shortcuts.clear();
}

void Input::StartTextInput(const Vector2& corner, const Vector2& size) {
    if (m_textInput && corner == m_textInputCorner && size == m_textInputSize) return;
    m_textInput = true;
    m_textInputCorner = corner;
    m_textInputSize = size;
    if (m_backend) m_backend->SetTextInput(true, corner, size);
}

void Input::StopTextInput() {
    if (!m_textInput) return;
    m_textInput = false;
    if (m_backend) m_backend->SetTextInput(false, m_textInputCorner, m_textInputSize);
}

void Input::Apply(const InputEvent& e) {
    using Type = InputEvent::Type;
    // A position or wheel turn that is not a finite number is no real input, and every ray, camera
    // angle and transform made from it would be poisoned.
    if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y) || !std::isfinite(e.wheel)) return;
    if (e.type == Type::MouseDown || e.type == Type::MouseMove || e.type == Type::MouseUp || e.type == Type::Wheel)
        m_mouseHovers = true;
    if (e.type == Type::MouseLeave || e.type == Type::TouchDown) m_mouseHovers = false;
    if ((e.type == Type::MouseDown || e.type == Type::MouseUp) && e.button == MouseButton::Middle) {
        m_middlePressed = m_middlePressed || (e.type == Type::MouseDown && !m_middleHeld);
        m_middleHeld = e.type == Type::MouseDown;
        if (!HeldByTouch()) m_pointer = e.position;
        return;
    }
    switch (e.type) {
        case Type::MouseDown:
            // A finger already holds the primary pointer: this press is the same one reported twice
            // (or a second device); either way it is not a new press.
            if (m_held) return;
            m_held = true;
            m_pressed = true;
            m_pointerId = -1;
            m_pointer = e.position;
            return;
        case Type::MouseMove:
            if (!HeldByTouch()) m_pointer = e.position;
            return;
        case Type::MouseLeave:
            return;
        case Type::Wheel:
            m_wheel += e.wheel;
            if (!HeldByTouch()) m_pointer = e.position;
            return;
        case Type::MouseUp:
            if (!m_held || m_pointerId != -1) return;
            m_held = false;
            m_released = true;
            m_pointer = e.position;
            return;
        case Type::TouchDown: {
            Touch* t = FindTouchMutable(e.fingerId);
            if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                t->position = e.position;  // a repeated down: only the position is news
            } else if (t) {
                // The finger lifted and came down again within one frame: a new touch.
                t->position = e.position;
                t->phase = TouchPhase::Began;
            } else {
                m_touches.push_back({e.fingerId, e.position, TouchPhase::Began});
            }
            // The first finger down while nothing holds the pointer becomes the primary pointer.
            if (!m_held) {
                m_held = true;
                m_pressed = true;
                m_pointerId = e.fingerId;
                m_pointer = e.position;
            }
            return;
        }
        case Type::TouchMove: {
            Touch* t = FindTouchMutable(e.fingerId);
            // A finger that came down before we were listening (or already ended) is not ours.
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (HeldByTouch() && m_pointerId == e.fingerId) m_pointer = e.position;
            return;
        }
        case Type::TouchUp:
        case Type::TouchCancel: {
            Touch* t = FindTouchMutable(e.fingerId);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
            const bool cancel = e.type == Type::TouchCancel;
            t->position = e.position;
            t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
            if (HeldByTouch() && m_pointerId == e.fingerId) {
                // Other fingers still down do not take the pointer over: a press starts only with a
                // finger that comes down while the pointer is free.
                m_held = false;
                m_released = !cancel;
                m_pointer = e.position;
            }
            return;
        }
        case Type::KeyDown:
            if (e.key == Key::Back) m_back = true;
            if (e.key == Key::Letter) m_shortcuts.emplace_back(e.letter, e.mods);
            m_keys |= 1u << static_cast<int>(e.key);
            return;
        case Type::Text:
            m_text += e.text;
            return;
        case Type::Quit:
            m_quit = true;
            return;
        case Type::CloseRequest:
            m_closeRequested = true;
            return;
        case Type::FocusLost:
            m_focusLost = true;
            return;
        case Type::Resize:
            if (e.width > 0 && e.height > 0) Screen::SetSize(e.width, e.height);
            return;
        case Type::Pause:
            GetScene().Pause();
            return;
        case Type::Resume:
            GetScene().Resume();
            return;
    }
}

}  // namespace platform
