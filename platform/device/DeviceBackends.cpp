/*
 * Opens the display first and then the input backend that depends on it, with the platform chosen
 * at compile time. A step that fails returns the struct as far as it was filled, so callers have
 * to test the display for null before using it.
 */
#include "platform/device/DeviceBackends.h"

#ifdef __ANDROID__
#include "platform/core/Log.h"
#include "platform/device/AndroidActivity.h"
#include "platform/device/AndroidInputBackend.h"
#include "platform/render/AndroidDisplay.h"
#else
#include "platform/input/SdlInputBackend.h"
#endif

namespace platform {

DeviceBackends DeviceBackends::Open(Kind kind, const std::string& title, int width, int height) {
    DeviceBackends backends;
#ifdef __ANDROID__
    (void)title;
    if (kind == Kind::Headless) {
        (void)width, (void)height;
        Log::Error("DeviceBackends::Open(): the Android app has no headless mode");
        return backends;
    }
    AndroidActivity* activity = AndroidActivity::Current();
    if (!activity) {
        Log::Error("DeviceBackends::Open(): no Android activity runs this program");
        return backends;
    }
    ANativeWindow* window = activity->WaitForWindow();
    if (!window) {
        Log::Info("DeviceBackends::Open(): the activity ended before it had a window");
        return backends;
    }
    std::unique_ptr<AndroidDisplay> display = AndroidDisplay::Open(window, activity->ScreenDpi());
    if (!display) return backends;
    // The input backend is built before the move below, because the local pointer is null
    // afterwards. The reference it receives stays good, since moving a unique_ptr does not move
    // the display itself.
    backends.input = std::make_unique<AndroidInputBackend>(*activity, *display);
    backends.display = std::move(display);
#else
    if (kind == Kind::Headless) {
        backends.display = Display::OpenHeadless(width, height);
        return backends;
    }
    backends.display = Display::OpenWindow(title, width, height);
    // SDL input is tied to the window, so when no window opened both pointers stay null.
    if (backends.display)
        backends.input = std::make_unique<SdlInputBackend>(static_cast<SDL_Window*>(backends.display->NativeWindow()));
#endif
    return backends;
}

}  // namespace platform
