#pragma once
// Input from an SDL window: the left mouse button is the primary pointer, SDL's finger events are the
// touches, Escape (and Android's back key) is the back key, and SDL's text input is the text.
//
// SDL makes mouse events out of touches (and can make touches out of the mouse); those copies are
// dropped here, so one finger is one touch and never also a mouse press.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/input/Input.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

class SdlInputBackend : public InputBackend {
public:
    // `window` is the display's window (Display::NativeWindow()); positions are converted from its
    // coordinates (top left, window units) to the display's pixels (bottom left).
    explicit SdlInputBackend(SDL_Window* window);
    ~SdlInputBackend() override;
    void Poll(std::vector<InputEvent>& out) override;
    // SDL's text input with its rectangle, which a phone keeps in view above the soft keyboard.
    void SetTextInput(bool active, const Vector2& corner, const Vector2& size) override;
    // SDL_WaitEventTimeout; the event that ends the wait is kept for Poll.
    bool WaitForEvent(double seconds) override;
    // One event, as Poll converts it (exposed for tests).
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out);

private:
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalised(float x, float y) const;
    // SDL's finger ids are arbitrary 64-bit numbers; touches get small ones, lowest free first.
    int FingerDown(int64_t sdlFinger);
    int FindFinger(int64_t sdlFinger) const;
    void FingerUp(int64_t sdlFinger);

    SDL_Window* m_window;
    std::unique_ptr<SDL_Event> m_waitedFor;
    std::vector<std::pair<int64_t, int>> m_fingers;
};

}  // namespace platform
