#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RectTransform;

// Keeps an interface element placed in the world turned towards the main camera.
class LookAtCamera : public Cloneable<LookAtCamera> {
private:
    void Awake() override;
    void Update() override;

    Ref<RectTransform> t;
};
