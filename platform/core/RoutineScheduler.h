#pragma once
// Keeps the started routines of one scene and resumes them at their points of the frame.
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

class RoutineScheduler {
public:
    ~RoutineScheduler();

    // The frame loop tells the scheduler which frame runs and the clock at its start, so waits begun
    // in it are dated by the frame, as its time is, not by the moment within it.
    void BeginFrame(uint64_t frame, double frameStart) {
        m_frame = frame;
        m_now = frameStart;
    }

    // Through Component::StartRoutine, which marks the owner as one with routines to stop.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAll(Component* owner);

    // Step 3 of the frame: routines waiting for the next frame or whose seconds ran out by the frame's
    // start.
    void ResumeTimed(uint64_t frame);
    // Step 5: routines waiting for the end of the frame.
    void ResumeEndOfFrame(uint64_t frame);

    void BeginWait(RoutineState& state, WaitKind kind, double seconds);
    // Clock::Now() time at which the next routine is due: -infinity when one waits for the next frame
    // or the end of one, +infinity when none waits.
    double NextDue() const;
    size_t Count() const { return m_states.size(); }

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void Collect();

    std::vector<std::shared_ptr<RoutineState>> m_states;
    uint64_t m_frame = 0;
    double m_now = 0;
    bool m_inEndOfFrame = false;
};

}  // namespace platform
