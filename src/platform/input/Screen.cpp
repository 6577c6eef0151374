/*
 * Forwards screen queries to the current world's InputSystem, with fallbacks equal to that class's
 * own defaults when there is none.
 */
#include "platform/input/Screen.h"

#include "platform/input/InputSystem.h"

int Screen::width() {
    InputSystem* input = InputSystem::Current();
    return input ? input->screenWidth() : 1920;
}

int Screen::height() {
    InputSystem* input = InputSystem::Current();
    return input ? input->screenHeight() : 1080;
}

Rect Screen::covered() {
    InputSystem* input = InputSystem::Current();
    return input ? input->covered() : Rect{};
}
