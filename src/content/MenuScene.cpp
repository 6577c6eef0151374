#include "content/MenuScene.h"

#include "battle/DataManager.h"
#include "platform/core/World.h"

namespace MenuScene {

void Build(World& world) {
    world.CreateObject("DataManager")->AddComponent<DataManager>();
}

}  // namespace MenuScene
