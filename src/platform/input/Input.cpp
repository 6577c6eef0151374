/*
 * Reads touches from the current world's InputSystem, looked up afresh on each call.
 */
#include "platform/input/Input.h"

#include <stdexcept>

#include "platform/input/InputSystem.h"

int Input::touchCount() {
    InputSystem* input = InputSystem::Current();
    return input ? static_cast<int>(input->touches().size()) : 0;
}

// Returns a copy; without an input system, every index throws, 0 included.
Touch Input::GetTouch(int index) {
    InputSystem* input = InputSystem::Current();
    if (!input || index < 0 || index >= static_cast<int>(input->touches().size())) {
        throw std::out_of_range("touch index out of range");
    }
    return input->touches()[static_cast<std::size_t>(index)];
}
