#include "platform/render/FramePacer.h"

#include <chrono>
#include <thread>

namespace platform {

double FramePacer::WaitAfterFrame(double now) {
    const double wait = now < m_slotEnd ? m_slotEnd - now : 0.0;
    const double shown = now + wait;
    // Late by less than a period: keep the schedule, so the average stays on the rate.
    m_slotEnd = shown - m_slotEnd > m_period ? shown + m_period : m_slotEnd + m_period;
    return wait;
}

void FramePacer::Pace() {
    using Seconds = std::chrono::duration<double>;
    const double now = Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double wait = WaitAfterFrame(now);
    if (wait > 0) std::this_thread::sleep_for(Seconds(wait));
}

}  // namespace platform
