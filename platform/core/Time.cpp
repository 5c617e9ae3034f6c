/*
 * Times frames and stopwatches by one Clock that reads the monotonic clock or, while a fixed step
 * is set, a virtual time moved on by AdvanceFixed().
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
double g_fixedStep = 0;
double g_virtualTime = 0;

double RealNow() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}
}  // namespace

double Clock::Now() { return g_fixedStep > 0 ? g_virtualTime : RealNow(); }

void Clock::SetFixedStep(double step) {
    // The virtual time takes over from the real one, so Now() does not jump back on entry; a new
    // step set while already fixed leaves it as it is.
    if (step > 0 && g_fixedStep <= 0) g_virtualTime = RealNow();
    g_fixedStep = step;
}

double Clock::FixedStep() { return g_fixedStep; }
bool Clock::IsFixed() { return g_fixedStep > 0; }

void Clock::AdvanceFixed() {
    if (g_fixedStep > 0) g_virtualTime += g_fixedStep;
}

void Time::BeginFrame() {
    const double now = Clock::Now();
    if (m_start < 0) {
        m_start = now;
        m_last = now;
        m_deltaTime = Clock::IsFixed() ? Clock::FixedStep() : 1.0 / 60.0;
    } else {
        m_deltaTime = now - m_last;
        // After a rest of 2 s the delta is cut to 1/60 s, while m_time still counts the whole
        // rest.
        if (m_restLeftOut && !Clock::IsFixed()) m_deltaTime = std::min(m_deltaTime, 1.0 / 60.0);
        m_last = now;
    }
    m_restLeftOut = false;
    m_time = now - m_start;
    ++m_frame;
}

void Stopwatch::Start() {
    if (m_running) return;
    m_running = true;
    m_startedAt = Clock::Now();
}

void Stopwatch::Stop() {
    if (!m_running) return;
    m_accumulated += Clock::Now() - m_startedAt;
    m_running = false;
}

void Stopwatch::Reset() {
    m_running = false;
    m_accumulated = 0;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

double Stopwatch::ElapsedSeconds() const {
    return m_accumulated + (m_running ? Clock::Now() - m_startedAt : 0.0);
}

}  // namespace platform
