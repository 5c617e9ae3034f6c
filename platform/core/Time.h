#pragma once
// One clock for the whole program. It reads the monotonic clock, or, in fixed-step mode (headless runs
// and tests), a virtual time that advances by a fixed step each frame so runs repeat to the frame.
#include <cstdint>

namespace platform {

class Clock {
public:
    // Seconds since an arbitrary start.
    static double Now();
    // Switches to fixed steps of `step` seconds (0 returns to the real clock).
    static void SetFixedStep(double step);
    static double FixedStep();
    static bool IsFixed();
    // Advances the virtual time by one step; the frame loop calls it at the start of each frame.
    static void AdvanceFixed();
};

// Frame time as the frame loop sees it.
class Time {
public:
    double DeltaTime() const { return m_deltaTime; }
    double TimeSinceStart() const { return m_time; }
    uint64_t FrameCount() const { return m_frame; }
    // Clock::Now() as the frame began.
    double FrameStartClock() const { return m_last; }

    // Called by the frame loop at the start of each frame.
    void BeginFrame();
    // The loop slept before the next frame: that frame's DeltaTime is at most one frame at 60 a
    // second (on the real clock; fixed steps stay fixed).
    void LeaveOutRest() { m_restLeftOut = true; }

private:
    double m_start = -1;
    double m_last = 0;
    double m_time = 0;
    double m_deltaTime = 0;
    uint64_t m_frame = 0;
    bool m_restLeftOut = false;
};

class Stopwatch {
public:
    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return m_running; }
    double ElapsedSeconds() const;
    int64_t ElapsedMilliseconds() const { return static_cast<int64_t>(ElapsedSeconds() * 1000.0); }

private:
    bool m_running = false;
    double m_startedAt = 0;
    double m_accumulated = 0;
};

}  // namespace platform
