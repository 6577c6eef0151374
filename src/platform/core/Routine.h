#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

using RoutineId = std::uint64_t;

// A resumable routine: a C++20 coroutine that waits in game time.
//   Routine Component::Sequence() { co_await WaitForSeconds{0.5f}; ... }
class Routine {
public:
    struct promise_type {
        float waitSeconds = 0.0f;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Runs to the next wait; false once the routine has finished.
    bool Resume();
    float PendingWait() const { return handle_.promise().waitSeconds; }

private:
    Handle handle_;
};

// Suspends the routine for `seconds` of scaled game time; 0 resumes it in the next frame.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame.
struct NextFrame : WaitForSeconds {};
