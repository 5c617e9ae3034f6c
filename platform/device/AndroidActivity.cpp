// Built only for Android: the native activity's entry point and the app's thread.
#include "platform/device/AndroidActivity.h"

#include <android/configuration.h>
#include <android/input.h>
#include <android/looper.h>
#include <android/native_activity.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/device/AndroidAssetSource.h"
#include "platform/device/AndroidJni.h"
#include "platform/device/AndroidScreenDensity.h"
#include "platform/device/AppMain.h"
#include "platform/io/Assets.h"
#include "platform/io/Files.h"
#include "platform/render/AndroidDisplay.h"

namespace platform {

namespace {
constexpr int kLooperCommands = 1;
constexpr int kLooperInput = 2;
// Android gives an activity five seconds before it calls it unresponsive; a pause waits for the
// frame that stores everything at most this long.
constexpr auto kPauseWait = std::chrono::seconds(2);

AndroidActivity* g_current = nullptr;  // while AppMain runs on the app's thread

enum class Message { Command, InputQueueCreated, InputQueueDestroyed, ConfigurationChanged, LowMemory };
// The payload is the window or the input queue, depending on the kind. The command counts only for
// Message::Command; the other kinds fill in Start, which nobody reads.
struct Posted {
    Message kind;
    ActivityCommand command;
    void* payload;
    unsigned long sequence;
};
// How long a callback waits for the app's thread to do its command.
enum class Until { Posted, DoneOrLimit, Done };

// TakeCommands() filters out None before calling this, so in practice only a real change becomes
// an event.
InputEvent EventOf(AndroidActivityState::Change change) {
    InputEvent e;
    switch (change) {
        case AndroidActivityState::Change::Pause: e.type = InputEvent::Type::Pause; break;
        case AndroidActivityState::Change::Resume: e.type = InputEvent::Type::Resume; break;
        case AndroidActivityState::Change::Quit:
        case AndroidActivityState::Change::None: e.type = InputEvent::Type::Quit; break;
    }
    return e;
}
}  // namespace

// What Android's main thread and the app's thread share, and the activity's callbacks.
struct AndroidActivity::Glue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Posted> posted;
    // Sequence numbers start at 1, which leaves 0 free to mean "no pause to acknowledge". A
    // waiting callback is released once lastDone reaches its own number.
    unsigned long lastPosted = 0;
    unsigned long lastDone = 0;
    int pipe[2] = {-1, -1};  // one byte per command wakes the app's looper
    bool threadEnded = false;
    bool destroyRequested = false;
    std::thread thread;

    // Android's main thread: hands a command over and, unless told not to, returns once the app's
    // thread has done it (or has ended).
    void Post(Message kind, ActivityCommand command, void* payload, Until wait) {
        std::unique_lock lock(mutex);
        // With the app's thread gone nobody would take the message, so later callbacks return at
        // once.
        if (threadEnded) return;
        const unsigned long sequence = ++lastPosted;
        posted.push_back({kind, command, payload, sequence});
        const char wake = 1;
        // The message is queued before its byte is written, so the woken thread finds it.
        if (write(pipe[1], &wake, 1) != 1) Log::Error("AndroidActivity: the app's thread could not be woken");
        const auto done = [&] { return lastDone >= sequence || threadEnded; };
        if (wait == Until::Done) changed.wait(lock, done);
        if (wait == Until::DoneOrLimit && !changed.wait_for(lock, kPauseWait, done))
            Log::Error("AndroidActivity: the app's thread took too long over a pause");
    }
    void Done(unsigned long sequence) {
        std::lock_guard lock(mutex);
        // A pause is acknowledged later than it is taken, so numbers can arrive out of order: with
        // 6 done, Done(5) must leave lastDone at 6.
        lastDone = std::max(lastDone, sequence);
        changed.notify_all();
    }

