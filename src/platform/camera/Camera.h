#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/camera/Ray.h"
#include "platform/core/Component.h"

// A perspective view from its object, looking along the object's forward (+z) axis with its
// up (+y) axis up and its right (+x) axis to the right of the picture.
class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Among several main cameras the highest depth wins.
    float depth = 0.0f;
    // A camera is a main camera when marked here or when its object is tagged "MainCamera".
    bool isMain = false;
    // Width over height; 0 follows the screen.
    float aspectOverride = 0.0f;

    // The enabled main camera on an active object with the highest depth (the first made
    // among equals), or null.
    static Camera* main();

    bool IsMainCandidate() const;
    float aspect() const;
    // World to eye space in the GL convention: the eye looks down its -z axis.
    glm::mat4 ViewMatrix() const;
    // Eye space to clip space, GL depth range [-1, 1].
    glm::mat4 ProjectionMatrix() const;

    // x and y from 0 to 1 across the view (origin bottom-left); z the distance in front of
    // the camera along its forward axis (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& point) const;
    // As WorldToViewportPoint, with x and y in screen pixels.
    glm::vec3 WorldToScreenPoint(const glm::vec3& point) const;
    // The same mappings from the view as it is now, taken once for many points (the camera's
    // matrices are not worked out again for each).
    struct View {
        glm::mat4 worldToClip{1.0f};
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        glm::vec2 screen{1.0f};
        glm::vec3 WorldToViewportPoint(const glm::vec3& point) const;
        glm::vec3 WorldToScreenPoint(const glm::vec3& point) const;
    };
    View CurrentView() const;
    // From the near plane through a viewport point (0..1) or a screen pixel.
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& pixel) const;

    Camera() = default;
    Camera(const Camera& other) = default;
    ~Camera() override;

    void Awake() override;

private:
    // Every awake camera, in the order they woke, so the main camera is found without a scan
    // of the world (labels ask for it every frame).
    static std::vector<Camera*>& AwakeCameras();
};
