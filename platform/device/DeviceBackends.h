#pragma once
// The display and the input backend of one run, chosen here so that nothing above platform/ names a
// windowing system: on the desktop an SDL window with SDL input; headless, a GL context without a
// display and no input backend (scripts and tests queue their events through the injector); in the
// Android app the activity's window (an EGL surface, kept across pauses) with the activity's input,
// opened once Android has given the first window (the title and size are Android's then).
#include <memory>
#include <string>

#include "platform/input/Input.h"
#include "platform/render/Display.h"

namespace platform {

struct DeviceBackends {
    enum class Kind { Window, Headless };

    // Declared in the order they are made and destroyed the other way round: the input backend may
    // refer to the display's window.
    std::unique_ptr<Display> display;     // null when it could not be opened (the log says why)
    std::unique_ptr<InputBackend> input;  // null when headless

    static DeviceBackends Open(Kind kind, const std::string& title, int width, int height);
};

}  // namespace platform
