#pragma once
// Pointer, touch and key state for one frame, the way the editor reads it.
//
// The primary pointer is the mouse's left button on the desktop or the first touch on a phone; a press
// reports exactly one of the two, never both. Positions are pixels, origin bottom left, y up.
// Fed from SDL events in the window (SdlInputBackend) or from the InputInjector for headless runs and
// tests; both go through QueueEvent so they have the same effect.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Keys the program reacts to: the back key (Escape on the desktop), the editing keys of text fields
// (Delete also deletes the selection of the design), and the letters, which with Ctrl held make the
// desktop's shortcuts.
// Left, Right, Home and End move a text field's caret.
enum class Key { Back, Backspace, Delete, Enter, Letter, Left, Right, Home, End, Other };

// Mouse buttons beside the primary pointer's (the left one).
enum class MouseButton { Left, Middle };

// Modifier keys held down with a key press.
enum class KeyMods : unsigned { None = 0, Ctrl = 1, Shift = 2 };
constexpr KeyMods operator|(KeyMods a, KeyMods b) {
    return static_cast<KeyMods>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// One raw input event, in arrival order within a frame.
struct InputEvent {
    // TouchCancel: the system took the finger away (a call, a gesture of its own); it ends the touch
    // and the press without a release. MouseLeave: the mouse left the window. Resize sets the screen
    // size for backends without a display (a window's display follows its own size). Pause and
    // Resume: the app went to the background or came back (Scene::Pause, Scene::Resume). MouseDown
    // and MouseUp say which button; only the left one is the primary pointer. Quit ends the app;
    // CloseRequest is the user closing the window, which the app may still answer with a question
    // (KeepOpen). FocusLost: the window is no longer the one the user works in.
    enum class Type { MouseDown, MouseMove, MouseUp, MouseLeave, Wheel, TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, Text, Quit, Resize, Pause, Resume, CloseRequest, FocusLost };
    Type type = Type::MouseMove;
    Vector2 position{0.0f};  // pixels, origin bottom left
    int fingerId = 0;        // touch events
    MouseButton button = MouseButton::Left;  // MouseDown, MouseUp
    Key key = Key::Other;    // key events
    char letter = 0;         // Key::Letter: 'a' to 'z'
    KeyMods mods = KeyMods::None;  // key events: the modifiers held
    std::string text;        // text input (UTF-8)
    int width = 0, height = 0;  // resize
    float wheel = 0;         // wheel notches, positive away from the user
};

// A source of events, polled once per frame at step 1 (the SDL window, for example).
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void Poll(std::vector<InputEvent>& out) = 0;
    // Text input for the field being edited (the phone's soft keyboard): on, with the field's
    // rectangle in screen pixels (bottom-left corner and size), or off.
    virtual void SetTextInput(bool active, const Vector2& corner, const Vector2& size) {
        (void)active, (void)corner, (void)size;
    }
    // Sleeps until an event is there to poll or `seconds` have passed; false when this backend cannot
    // wait (it returns at once, and the loop goes on at its own pace).
    virtual bool WaitForEvent(double seconds) {
        (void)seconds;
        return false;
    }
};

class Input : public SceneModule {
public:
    explicit Input(Scene& scene);
    int Order() const override { return -100; }  // before the user interface's event dispatch
    void OnInput() override;

    // Events queued here are applied at the next frame's step 1, after the backend's.
    void QueueEvent(const InputEvent& event);
    // The rest between frames, for a loop that may sleep: waits on the backend until the scene's next
    // frame is due (Scene::NextFrameDue) or input comes, whichever is first; returns at once when a
    // frame is due now. Input keeps the scene awake itself: a frame with events, or with a press held
    // (a long press ripens without events), is followed by another.
    void RestUntilDue();
    void SetBackend(InputBackend* backend) { m_backend = backend; }

