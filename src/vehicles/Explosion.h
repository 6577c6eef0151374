#pragma once

#include <string>

#include "platform/core/Component.h"

// The record of who caused an explosion; vehicles that touch a tagged one take damage.
class Explosion : public Cloneable<Explosion> {
public:
    // The cannon shell's shooter and the shooter's seat; empty and -1 for other shells.
    std::string source;
    int sourceSeat = -1;
    // The cannon shell's `team` (the shooter's layer number); 0 for other shells.
    int team = 0;
};
