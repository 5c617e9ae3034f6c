#pragma once
// The input of the Android app: each frame takes what the activity's glue received (touches, keys,
// the activity's pause, resume and end) and keeps the display on Android's window. Built only into
// the Android app.
#include "platform/input/Input.h"

namespace platform {

class AndroidActivity;
class AndroidDisplay;

class AndroidInputBackend : public InputBackend {
public:
    // The display follows the activity's window while this backend lives.
    AndroidInputBackend(AndroidActivity& activity, AndroidDisplay& display);
    ~AndroidInputBackend() override;
    void Poll(std::vector<InputEvent>& out) override;
    // Sleeps on the activity's looper until Android says something or `seconds` have passed.
    bool WaitForEvent(double seconds) override;
    // The soft keyboard; Android keeps the focused field in view above it.
    void SetTextInput(bool active, const Vector2& corner, const Vector2& size) override;

private:
    AndroidActivity& m_activity;
};

}  // namespace platform
