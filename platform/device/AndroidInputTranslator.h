#pragma once
// Android's input events in the editor's terms: touches with Android's pointer ids as finger ids (a
// second finger's ACTION_POINTER_DOWN and ACTION_POINTER_UP name it by the index bits of the action),
// a cancelled gesture as TouchCancel for every finger down, a mouse (a Chromebook's, a tablet's) as
// the mouse, the back key as the back key, and a hardware keyboard's editing keys, letters and
// shortcuts as on the desktop. Positions are window pixels from the top left, turned to the bottom
// left. It reads events only through the NDK's AMotionEvent_* and AKeyEvent_* functions, so host
// tests link recorded events in their place.
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

struct AInputEvent;

namespace platform {

class AndroidInputTranslator {
public:
    // Appends what `event` means; true when it was the editor's (Android then does nothing more with
    // it: the back key stays in the app instead of closing it).
    bool Translate(const AInputEvent* event, int screenHeight, std::vector<InputEvent>& out);

private:
    bool TranslateMotion(const AInputEvent* event, int screenHeight, std::vector<InputEvent>& out);
    bool TranslateMouse(const AInputEvent* event, int action, Vector2 position, std::vector<InputEvent>& out);
    bool TranslateKey(const AInputEvent* event, std::vector<InputEvent>& out);
    void TouchDown(int id, Vector2 position, std::vector<InputEvent>& out);
    void TouchEnd(int id, Vector2 position, InputEvent::Type type, std::vector<InputEvent>& out);

    std::vector<std::pair<int, Vector2>> m_touches;  // fingers down: pointer id, last position
    bool m_mouseDown = false;
};

}  // namespace platform