    static AndroidActivity& Of(ANativeActivity* activity) { return *static_cast<AndroidActivity*>(activity->instance); }
    static void Command(ANativeActivity* activity, ActivityCommand command, void* payload, Until wait) {
        Of(activity).m_glue->Post(Message::Command, command, payload, wait);
    }
    static void OnStart(ANativeActivity* a) { Command(a, ActivityCommand::Start, nullptr, Until::Posted); }
    static void OnResume(ANativeActivity* a) { Command(a, ActivityCommand::Resume, nullptr, Until::Posted); }
    // Android may end the process any time after this returns: the preferences are stored first.
    static void OnPause(ANativeActivity* a) { Command(a, ActivityCommand::Pause, nullptr, Until::DoneOrLimit); }
    static void OnStop(ANativeActivity* a) { Command(a, ActivityCommand::Stop, nullptr, Until::Posted); }
    static void OnFocus(ANativeActivity* a, int focused) {
        Command(a, focused ? ActivityCommand::FocusGained : ActivityCommand::FocusLost, nullptr, Until::Posted);
    }
    static void OnWindowCreated(ANativeActivity* a, ANativeWindow* window) {
        Command(a, ActivityCommand::WindowCreated, window, Until::Posted);
    }
    // The window goes when this returns: the surface on it must be gone before.
    static void OnWindowDestroyed(ANativeActivity* a, ANativeWindow* window) {
        Command(a, ActivityCommand::WindowDestroyed, window, Until::Done);
    }
    static void OnInputQueueCreated(ANativeActivity* a, AInputQueue* queue) {
        Of(a).m_glue->Post(Message::InputQueueCreated, ActivityCommand::Start, queue, Until::Posted);
    }
    static void OnInputQueueDestroyed(ANativeActivity* a, AInputQueue* queue) {
        // Waits without a limit, because the app's looper has to let go of the queue before
        // Android takes it away.
        Of(a).m_glue->Post(Message::InputQueueDestroyed, ActivityCommand::Start, queue, Until::Done);
    }
    static void OnConfigurationChanged(ANativeActivity* a) {
        Of(a).m_glue->Post(Message::ConfigurationChanged, ActivityCommand::Start, nullptr, Until::Posted);
    }
    static void OnLowMemory(ANativeActivity* a) {
        Of(a).m_glue->Post(Message::LowMemory, ActivityCommand::Start, nullptr, Until::Posted);
    }
    // Nothing is kept in the instance state: what outlives the activity is in the data folder.
    static void* OnSaveInstanceState(ANativeActivity*, size_t* size) {
        *size = 0;
        return nullptr;
    }
    static void OnDestroy(ANativeActivity* a) {
        AndroidActivity* app = &Of(a);
        Glue& glue = *app->m_glue;
        {
            std::lock_guard lock(glue.mutex);
            // Set before the command is posted, so that an app's thread ending because of it sees
            // the flag and does not ask to finish an activity that is already going.
            glue.destroyRequested = true;
        }
        glue.Post(Message::Command, ActivityCommand::Destroy, nullptr, Until::Posted);
        // The app's thread uses this object up to its last step, so it is joined before the
        // delete. The join has no limit: AppMain has to return once it hears of the quit.
        if (glue.thread.joinable()) glue.thread.join();
        a->instance = nullptr;
        delete app;
    }
};

AndroidActivity* AndroidActivity::Current() { return g_current; }

AndroidActivity::AndroidActivity(ANativeActivity* activity) : m_activity(activity), m_glue(new Glue) {
    if (::pipe(m_glue->pipe) != 0) Log::Error("AndroidActivity: no pipe for the app's thread");
    // TakeCommands() reads until the pipe is empty; a blocking read end would hang it after the
    // last byte.
    fcntl(m_glue->pipe[0], F_SETFL, O_NONBLOCK);
}

AndroidActivity::~AndroidActivity() {
    for (int fd : m_glue->pipe)
        if (fd >= 0) close(fd);
    delete m_glue;
}

// The configuration exists only from the set-up in RunAppThread() until AppMain has returned.
float AndroidActivity::ScreenDpi() const { return AndroidScreenDpi(m_configuration); }

void AndroidActivity::SetDisplay(AndroidDisplay* display) {
    m_display = display;
    // The window may have come before the display did; if it comes later, TakeCommands() attaches
    // it.
    if (m_display && m_window) m_display->AttachWindow(m_window);
}

void AndroidActivity::ShowKeyboard(bool show) {
    if (show)
        ANativeActivity_showSoftInput(m_activity, ANATIVEACTIVITY_SHOW_SOFT_INPUT_IMPLICIT);
    else
        ANativeActivity_hideSoftInput(m_activity, ANATIVEACTIVITY_HIDE_SOFT_INPUT_IMPLICIT_ONLY);
}

