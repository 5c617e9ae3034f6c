#pragma once
// Stepped routines: C++20 coroutines that wait one frame, until the end of the frame, or some seconds,
// and resume from the frame loop.
//
//   Routine Blink() { Show(); co_await Seconds(2); Hide(); }
//   StartRoutine(Blink());
//
// A routine may also `co_await` another Routine; it resumes when that one has finished.
#include <coroutine>
#include <cstdint>
#include <memory>

namespace platform {

class Component;
class RoutineScheduler;
struct RoutineState;

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds };

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;             // the top-level routine this frame belongs to
        std::coroutine_handle<> continuation;      // who awaits this one, when nested
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        m_handle.promise().state = parent.promise().state;
        m_handle.promise().continuation = parent;
        return m_handle;
    }
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

// Awaitables.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
inline WaitAwaiter Seconds(double seconds) { return {WaitKind::Seconds, seconds}; }

// Refers to a started routine; reads as finished once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}
    bool IsRunning() const;
    std::shared_ptr<RoutineState> Lock() const { return m_state.lock(); }
    void Reset() { m_state.reset(); }

private:
    std::weak_ptr<RoutineState> m_state;
};

struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> resumeAt;  // innermost suspended frame
    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t waitFrame = 0;  // frame in which the wait began
    bool finished = false;
    bool stopRequested = false;
    bool running = false;
};

}  // namespace platform
