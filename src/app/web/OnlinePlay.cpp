#include "app/OnlinePlay.h"

std::unique_ptr<OnlinePlay> OnlinePlay::Create(World&, const std::string& server, const BattleScene::Options&,
                                               std::string* error) {
    if (error)
        *error = "the page cannot reach a room server " + server + " yet";
    return nullptr;
}
