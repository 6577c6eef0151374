/*
 * Turns a camera's transform and lens settings into matrices, and uses them to map world points to
 * the screen and screen points back to rays. Awake enters a camera in a shared list and the
 * destructor takes it out, which is where main() looks for candidates. The point mappings take a
 * fresh View on each call and leave the arithmetic to it, while the ray methods invert the same
 * matrix product.
 */
#include "platform/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"

std::vector<Camera*>& Camera::AwakeCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Camera::~Camera() {
    // A camera destroyed before it woke is not in the list, and the erase then does nothing.
    std::erase(AwakeCameras(), this);
}

void Camera::Awake() {
    AwakeCameras().push_back(this);
}

Camera* Camera::main() {
    if (!World::HasCurrent())
        return nullptr;
    const World& world = World::Current();
    Camera* best = nullptr;
    for (Camera* c : AwakeCameras()) {
        if (&c->world() != &world || !c->enabled || !c->gameObject().activeInHierarchy() ||
            !c->IsMainCandidate())
            continue;
        // The strict comparison keeps the earliest among equals: depths 0, 5, 5 in waking order
        // give the second camera.
        if (!best || c->depth > best->depth)
            best = c;
    }
    return best;
}

bool Camera::IsMainCandidate() const {
    return isMain || gameObject().CompareTag("MainCamera");
}

float Camera::aspect() const {
    if (aspectOverride > 0.0f)
        return aspectOverride;
    // Cast before dividing: 1920 by 1080 gives about 1.78, where whole numbers would give 1.
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The conjugate undoes a unit quaternion's rotation. The translation stands on the right
    // because the eye must move to the origin before the turn.
    const glm::mat4 worldToCamera =
        glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
    // Our forward is +z; GL's eye looks down -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

glm::mat4 Camera::ProjectionMatrix() const {
    // The mirror in ViewMatrix turns our left-handed camera frame into GL's right-handed eye.
    return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Camera::View Camera::CurrentView() const {
    return {ProjectionMatrix() * ViewMatrix(),
            transform().position(),
            transform().forward(),
            {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
}

glm::vec3 Camera::View::WorldToViewportPoint(const glm::vec3& point) const {
    const glm::vec4 clip = worldToClip * glm::vec4(point, 1.0f);
    const float distance = glm::dot(point - position, forward);
    // With a perspective matrix, w is zero for a point in the camera's own plane. The division has
    // no answer there, so the centre of the view is returned.
    if (clip.w == 0.0f)
        return {0.5f, 0.5f, distance};
    // Behind the camera w is negative and the division mirrors x and y, so callers must check the
    // sign of the returned z.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

glm::vec3 Camera::View::WorldToScreenPoint(const glm::vec3& point) const {
    const glm::vec3 v = WorldToViewportPoint(point);
    return {v.x * screen.x, v.y * screen.y, v.z};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& point) const {
    return CurrentView().WorldToViewportPoint(point);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& point) const {
    return CurrentView().WorldToScreenPoint(point);
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Viewport 0..1 becomes -1..1, so 0.25 gives -0.5. The depths -1 and 1 below are GL's near and
    // far planes.
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // Each unprojected point has its own w, which must be divided out before the two can be
    // subtracted.
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    return ViewportPointToRay(
        {pixel.x / static_cast<float>(Screen::width()), pixel.y / static_cast<float>(Screen::height())});
}
