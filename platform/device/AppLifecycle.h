#pragma once
// The app's life as the device runs it: quitting on the user's request.
namespace platform {

class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;
    // Ends the app once the current frame is over: the frame still finishes (the preferences store
    // writes its changes at its end), then the host stops its loop and the process exits with 0.
    virtual void Quit() = 0;
};

}  // namespace platform
