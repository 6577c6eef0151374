/*
 * Owns a coroutine frame through its handle: moves transfer it, and destruction frees it.
 */
#include "platform/core/Routine.h"

#include <exception>

void Routine::promise_type::unhandled_exception() {
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

bool Routine::Resume() {
    if (!handle_ || handle_.done())
        return false;
    // Cleared first, so a suspension that sets no wait does not inherit the last one.
    handle_.promise().waitSeconds = 0.0f;
    handle_.resume();
    return !handle_.done();
}
