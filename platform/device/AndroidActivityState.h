#pragma once
// What the editor makes of the activity's life as Android reports it: the native activity's callbacks
// arrive on the app's thread as commands, and this says whether frames may be drawn and what the
// scene is to be told (pause, resume, quit). No Android header: host tests feed it recorded sequences.
namespace platform {

enum class ActivityCommand { Start, Resume, Pause, Stop, WindowCreated, WindowDestroyed, FocusGained, FocusLost, Destroy };

class AndroidActivityState {
public:
    enum class Change { None, Pause, Resume, Quit };

    // Takes one command; returns what the scene must be told because of it.
    Change Apply(ActivityCommand command);
    // Frames are drawn while the activity is in the foreground (resumed) and has a window: Android
    // takes the window away after a pause, and gives it back before or after the resume.
    bool CanDraw() const { return m_resumed && m_window && !m_destroyed; }
    bool Destroyed() const { return m_destroyed; }
    bool Resumed() const { return m_resumed; }
    bool HasWindow() const { return m_window; }
    bool Focused() const { return m_focused; }

private:
    bool m_resumed = false;
    bool m_window = false;
    bool m_focused = false;
    bool m_destroyed = false;
    bool m_running = false;  // what the scene was told last: running (drawing) or paused
};

}  // namespace platform
