/*
 * Polls the current player each frame and shows the panel while that player's health is at zero or
 * below. The first wrecked frame stamps the time and writes the killer once; later frames only
 * refresh the countdown. A live or absent player hides the panel and resets the stamp, so the next
 * wreck starts its own count.
 */
#include "battle/DeathNotice.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "battle/PlayerManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "vehicles/Player.h"

void DeathNotice::Update() {
    const Player* p = PlayerManager::instance ? PlayerManager::instance->CurrentPlayer() : nullptr;
    // Health reaches 0 only at death, and the wreck goes when the choice comes back.
    const bool wrecked = p && p->GetHealth() <= 0.0f;
    if (!wrecked) {
        wreckedSince_ = -1.0f;
        if (panel->activeSelf())
            panel->SetActive(false);
        return;
    }
    if (wreckedSince_ < 0.0f) {
        wreckedSince_ = Time::time();
        ShowKiller(p->GetKiller(), p->GetKillerTeam(), p->GetKillerSeat() == p->seat);
        panel->SetActive(true);
    }
    const float left = Car::kRebirthDelay - (Time::time() - wreckedSince_);
    // Rounded up, so 2.3 seconds left reads 3; the floor of 1 keeps a late frame from showing 0.
    const int seconds = std::max(1, static_cast<int>(std::ceil(left)));
    countdown->text = std::to_string(seconds) + " 秒后重新选择载具";
}

void DeathNotice::ShowKiller(const std::string& name, int team, bool ownShell) {
    if (name.empty()) {
        killer->text = "坠出战场";
        killer->color = {1, 1, 1, 1};
        return;
    }
    // "击毁者：Player" read as if another player had done it.
    killer->text = ownShell ? "你击毁了自己" : "击毁者：" + name;
    killer->color = team == 0 ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1);
}
