#pragma once

class World;

// A facility plugged into the frame loop (input, physics, audio, rendering).
// The world calls the hooks of its systems in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame step 1: gather input.
    virtual void BeginFrame(World&) {}
    // Frame step 2, once per fixed step after the components' fixed steps.
    virtual void FixedStep(World&, float) {}
    // Frame step 5.
    virtual void Render(World&) {}
    // Right after a scene was built.
    virtual void SceneLoaded(World&, int) {}
};
