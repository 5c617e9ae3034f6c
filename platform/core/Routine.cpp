#include "platform/core/Routine.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
// Waits are usually written as 32-bit floats (0.2f is a little over 0.2); without this slack such a
// wait would end one fixed frame late. On the real clock frames start a little late by the
// scheduler's wake-up, which must not cost a whole frame either.
constexpr double kWaitTolerance = 1e-6;
constexpr double kRealClockWaitTolerance = 1e-3;
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine Error :") + e.what());
    } catch (...) {
        Log::Error("Routine Error :unknown exception");
    }
    if (state) state->stopRequested = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineState* state = h.promise().state;
    state->resumeAt = h;
    state->scheduler->BeginWait(*state, kind, seconds);
}

bool RoutineHandle::IsRunning() const {
    auto s = m_state.lock();
    return s && !s->finished && !s->stopRequested;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : m_states)
        if (s->top) s->top.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->owner = owner;
    state->top = routine.Release();
    if (!state->top) return {};
    state->top.promise().state = state.get();
    state->resumeAt = state->top;
    m_states.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::BeginWait(RoutineState& state, WaitKind kind, double seconds) {
    state.wait = kind;
    state.waitFrame = m_frame;
    // Before the first frame there is no frame to date it by.
    state.until = (m_frame > 0 ? m_now : Clock::Now()) + seconds;
    // A wait for the end of the frame begun while the end-of-frame routines run means the next frame.
    if (kind == WaitKind::EndOfFrame && m_inEndOfFrame) state.waitFrame = m_frame + 1;
}

double RoutineScheduler::NextDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& s : m_states) {
        if (s->finished || s->stopRequested) continue;
        if (s->wait == WaitKind::NextFrame || s->wait == WaitKind::EndOfFrame)
            return -std::numeric_limits<double>::infinity();
        if (s->wait == WaitKind::Seconds) due = std::min(due, s->until);
    }
    return due;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || state->stopRequested) return;
    state->wait = WaitKind::None;
    state->running = true;
    state->resumeAt.resume();
    state->running = false;
    if (state->finished || state->stopRequested) Finish(*state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.finished = true;
    if (state.top) {
        state.top.destroy();
        state.top = {};
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    state->stopRequested = true;
    // A routine that stops itself is destroyed once it has suspended, never from inside its own frame.
    if (!state->running) Finish(*state);
}

void RoutineScheduler::StopAll(Component* owner) {
    for (auto& s : m_states)
        if (s->owner == owner) Stop(s);
}

void RoutineScheduler::Collect() {
    m_states.erase(std::remove_if(m_states.begin(), m_states.end(),
                                  [](const std::shared_ptr<RoutineState>& s) { return s->finished; }),
                   m_states.end());
}

void RoutineScheduler::ResumeTimed(uint64_t frame) {
    m_frame = frame;
    const double now = m_now + (Clock::IsFixed() ? kWaitTolerance : kRealClockWaitTolerance);
    // Routines started while these run are appended; they already ran to their first wait.
    const size_t count = m_states.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = m_states[i];
        if (s->finished) continue;
        const bool due = (s->wait == WaitKind::NextFrame && s->waitFrame < frame) ||
                         (s->wait == WaitKind::Seconds && s->waitFrame < frame && now >= s->until);
        if (due) Resume(s);
    }
    Collect();
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frame) {
    m_frame = frame;
    m_inEndOfFrame = true;
    const size_t count = m_states.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = m_states[i];
        if (!s->finished && s->wait == WaitKind::EndOfFrame && s->waitFrame <= frame) Resume(s);
    }
    m_inEndOfFrame = false;
    Collect();
}

}  // namespace platform
