/*
 * Opens the display first, then, for a window that did open, SDL input bound to its native handle.
 * A window that fails to open leaves both pointers null.
 */
#include "platform/device/DeviceBackends.h"

#include "platform/input/SdlInputBackend.h"

namespace platform {

DeviceBackends DeviceBackends::Open(Kind kind, const std::string& title, int width, int height) {
    DeviceBackends backends;
    if (kind == Kind::Headless) {
        backends.display = Display::OpenHeadless(width, height);
        return backends;
    }
    backends.display = Display::OpenWindow(title, width, height);
    if (backends.display)
        backends.input = std::make_unique<SdlInputBackend>(static_cast<SDL_Window*>(backends.display->NativeWindow()));
    return backends;
}

}  // namespace platform
