/*
 * Ties each scene index to the function that builds that scene.
 */
#include "content/GameScenes.h"

#include "content/BattleScene.h"
#include "content/MenuScene.h"
#include "content/ResultScene.h"
#include "platform/core/World.h"

namespace GameScenes {

void RegisterAll(World& world, const BattleScene::Options& battle) {
    world.RegisterScene(Menu, MenuScene::Build);
    // Holds a copy, as the caller's options may be gone by build time.
    world.RegisterScene(Battle, [battle](World& w) { BattleScene::Build(w, battle); });
    world.RegisterScene(Result, ResultScene::Build);
}

}  // namespace GameScenes
