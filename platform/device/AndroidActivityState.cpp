#include "platform/device/AndroidActivityState.h"

namespace platform {

AndroidActivityState::Change AndroidActivityState::Apply(ActivityCommand command) {
    if (m_destroyed) return Change::None;
    switch (command) {
        case ActivityCommand::Resume: m_resumed = true; break;
        // Stop always follows a pause; taken alone it means the same.
        case ActivityCommand::Pause:
        case ActivityCommand::Stop: m_resumed = false; break;
        case ActivityCommand::WindowCreated: m_window = true; break;
        case ActivityCommand::WindowDestroyed: m_window = false; break;
        case ActivityCommand::FocusGained: m_focused = true; break;
        case ActivityCommand::FocusLost: m_focused = false; break;
        case ActivityCommand::Start: break;
        case ActivityCommand::Destroy:
            m_destroyed = true;
            return Change::Quit;
    }
    // A pause is told once, when drawing stops, whichever of the two reasons comes first, and a
    // resume once both are back.
    if (m_running == CanDraw()) return Change::None;
    m_running = CanDraw();
    return m_running ? Change::Resume : Change::Pause;
}

}  // namespace platform
