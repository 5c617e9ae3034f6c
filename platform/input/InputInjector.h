#pragma once
// Input made up in code, for headless runs (the --script runner) and tests. Events go through
// Input::QueueEvent, the same path the SDL backend's events take, and count from the next frame's
// input step on.
//
//     InputInjector inject(scene.GetModule<Input>());
//     inject.PointerDown(InputInjector::FromTopLeft(640, 360));
//     scene.RunFrame();
//     inject.PointerUp(InputInjector::FromTopLeft(640, 360));
//     scene.RunFrame();
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace platform {

class InputInjector {
public:
    // What the primary pointer calls are made of: the desktop's mouse, or a phone's first finger
    // (which is what the user interface's "is a finger over me" test looks at).
    enum class PointerKind { Mouse, Touch };
    static constexpr int kPointerFinger = 0;

    explicit InputInjector(Input& input, PointerKind kind = PointerKind::Mouse) : m_input(input), m_kind(kind) {}
    void SetPointerKind(PointerKind kind) { m_kind = kind; }
    PointerKind GetPointerKind() const { return m_kind; }

    // The primary pointer (positions in pixels, origin bottom left).
    void PointerDown(const Vector2& position);
    void PointerMove(const Vector2& position);
    void PointerUp(const Vector2& position);

    // Fingers by id, for pinches. With PointerKind::Touch the primary pointer is finger kPointerFinger.
    void TouchDown(int fingerId, const Vector2& position);
    void TouchMove(int fingerId, const Vector2& position);
    void TouchUp(int fingerId, const Vector2& position);

    // The middle mouse button, which is no primary pointer.
    void MiddleDown(const Vector2& position);
    void MiddleUp(const Vector2& position);

    void BackKey();
    // Another key: Enter, Backspace, Delete, or a letter ('a' to 'z') with modifiers (a shortcut).
    void KeyPress(Key key, KeyMods mods = KeyMods::None, char letter = 0);
    void Text(std::string_view utf8);
    void Quit();
    // The window's close button, and the window losing the input focus.
    void CloseWindow();
    void LoseFocus();

    // A window pixel counted from the top left, as in a screenshot, in the engine's pixels counted
    // from the bottom left of the current screen size.
    static Vector2 FromTopLeft(float x, float y);

private:
    void Send(InputEvent::Type type, const Vector2& position, int fingerId = 0);

    Input& m_input;
    PointerKind m_kind;
};

}  // namespace platform
