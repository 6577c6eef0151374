#pragma once

#include <string>

#include "platform/core/Component.h"

// The record of who caused an explosion; vehicles that touch a tagged one take damage.
class Explosion : public Cloneable<Explosion> {
public:
    // The cannon shell's shooter; empty for other shells.
    std::string source;
    // The cannon shell's `team` (the shooter's layer number); 0 for other shells.
    int team = 0;
};