// Runs on the app's thread. Without an out the commands still change the state and the window, but
// no event tells of them.
void AndroidActivity::TakeCommands(std::vector<InputEvent>* out) {
    char wake[64];
    // The pipe is emptied before the queue is taken. A message posted in between leaves its byte
    // behind, which costs one needless wake; the other way round its byte could be swallowed while
    // the message stayed queued.
    while (read(m_glue->pipe[0], wake, sizeof wake) > 0) {
    }
    std::deque<Posted> batch;
    {
        std::lock_guard lock(m_glue->mutex);
        // Swapping keeps the lock short, and the loop below could not hold it anyway: Done() locks
        // the same mutex.
        batch.swap(m_glue->posted);
    }
    for (const Posted& p : batch) {
        switch (p.kind) {
            case Message::InputQueueCreated:
                if (m_queue) AInputQueue_detachLooper(m_queue);
                m_queue = static_cast<AInputQueue*>(p.payload);
                AInputQueue_attachLooper(m_queue, m_looper, kLooperInput, nullptr, nullptr);
                break;
            case Message::InputQueueDestroyed:
                if (m_queue) AInputQueue_detachLooper(m_queue);
                m_queue = nullptr;
                break;
            case Message::ConfigurationChanged:
                AConfiguration_fromAssetManager(m_configuration, m_activity->assetManager);
                if (m_display) m_display->SetSystemDpi(ScreenDpi());
                break;
            case Message::LowMemory:
                Log::Info("Android reports that memory is low");
                break;
            case Message::Command: {
                if (p.command == ActivityCommand::WindowCreated) {
                    m_window = static_cast<ANativeWindow*>(p.payload);
                    if (m_display) m_display->AttachWindow(m_window);
                } else if (p.command == ActivityCommand::WindowDestroyed) {
                    // The surface goes first, and only then does Done() below let
                    // OnWindowDestroyed() return and the window with it.
                    if (m_display) m_display->DetachWindow();
                    m_window = nullptr;
                }
                const AndroidActivityState::Change change = m_state.Apply(p.command);
                if (out && change != AndroidActivityState::Change::None) out->push_back(EventOf(change));
                // With frames running, the pause is done when the frame that takes it is over.
                if (p.command == ActivityCommand::Pause && m_display && out) {
                    // Skips the Done() below; the next Poll() makes up for it. Without a display
                    // or an out there is no frame to wait for, and the pause counts as done right
                    // away.
                    m_pauseToAcknowledge = p.sequence;
                    continue;
                }
                break;
            }
        }
        m_glue->Done(p.sequence);
    }
}

void AndroidActivity::TakeInput(std::vector<InputEvent>& out) {
    AInputEvent* event = nullptr;
    while (m_queue && AInputQueue_getEvent(m_queue, &event) >= 0) {
        // The soft keyboard may take the event first.
        if (AInputQueue_preDispatchEvent(m_queue, event)) continue;
        const bool handled = m_translator.Translate(event, Screen::Height(), out);
        // Each event not taken by the pre-dispatch has to be finished, or Android would hold the
        // app to be unresponsive. Passing 0 leaves an event the translator did not use to the
        // system's default handling.
        AInputQueue_finishEvent(m_queue, event, handled ? 1 : 0);
    }
}

// Only the first poll may sleep; the ones after it use a timeout of 0 to clear whatever else is
// ready. Wait(-1) thus sleeps until something comes, handles all that is ready and returns true if
// a command or input was among it.
bool AndroidActivity::Wait(int timeoutMs, std::vector<InputEvent>* out) {
    bool any = false;
    for (int timeout = timeoutMs;; timeout = 0) {
        const int ident = ALooper_pollOnce(timeout, nullptr, nullptr, nullptr);
        if (ident == kLooperCommands) {
            TakeCommands(out);
        } else if (ident == kLooperInput) {
            // Input is taken and finished even when the caller wants no events; left in the queue,
            // it would keep the looper awake and go unanswered.
            std::vector<InputEvent> dropped;
            TakeInput(out ? *out : dropped);
        } else if (ident == ALOOPER_POLL_TIMEOUT || ident == ALOOPER_POLL_ERROR) {
            return any;
        }
        any = any || ident >= 0;
    }
}

// Returns null when the activity is destroyed before a window can be drawn to. Events that come
// during this wait are dropped, as no out is passed.
ANativeWindow* AndroidActivity::WaitForWindow() {
    while (!m_state.CanDraw() && !m_state.Destroyed()) Wait(-1, nullptr);
    return m_state.CanDraw() ? m_window : nullptr;
}

void AndroidActivity::WaitForNews(double seconds) {
    // A negative timeout would sleep without end, and a huge one would not fit the int. So -1 s
    // becomes 0 ms, 0.25 s becomes 250 ms, and a day is cut to one hour.
    const double ms = std::clamp(seconds * 1000.0, 0.0, 3600.0 * 1000.0);
    // The result is ignored on purpose: nothing is read here, so the pipe or the input queue stays
    // ready and the next Poll() handles it.
    ALooper_pollOnce(static_cast<int>(ms), nullptr, nullptr, nullptr);
}

void AndroidActivity::Poll(std::vector<InputEvent>& out) {
    // The frame that took the pause is over, the preferences stored: its callback may return.
    if (m_pauseToAcknowledge) {
        // This has to come before the waits below: in the background the thread may sleep there
        // for long, and OnPause() would run into its limit.
        m_glue->Done(m_pauseToAcknowledge);
        m_pauseToAcknowledge = 0;
    }
    // The caller's list may already hold events, so only growth beyond this size counts as news.
    const size_t before = out.size();
    Wait(0, &out);
    // In the background nothing is drawn: the thread sleeps, and a frame runs only for news.
    while (!m_state.CanDraw() && !m_state.Destroyed() && out.size() == before) Wait(-1, &out);
}

