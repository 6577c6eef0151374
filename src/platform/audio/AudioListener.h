#pragma once

#include "platform/core/Component.h"

// The ears of the scene: 3D sources are heard from this object's position and facing.
// Put one on the main camera; with none, the listener stays at the world origin facing +z.
class AudioListener final : public Cloneable<AudioListener> {
public:
    void Awake() override;
};
