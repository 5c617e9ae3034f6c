#include "platform/device/AndroidInputBackend.h"

#include "platform/device/AndroidActivity.h"

namespace platform {

AndroidInputBackend::AndroidInputBackend(AndroidActivity& activity, AndroidDisplay& display) : m_activity(activity) {
    m_activity.SetDisplay(&display);
}

AndroidInputBackend::~AndroidInputBackend() { m_activity.SetDisplay(nullptr); }

void AndroidInputBackend::Poll(std::vector<InputEvent>& out) { m_activity.Poll(out); }

bool AndroidInputBackend::WaitForEvent(double seconds) {
    m_activity.WaitForNews(seconds);
    return true;
}

void AndroidInputBackend::SetTextInput(bool active, const Vector2&, const Vector2&) { m_activity.ShowKeyboard(active); }

}  // namespace platform