void AndroidActivity::Start(ANativeActivity* activity) {
    auto* app = new AndroidActivity(activity);
    // The activity's instance pointer owns the app until OnDestroy() deletes it. It is set before
    // the callbacks, which all reach the app through it.
    activity->instance = app;
    ANativeActivityCallbacks& c = *activity->callbacks;
    c.onStart = Glue::OnStart;
    c.onResume = Glue::OnResume;
    c.onPause = Glue::OnPause;
    c.onStop = Glue::OnStop;
    c.onDestroy = Glue::OnDestroy;
    c.onSaveInstanceState = Glue::OnSaveInstanceState;
    c.onWindowFocusChanged = Glue::OnFocus;
    c.onNativeWindowCreated = Glue::OnWindowCreated;
    c.onNativeWindowDestroyed = Glue::OnWindowDestroyed;
    c.onInputQueueCreated = Glue::OnInputQueueCreated;
    c.onInputQueueDestroyed = Glue::OnInputQueueDestroyed;
    c.onConfigurationChanged = Glue::OnConfigurationChanged;
    c.onLowMemory = Glue::OnLowMemory;
    app->m_glue->thread = std::thread([app] { app->RunAppThread(); });
}

void AndroidActivity::RunAppThread() {
    // The NDK's jni.h takes a JNIEnv** here, the JDK's a void**: either gets the one it takes.
    struct EnvOut {
        JNIEnv* env = nullptr;
        operator JNIEnv**() { return &env; }
        operator void**() { return reinterpret_cast<void**>(&env); }
    } out;
    m_activity->vm->AttachCurrentThread(out, nullptr);
    JNIEnv* env = out.env;
    // A looper belongs to the thread that prepares it, so this cannot move to the constructor. The
    // pipe and the input queue are added with identifiers instead of callbacks, which the looper
    // has to be told to allow.
    m_looper = ALooper_prepare(ALOOPER_PREPARE_ALLOW_NON_CALLBACKS);
    ALooper_addFd(m_looper, m_glue->pipe[0], kLooperCommands, ALOOPER_EVENT_INPUT, nullptr, nullptr);
    m_configuration = AConfiguration_new();
    AConfiguration_fromAssetManager(m_configuration, m_activity->assetManager);
    AndroidJni::Set(env, m_activity->clazz);
    // The data folder, the assets and the JNI environment are set before AppMain, so that its
    // start-up code can already use them.
    if (m_activity->internalDataPath) DataFolder::SetPath(m_activity->internalDataPath);
    Assets::SetSource(std::make_unique<AndroidAssetSource>(m_activity->assetManager));

    g_current = this;
    char name[] = "tessarel";
    char* argv[] = {name, nullptr};
    const int status = AppMain(1, argv);
    g_current = nullptr;
    Log::Info("The app's thread ends with status " + std::to_string(status));

    AndroidJni::Set(nullptr, nullptr);
    // If AppMain returned by itself, the queue may still be attached. It is let go before
    // threadEnded is set, since from then on OnInputQueueDestroyed() returns without waiting.
    if (m_queue) AInputQueue_detachLooper(m_queue);
    m_queue = nullptr;
    ALooper_removeFd(m_looper, m_glue->pipe[0]);
    AConfiguration_delete(m_configuration);
    m_configuration = nullptr;
    bool destroyed = false;
    {
        std::lock_guard lock(m_glue->mutex);
        destroyed = m_glue->destroyRequested;
        // Releases a callback still waiting for a command that will no longer be done. The destroy
        // flag is read under the same lock.
        m_glue->threadEnded = true;
        m_glue->changed.notify_all();
    }
    // The user quit (the menu's exit): the activity goes too. Android calls it from any thread.
    if (!destroyed) ANativeActivity_finish(m_activity);
    // A thread attached to the virtual machine must detach before it exits; it comes last, after
    // the JNI environment has been given up.
    m_activity->vm->DetachCurrentThread();
}

}  // namespace platform

// Android's entry into the app's library (android.app.lib_name in the manifest).
JNIEXPORT void ANativeActivity_onCreate(ANativeActivity* activity, void* savedState, size_t savedStateSize) {
    (void)savedState;
    (void)savedStateSize;
    // Runs on Android's main thread and returns as soon as the app's thread is started. The saved
    // state is ignored because OnSaveInstanceState() never stores one.
    platform::AndroidActivity::Start(activity);
}
