#pragma once

#include "platform/input/Touch.h"

// The current world's touches, for game code. Empty when the world has no input system.
class Input {
public:
    static int touchCount();
    // `index` from 0 to touchCount() - 1, in the order the fingers went down.
    static Touch GetTouch(int index);
};
