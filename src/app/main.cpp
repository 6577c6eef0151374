// Runs the menu scene headless for a few frames; the window arrives with the renderer.
#include <cstdio>

#include "content/GameScenes.h"
#include "platform/core/World.h"

int main() {
    World world;
    GameScenes::RegisterAll(world);
    world.LoadSceneNow(GameScenes::Menu);
    for (int frame = 0; frame < 10; ++frame) world.Step(1.0f / 120.0f);
    std::printf("tank-battle: ran the menu scene headless for %ld frames (no window yet)\n",
                world.clock().frameCount);
    return 0;
}
