#pragma once
// The app's life as the device runs it: quitting on the user's request, and going out of the user's
// sight (a phone's pause, a desktop window losing the focus), after which the system may end the
// app without a further word.
namespace platform {

class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;
    // Ends the app once the current frame is over: the frame still finishes (the preferences store
    // writes its changes at its end), then the host stops its loop and the process exits with 0.
    virtual void Quit() = 0;
    // The app went to the background or lost the input focus in this frame: what must not be lost
    // is stored now.
    virtual bool LeftForegroundThisFrame() const { return false; }
};

}  // namespace platform
