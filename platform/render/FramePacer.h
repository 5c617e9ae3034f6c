#pragma once
// Keeps frames at least one period apart where nothing else does (a window without vsync, as under
// Xvfb): after each frame it says how long to wait for the frame's slot to end. A frame that ran late
// starts a new schedule rather than being made up for by short frames.
namespace platform {

class FramePacer {
public:
    explicit FramePacer(double framesPerSecond = 60.0) : m_period(1.0 / framesPerSecond) {}

    // Seconds to wait after a frame finished at `now` (seconds on a monotonic clock).
    double WaitAfterFrame(double now);
    // Waits that long on the monotonic clock.
    void Pace();

private:
    double m_period;
    double m_slotEnd = 0;  // when the current frame's slot ends
};

}  // namespace platform
