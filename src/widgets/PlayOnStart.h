#pragma once

#include <string>

#include "platform/core/Component.h"

// Starts a sound of the registry when its scene begins (the battle's music).
class PlayOnStart : public Cloneable<PlayOnStart> {
public:
    std::string soundName;

    void Start() override;
};
