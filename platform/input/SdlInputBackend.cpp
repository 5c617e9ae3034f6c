/*
 * Turns SDL's events into InputEvents for Input. Poll empties SDL's queue through Translate, which
 * drops what Input has no use for and converts positions to drawable pixels counted from the
 * bottom left. A small table maps SDL's finger ids to low numbers for as long as each finger is
 * down. WaitForEvent may take one event off the queue, which is kept until the next Poll.
 * SetTextInput goes the other way, from pixels back to window units.
 */
#include "platform/input/SdlInputBackend.h"

#include <SDL.h>

#include <cmath>

namespace platform {

// The window is used but not destroyed here, so it must outlive this backend.
SdlInputBackend::SdlInputBackend(SDL_Window* window) : m_window(window) {
    // Real touches only: a mouse must not also appear as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Defined where SDL_Event is a complete type, which m_waitedFor needs to delete the event it owns.
SdlInputBackend::~SdlInputBackend() = default;

void SdlInputBackend::Poll(std::vector<InputEvent>& out) {
    // This event left SDL's queue before those still in it, so it goes first to keep arrival
    // order: a release must not overtake its press.
    if (m_waitedFor) {
        Translate(*m_waitedFor, out);
        m_waitedFor.reset();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event, out);
}

bool SdlInputBackend::WaitForEvent(double seconds) {
    // Whole milliseconds, rounded up, so a wait never ends just before what it waits for.
    if (m_waitedFor) return true;
    // 0.0162 s is 16.2 ms and waits 17. Input asks for an hour at most, 3,600,000 ms, which fits
    // an int.
    const int ms = static_cast<int>(std::ceil(seconds * 1000.0));
    SDL_Event event;
    // The event that ended the wait is the first the next Poll hands on.
    if (SDL_WaitEventTimeout(&event, ms) == 1) m_waitedFor = std::make_unique<SDL_Event>(event);
    // True after a time-out as well: it says that this backend can wait, not that an event came.
    return true;
}

// Window units and drawable pixels differ on high-density displays. With an 800x600 window and a
// 1600x1200 drawable, (100, 50) from the top left becomes (200, 1100) from the bottom left.
Vector2 SdlInputBackend::FromWindow(float x, float y) const {
    int windowW = 0, windowH = 0, pixelW = 0, pixelH = 0;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(m_window, &pixelW, &pixelH);
    // A window without a size would make the scale divide by zero; the point is then returned
    // unscaled and unflipped.
    if (windowW <= 0 || windowH <= 0) return {x, y};
    const float sx = static_cast<float>(pixelW) / static_cast<float>(windowW);
    const float sy = static_cast<float>(pixelH) / static_cast<float>(windowH);
    return {x * sx, static_cast<float>(pixelH) - y * sy};
}

void SdlInputBackend::SetTextInput(bool active, const Vector2& corner, const Vector2& size) {
    if (!active) {
        SDL_StopTextInput();
        return;
    }
    // SDL takes the rectangle in window units from the top left.
    int windowW = 0, windowH = 0, pixelW = 0, pixelH = 0;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(m_window, &pixelW, &pixelH);
    // The inverse of FromWindow's scale, or 1 when the drawable has no size.
    const float sx = pixelW > 0 ? static_cast<float>(windowW) / static_cast<float>(pixelW) : 1.0f;
    const float sy = pixelH > 0 ? static_cast<float>(windowH) / static_cast<float>(pixelH) : 1.0f;
    SDL_Rect rect;
    rect.x = static_cast<int>(corner.x * sx);
    // SDL wants the top edge, so the height comes off as well. With a 1200 pixel drawable, a 600
    // unit window, corner.y 100 and size.y 40, this is (1200 - 100 - 40) * 0.5 = 530.
    rect.y = static_cast<int>((static_cast<float>(pixelH) - corner.y - size.y) * sy);
    rect.w = static_cast<int>(size.x * sx);
    rect.h = static_cast<int>(size.y * sy);
    // The rectangle is set first so that it is already known when text input starts.
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

// SDL gives finger positions as fractions of the window from the top left, so y = 0.25 on a 1200
// pixel drawable becomes 900.
Vector2 SdlInputBackend::FromNormalised(float x, float y) const {
    int pixelW = 0, pixelH = 0;
    SDL_GL_GetDrawableSize(m_window, &pixelW, &pixelH);
    return {x * static_cast<float>(pixelW), (1.0f - y) * static_cast<float>(pixelH)};
}

int SdlInputBackend::FindFinger(int64_t sdlFinger) const {
    for (const auto& [sdl, id] : m_fingers)
        if (sdl == sdlFinger) return id;
    // No finger has this id, since FingerDown counts up from 0.
    return -1;
}

// Gives a new finger the lowest free id; one already known keeps its own. With 0 and 1 down,
// lifting 0 makes the next finger 0 again. Ids must not be negative, because Input uses -1 for the
// mouse.
int SdlInputBackend::FingerDown(int64_t sdlFinger) {
    const int known = FindFinger(sdlFinger);
    if (known >= 0) return known;
    int id = 0;
    while (true) {
        bool taken = false;
        for (const auto& entry : m_fingers) taken |= entry.second == id;
        if (!taken) break;
        ++id;
    }
    m_fingers.emplace_back(sdlFinger, id);
    return id;
}

// Frees the id for the next finger; an unknown finger changes nothing.
void SdlInputBackend::FingerUp(int64_t sdlFinger) {
    for (size_t i = 0; i < m_fingers.size(); ++i)
        if (m_fingers[i].first == sdlFinger) {
            m_fingers.erase(m_fingers.begin() + static_cast<long>(i));
            return;
        }
}

// Adds at most one event to `out`: a case that returns drops the event, one that breaks reaches
// the push at the end.
void SdlInputBackend::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    InputEvent e;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches reach us as finger events; SDL's mouse copies of them would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_MIDDLE) return;
            e.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            e.button = event.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle : MouseButton::Left;
            e.position = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            e.type = InputEvent::Type::MouseMove;
            e.position = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            // A purely sideways turn has y = 0 and is dropped.
            if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return;
            e.type = InputEvent::Type::Wheel;
            // A flipped direction means SDL's values have the opposite sign, so multiplying by -1
            // keeps positive as away from the user.
            const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            e.wheel = static_cast<float>(event.wheel.y * flip);
            int x = 0, y = 0;
            // The position is asked for separately because Input moves the pointer to wherever a
            // wheel event says it is.
            SDL_GetMouseState(&x, &y);
            e.position = FromWindow(static_cast<float>(x), static_cast<float>(y));
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                e.type = InputEvent::Type::FocusLost;
                break;
            }
            if (event.window.event != SDL_WINDOWEVENT_LEAVE) return;
            e.type = InputEvent::Type::MouseLeave;
            break;
        // Going to the background reaches Input as a loss of focus, not as Pause.
        case SDL_APP_WILLENTERBACKGROUND:
            e.type = InputEvent::Type::FocusLost;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // a mouse dressed as a finger
            const int64_t finger = event.tfinger.fingerId;
            e.position = FromNormalised(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERDOWN) {
                e.type = InputEvent::Type::TouchDown;
                e.fingerId = FingerDown(finger);
            } else {
                e.fingerId = FindFinger(finger);
                if (e.fingerId < 0) return;  // began before the window saw it
                e.type = event.type == SDL_FINGERUP ? InputEvent::Type::TouchUp : InputEvent::Type::TouchMove;
                // The id is already in the event by now; forgetting the finger before FindFinger
                // would lose its release.
                if (event.type == SDL_FINGERUP) FingerUp(finger);
            }
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            e.type = InputEvent::Type::KeyDown;
            // Command on a Mac keyboard does what Ctrl does elsewhere.
            const Uint16 mod = event.key.keysym.mod;
            if (mod & (KMOD_CTRL | KMOD_GUI)) e.mods = e.mods | KeyMods::Ctrl;
            if (mod & KMOD_SHIFT) e.mods = e.mods | KeyMods::Shift;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                if (event.key.repeat) return;  // holding the back key is one press
                e.key = Key::Back;
            } else if (key == SDLK_BACKSPACE) {
                // Repeats pass for this key, Delete and the caret keys, so holding one keeps
                // editing.
                e.key = Key::Backspace;
            } else if (key == SDLK_DELETE) {
                e.key = Key::Delete;
            } else if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_HOME || key == SDLK_END) {
                e.key = key == SDLK_LEFT ? Key::Left : key == SDLK_RIGHT ? Key::Right : key == SDLK_HOME ? Key::Home : Key::End;
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                if (event.key.repeat) return;
                e.key = Key::Enter;
            } else if (key >= SDLK_a && key <= SDLK_z) {
                // A held shortcut acts once, not once per repeat.
                if (event.key.repeat) return;
                e.key = Key::Letter;
                // SDL's letter codes are consecutive and ignore Shift: SDLK_c gives 'a' + 2 = 'c',
                // and Shift shows only in the modifiers.
                e.letter = static_cast<char>('a' + (key - SDLK_a));
            } else {
                e.key = Key::Other;
            }
            break;
        }
        case SDL_TEXTINPUT:
            e.type = InputEvent::Type::Text;
            // Copied into the event's own string, as Poll reuses the SDL_Event for the next one.
            e.text = event.text.text;
            break;
        case SDL_QUIT:
            // The window's close button (or the desktop's session ending): the editor may ask first.
            e.type = InputEvent::Type::CloseRequest;
            break;
        default:
            return;
    }
    out.push_back(std::move(e));
}

}  // namespace platform
