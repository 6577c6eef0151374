#pragma once

#include <memory>
#include <string>

#include "content/BattleScene.h"

class World;

// Online play against a configured room server: the multiplayer button searches the room, and
// the battle it finds is the room's. The transport differs by platform.
class OnlinePlay {
public:
    virtual ~OnlinePlay() = default;
    // For `server` (ws://HOST:PORT); null with the reason in `error` when it cannot be used. The
    // world's battle scene is registered anew, built with `battle`.
    static std::unique_ptr<OnlinePlay> Create(World& world, const std::string& server,
                                              const BattleScene::Options& battle, std::string* error);
    // Runs whatever the network has ready; once a frame, never waits.
    virtual void Pump() = 0;
};
