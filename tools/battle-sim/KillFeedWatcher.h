#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "battle/KillRow.h"

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

class SceneObject;

// One row of the kill feed as the screen shows it.
struct KillRecord {
    std::string killer;
    std::string victim;
    int type = 0;  // 1 direct hit, 2 explosion
    int killerTeam = 0;
    int victimTeam = 0;
    // Who the two names belong to.
    int killerSeat = -1;
    int victimSeat = -1;
    float time = 0.0f;
};

// Reads new rows off the kill feed late in every frame, before a scene load can take them away:
// names from the row's two labels, teams from their colours, the hit kind from the row's template;
// the seats behind the names from the kill reports, which make the rows in the same order.
class KillFeedWatcher : public EngineSystem {
public:
    std::function<void(const KillRecord&)> onKill;

    KillFeedWatcher();
    ~KillFeedWatcher() override;
    KillFeedWatcher(const KillFeedWatcher&) = delete;
    KillFeedWatcher& operator=(const KillFeedWatcher&) = delete;

    void Render(World& world) override;
    const std::vector<KillRecord>& kills() const { return kills_; }
    int KillsOf(int team) const;
    // Enemies the player destroyed, and the player's own deaths by fire.
    int PlayerKills() const;
    int PlayerDeaths() const;

private:
    std::vector<Ref<SceneObject>> seen_;
    std::vector<KillRecord> kills_;
    std::deque<KillRow> reported_;
    int listener_ = 0;
};