    // Primary pointer.
    bool PointerPressedThisFrame() const { return m_pressed; }
    bool PointerHeld() const { return m_held; }
    // False after a press that was cancelled rather than released.
    bool PointerReleasedThisFrame() const { return m_released; }
    Vector2 PointerPosition() const { return m_pointer; }
    // -1 for the mouse, else the finger id of the touch mapped to the primary pointer.
    int PointerId() const { return m_pointerId; }
    // The mouse points into the window: it was the last to move, press or turn its wheel, after any
    // touch, and has not left the window since. Never true on a phone, whose mouse does nothing;
    // a finger has no hover.
    bool MouseHovers() const { return m_mouseHovers; }

    // Touches currently down, in the order they began; a touch that ended (or was cancelled) is still
    // listed in the frame it ended, with that phase, and is gone in the next.
    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int index) const { return m_touches.at(index); }
    // The touch with that finger id, or null.
    const Touch* FindTouch(int fingerId) const;

    // Mouse-wheel notches turned in this frame, positive away from the user (0 on a phone).
    float WheelThisFrame() const { return m_wheel; }
    // The middle mouse button: pressed in this frame, held (never on a phone). The mouse's position is
    // PointerPosition() while no finger holds the pointer.
    bool MiddlePressedThisFrame() const { return m_middlePressed; }
    bool MiddleHeld() const { return m_middleHeld; }

    bool BackPressedThisFrame() const { return m_back; }
    // Pressed (or repeated, for the editing keys) in this frame.
    bool KeyPressedThisFrame(Key key) const { return (m_keys >> static_cast<int>(key)) & 1u; }
    // A letter pressed in this frame with exactly these modifiers held (Ctrl+Z is 'z', KeyMods::Ctrl).
    bool ShortcutPressedThisFrame(char letter, KeyMods mods) const;
    // Takes this frame's press of a key away from whoever asks later in the frame: the user interface
    // answers Enter and the back key in its dialogs before the scene's steps look at them.
    void UseKey(Key key);
    bool QuitRequested() const { return m_quit; }
    // The user asked in this frame to close the window. Unless a step of this frame keeps it open
    // (to ask first, and quit itself later), the host ends after the frame, as for a quit.
    bool CloseRequestedThisFrame() const { return m_closeRequested; }
    void KeepOpen() { m_closeKept = true; }
    // The app ends after this frame: a quit, or a close nobody kept open. Steps after everyone's
    // per-frame step (LateUpdate) see the final answer.
    bool Quitting() const { return m_quit || (m_closeRequested && !m_closeKept); }
    // The window lost the input focus in this frame (another window took it, the app went to the
    // background).
    bool FocusLostThisFrame() const { return m_focusLost; }
    // UTF-8 text typed in this frame.
    const std::string& TextThisFrame() const { return m_text; }

    // Text input for the field being edited: the platform's soft keyboard comes up and keeps the
    // field's rectangle (screen pixels, bottom-left corner and size) in view above it.
    void StartTextInput(const Vector2& corner, const Vector2& size);
    void StopTextInput();
    bool TextInputActive() const { return m_textInput; }
    Vector2 TextInputCorner() const { return m_textInputCorner; }
    Vector2 TextInputSize() const { return m_textInputSize; }

private:
    void Apply(const InputEvent& event);
    Touch* FindTouchMutable(int fingerId);
    bool HeldByTouch() const { return m_held && m_pointerId >= 0; }

    InputBackend* m_backend = nullptr;
    std::vector<InputEvent> m_queue;
    std::vector<InputEvent> m_frameEvents;
    bool m_pressed = false, m_held = false, m_released = false;
    Vector2 m_pointer{0.0f};
    int m_pointerId = -1;
    bool m_mouseHovers = false;
    std::vector<Touch> m_touches;
    float m_wheel = 0;
    bool m_middlePressed = false, m_middleHeld = false;
    bool m_back = false, m_quit = false;
    bool m_closeRequested = false, m_closeKept = false, m_focusLost = false;
    unsigned m_keys = 0;  // bit per Key pressed in this frame
    std::vector<std::pair<char, KeyMods>> m_shortcuts;  // letters pressed in this frame
    std::string m_text;
    bool m_textInput = false;
    Vector2 m_textInputCorner{0.0f}, m_textInputSize{0.0f};
};

}  // namespace platform
