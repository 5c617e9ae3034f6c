#pragma once
// Quitting through the host's frame loop: the request goes into the input stream as a window's close
// does, so the host ends its loop after the next frame and returns from AppMain. On Android the
// activity's glue finishes the activity when AppMain returns, so the same request ends the app there.
// The backend's focus loss (SDL's window event, or its going to the background) and the scene's
// pause are the app leaving the foreground.
#include "platform/device/AppLifecycle.h"

namespace platform {

class Scene;

class HostAppLifecycle : public AppLifecycle {
public:
    explicit HostAppLifecycle(Scene& scene) : m_scene(scene) {}
    void Quit() override;
    bool LeftForegroundThisFrame() const override;

private:
    Scene& m_scene;
};

}  // namespace platform
