#pragma once
// The glue between Android's native activity and the app: ANativeActivity_onCreate starts the app's
// own thread, which runs AppMain as a desktop process runs main; the activity's callbacks (on
// Android's main thread) become commands for that thread, which takes them between frames. A
// callback after which Android takes something away (the window, the input queue, the foreground)
// waits until the app's thread has let go of it: the surface is released before the window goes,
// and the preferences are stored before the pause returns.
//
// No Java code is needed for the app loop. Built only into the Android app (AndroidActivity.cpp).
#include <vector>

#include "platform/device/AndroidActivityState.h"
#include "platform/device/AndroidInputTranslator.h"
#include "platform/input/Input.h"

struct ANativeActivity;
struct ANativeWindow;
struct AInputQueue;
struct AConfiguration;
struct ALooper;

namespace platform {

class AndroidDisplay;

class AndroidActivity {
public:
    // The activity the app's thread runs for; null outside an Android run.
    static AndroidActivity* Current();

    ANativeActivity* Native() const { return m_activity; }
    // The screen's density as the configuration reports it now.
    float ScreenDpi() const;

    // Takes commands until there is a window to draw in (a resumed activity with its window); null
    // when the activity is destroyed first.
    ANativeWindow* WaitForWindow();
    // The display that follows the window; null when there is none (it is closing).
    void SetDisplay(AndroidDisplay* display);

    // Once a frame (the input backend's Poll): the commands and input events that came, as the
    // scene's events (touches, keys, Pause, Resume, Quit). While the app cannot draw (paused, or
    // without a window) it sleeps until Android says more, so a background app costs nothing.
    void Poll(std::vector<InputEvent>& out);
    // Sleeps until a command or an input event is there for Poll, or `seconds` have passed; takes
    // nothing (the looper keeps reporting what is unread).
    void WaitForNews(double seconds);
    // The soft keyboard, for a text field.
    void ShowKeyboard(bool show);

    // ANativeActivity_onCreate: takes the activity's callbacks and starts the app's thread. The glue
    // lives until Android destroys the activity, and the app's thread ends before that.
    static void Start(ANativeActivity* activity);

private:
    explicit AndroidActivity(ANativeActivity* activity);
    ~AndroidActivity();
    void RunAppThread();
    struct Glue;
    friend struct Glue;
    // Takes every command that has come; appends what the scene is to be told.
    void TakeCommands(std::vector<InputEvent>* out);
    void TakeInput(std::vector<InputEvent>& out);
    // Waits up to `timeoutMs` (-1: without end) for Android; false when nothing came.
    bool Wait(int timeoutMs, std::vector<InputEvent>* out);

    ANativeActivity* m_activity;
    Glue* m_glue;
    ALooper* m_looper = nullptr;
    AConfiguration* m_configuration = nullptr;
    AInputQueue* m_queue = nullptr;
    ANativeWindow* m_window = nullptr;
    AndroidDisplay* m_display = nullptr;
    AndroidActivityState m_state;
    AndroidInputTranslator m_translator;
    unsigned long m_pauseToAcknowledge = 0;  // a pause whose callback waits for the frame that stored everything
};

}  // namespace platform
