#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Player;
class RectTransform;

// The cannon's shot as dots over the view: the path a shell of the current power and elevation
// would fly, stopping where it would land. Hidden for the tank and the man and while no cannon
// of the player's lives.
class TrajectoryPreview : public Cloneable<TrajectoryPreview> {
public:
    // The dots, children of a rectangle that covers the screen canvas.
    std::vector<Ref<RectTransform>> dots;

    struct Path {
        std::vector<glm::vec3> points;
        bool lands = false;
        glm::vec3 landing{0.0f};
    };
    // A shell's flight from `origin` at `velocity`, stepped as the physics steps it, until it meets
    // a collider of `layerMask` or `maxSeconds` pass.
    static Path Predict(const glm::vec3& origin, const glm::vec3& velocity, const glm::vec3& gravity,
                        unsigned layerMask, float maxSeconds = 8.0f);

    void Update() override;

private:
    void Hide();
};
