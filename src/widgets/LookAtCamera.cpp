/*
 * Each frame this turns the element found at Awake to face the main camera, with world up as its
 * up direction.
 */
#include "widgets/LookAtCamera.h"

#include <glm/glm.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

void LookAtCamera::Awake() {
    t = GetComponent<RectTransform>();
}

void LookAtCamera::Update() {
    const Camera* camera = Camera::main();
    if (!camera || !t)
        return;
    t->transform().LookAt(camera->transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
}
