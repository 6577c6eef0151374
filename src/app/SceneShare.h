#pragma once

// The share of the drawable's width and height the platform asks the 3D scene to be drawn at, on
// top of the player's render scale. A browser page keeps its canvas at the screen's full pixel
// ratio, so the interface stays sharp, and lowers this while the device cannot fill every pixel
// at the target frame rate; a desktop window always answers 1.
class SceneShare {
public:
    static float Current();
};
