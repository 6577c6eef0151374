#pragma once

#include "platform/core/Component.h"

// Marks an object as an explosion for the renderer, which draws it as a fireball, smoke and
// sparks that fade over the effect's lifetime from when it first sees the object.
class ExplosionLook : public Cloneable<ExplosionLook> {
public:
    // World radius of the fireball at full size (the object's scale multiplies it).
    float radius = 3.0f;
};
