#include "platform/device/AndroidInputTranslator.h"

#include <android/input.h>
#include <android/keycodes.h>

#include <algorithm>

namespace platform {

namespace {
Vector2 At(const AInputEvent* event, size_t index, int screenHeight) {
    return {AMotionEvent_getX(event, index), static_cast<float>(screenHeight) - AMotionEvent_getY(event, index)};
}
}  // namespace

bool AndroidInputTranslator::Translate(const AInputEvent* event, int screenHeight, std::vector<InputEvent>& out) {
    switch (AInputEvent_getType(event)) {
        case AINPUT_EVENT_TYPE_MOTION: return TranslateMotion(event, screenHeight, out);
        case AINPUT_EVENT_TYPE_KEY: return TranslateKey(event, out);
        default: return false;
    }
}

void AndroidInputTranslator::TouchDown(int id, Vector2 position, std::vector<InputEvent>& out) {
    for (auto& [known, last] : m_touches)
        if (known == id) {
            last = position;
            return;  // already down: Android repeats nothing, so this is a down we saw
        }
    m_touches.emplace_back(id, position);
    InputEvent e;
    e.type = InputEvent::Type::TouchDown;
    e.fingerId = id;
    e.position = position;
    out.push_back(e);
}

void AndroidInputTranslator::TouchEnd(int id, Vector2 position, InputEvent::Type type, std::vector<InputEvent>& out) {
    const auto known = std::find_if(m_touches.begin(), m_touches.end(), [id](const auto& t) { return t.first == id; });
    if (known == m_touches.end()) return;  // it came down before the window was ours
    m_touches.erase(known);
    InputEvent e;
    e.type = type;
    e.fingerId = id;
    e.position = position;
    out.push_back(e);
}

bool AndroidInputTranslator::TranslateMotion(const AInputEvent* event, int screenHeight, std::vector<InputEvent>& out) {
    const int32_t action = AMotionEvent_getAction(event);
    const int masked = action & AMOTION_EVENT_ACTION_MASK;
    const size_t index = static_cast<size_t>((action & AMOTION_EVENT_ACTION_POINTER_INDEX_MASK) >>
                                             AMOTION_EVENT_ACTION_POINTER_INDEX_SHIFT);
    const size_t count = AMotionEvent_getPointerCount(event);
    if (count == 0 || index >= count) return false;
    if (AMotionEvent_getToolType(event, 0) == AMOTION_EVENT_TOOL_TYPE_MOUSE)
        return TranslateMouse(event, masked, At(event, 0, screenHeight), out);

    switch (masked) {
        case AMOTION_EVENT_ACTION_DOWN:
        case AMOTION_EVENT_ACTION_POINTER_DOWN:
            TouchDown(AMotionEvent_getPointerId(event, index), At(event, index, screenHeight), out);
            return true;
        case AMOTION_EVENT_ACTION_UP:
        case AMOTION_EVENT_ACTION_POINTER_UP:
            TouchEnd(AMotionEvent_getPointerId(event, index), At(event, index, screenHeight), InputEvent::Type::TouchUp, out);
            return true;
        case AMOTION_EVENT_ACTION_MOVE:
            // One event carries every finger; only those that moved are news.
            for (size_t i = 0; i < count; ++i) {
                const int id = AMotionEvent_getPointerId(event, i);
                const Vector2 position = At(event, i, screenHeight);
                for (auto& [known, last] : m_touches) {
                    if (known != id || last == position) continue;
                    last = position;
                    InputEvent e;
                    e.type = InputEvent::Type::TouchMove;
                    e.fingerId = id;
                    e.position = position;
                    out.push_back(e);
                }
            }
            return true;
        case AMOTION_EVENT_ACTION_CANCEL: {
            // The system took the gesture (a call, its own edge swipe): every finger ends unreleased.
            const std::vector<std::pair<int, Vector2>> down = m_touches;
            for (const auto& [id, last] : down) TouchEnd(id, last, InputEvent::Type::TouchCancel, out);
            return true;
        }
        default: return false;
    }
}

bool AndroidInputTranslator::TranslateMouse(const AInputEvent* event, int action, Vector2 position,
                                            std::vector<InputEvent>& out) {
    InputEvent e;
    e.position = position;
    switch (action) {
        case AMOTION_EVENT_ACTION_DOWN:
            // The primary button presses; the others belong to the system (the back button sends a key).
            if (!(AMotionEvent_getButtonState(event) & AMOTION_EVENT_BUTTON_PRIMARY)) return false;
            m_mouseDown = true;
            e.type = InputEvent::Type::MouseDown;
            break;
        case AMOTION_EVENT_ACTION_UP:
        case AMOTION_EVENT_ACTION_CANCEL:
            if (!m_mouseDown) return false;
            m_mouseDown = false;
            e.type = InputEvent::Type::MouseUp;
            break;
        case AMOTION_EVENT_ACTION_MOVE:
        case AMOTION_EVENT_ACTION_HOVER_MOVE:
        case AMOTION_EVENT_ACTION_HOVER_ENTER:
            e.type = InputEvent::Type::MouseMove;
            break;
        case AMOTION_EVENT_ACTION_HOVER_EXIT:
            e.type = InputEvent::Type::MouseLeave;
            break;
        case AMOTION_EVENT_ACTION_SCROLL:
            e.type = InputEvent::Type::Wheel;
            e.wheel = AMotionEvent_getAxisValue(event, AMOTION_EVENT_AXIS_VSCROLL, 0);
            if (e.wheel == 0) return true;
            break;
        default: return false;
    }
    out.push_back(e);
    return true;
}

bool AndroidInputTranslator::TranslateKey(const AInputEvent* event, std::vector<InputEvent>& out) {
    const int32_t code = AKeyEvent_getKeyCode(event);
    const int32_t action = AKeyEvent_getAction(event);
    const bool down = action == AKEY_EVENT_ACTION_DOWN;
    const bool repeat = AKeyEvent_getRepeatCount(event) > 0;
    const int32_t meta = AKeyEvent_getMetaState(event);
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    if (meta & AMETA_CTRL_ON) e.mods = e.mods | KeyMods::Ctrl;
    if (meta & AMETA_SHIFT_ON) e.mods = e.mods | KeyMods::Shift;
    switch (code) {
        case AKEYCODE_BACK:
        case AKEYCODE_ESCAPE:
            // Held, it is one press; its release is ours too, or Android would close the activity.
            if (down && !repeat) {
                e.key = Key::Back;
                out.push_back(e);
            }
            return true;
        case AKEYCODE_DEL:
            if (!down) return true;
            e.key = Key::Backspace;
            out.push_back(e);
            return true;
        case AKEYCODE_DPAD_LEFT:
        case AKEYCODE_DPAD_RIGHT:
        case AKEYCODE_MOVE_HOME:
        case AKEYCODE_MOVE_END:
            // A hardware keyboard's caret keys, for a text field.
            if (!down) return true;
            e.key = code == AKEYCODE_DPAD_LEFT    ? Key::Left
                    : code == AKEYCODE_DPAD_RIGHT ? Key::Right
                    : code == AKEYCODE_MOVE_HOME  ? Key::Home
                                                  : Key::End;
            out.push_back(e);
            return true;
        case AKEYCODE_ENTER:
        case AKEYCODE_NUMPAD_ENTER:
            if (down && !repeat) {
                e.key = Key::Enter;
                out.push_back(e);
            }
            return true;
        default: break;
    }
    char text = 0;
    const bool shift = (meta & (AMETA_SHIFT_ON | AMETA_CAPS_LOCK_ON)) != 0;
    if (code >= AKEYCODE_A && code <= AKEYCODE_Z) {
        const char letter = static_cast<char>('a' + (code - AKEYCODE_A));
        if (down && !repeat) {
            e.key = Key::Letter;
            e.letter = letter;
            out.push_back(e);
        }
        text = shift ? static_cast<char>(letter - 'a' + 'A') : letter;
    } else if (code >= AKEYCODE_0 && code <= AKEYCODE_9 && !(meta & AMETA_SHIFT_ON)) {
        text = static_cast<char>('0' + (code - AKEYCODE_0));
    } else if (code == AKEYCODE_SPACE) {
        text = ' ';
    } else if (code == AKEYCODE_PERIOD && !(meta & AMETA_SHIFT_ON)) {
        text = '.';
    } else if (code == AKEYCODE_MINUS) {
        text = meta & AMETA_SHIFT_ON ? '_' : '-';
    } else {
        return false;  // volume, media and the rest stay Android's
    }
    // Typed text, as a field takes it; a shortcut types nothing.
    if (down && !(meta & AMETA_CTRL_ON)) {
        InputEvent typed;
        typed.type = InputEvent::Type::Text;
        typed.text = std::string(1, text);
        out.push_back(typed);
    }
    return true;
}

}  // namespace platform
