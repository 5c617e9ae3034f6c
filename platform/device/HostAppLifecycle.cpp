/*
 * Turns quitting and focus loss into traffic with the scene's Input module, which is looked up on
 * each call.
 */
#include "platform/device/HostAppLifecycle.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace platform {

void HostAppLifecycle::Quit() {
    Input* input = m_scene.FindModule<Input>();
    if (!input) {
        Log::Error("HostAppLifecycle::Quit(): the scene has no input module to carry the request");
        return;
    }
    Log::Info("Quitting at the user's request");
    InputEvent quit;
    quit.type = InputEvent::Type::Quit;
    input->QueueEvent(quit);
}

bool HostAppLifecycle::LeftForegroundThisFrame() const {
    const Input* input = m_scene.FindModule<Input>();
    // A scene without an input module reports that it never left the foreground.
    return input && input->FocusLostThisFrame();
}

}  // namespace platform
