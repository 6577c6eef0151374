#include "app/SceneShare.h"

#include <emscripten.h>

#include <algorithm>

float SceneShare::Current() {
    // The page's fill-rate watch answers; a page without one draws the scene at every pixel.
    const double share = EM_ASM_DOUBLE({ return Module.sceneShare ? Module.sceneShare() : 1; });
    return static_cast<float>(std::clamp(share, 0.0, 1.0));
}
