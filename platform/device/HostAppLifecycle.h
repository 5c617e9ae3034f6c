#pragma once
// Quitting through the host's frame loop: the request goes into the input stream as a window's close
// does, so the host ends its loop after the next frame and returns from AppMain. On Android the
// activity's glue finishes the activity when AppMain returns, so the same request ends the app there.
#include "platform/device/AppLifecycle.h"

namespace platform {

class Scene;

class HostAppLifecycle : public AppLifecycle {
public:
    explicit HostAppLifecycle(Scene& scene) : m_scene(scene) {}
    void Quit() override;

private:
    Scene& m_scene;
};

}  // namespace platform
