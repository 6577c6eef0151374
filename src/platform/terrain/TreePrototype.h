#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// A tree model the terrain may show many times.
struct TreePrototype {
    Ref<SceneObject> prefab;
    float bendFactor = 1.0f;
};
