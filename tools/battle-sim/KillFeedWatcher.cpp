/*
 * Pairs two sources to record kills: a listener queues kill reports as they are raised, and Render
 * scans the feed's children for rows it hasn't recorded yet, taking one queued report per new row.
 * The pairing is by order alone, so reports must be queued and taken first in, first out. The
 * counting methods run over the records gathered so far.
 */
#include "KillFeedWatcher.h"

#include <algorithm>

#include "battle/Game.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace {

int TeamOf(const Text& label) {
    // Green over one half means team 0; exactly 0.5 already falls to team 1.
    return label.color.g > 0.5f ? 0 : 1;
}

}  // namespace

KillFeedWatcher::KillFeedWatcher()
    : listener_(Game::onKillRow.AddListener([this](const KillRow& row) { reported_.push_back(row); })) {}

KillFeedWatcher::~KillFeedWatcher() {
    // The listener captures this, so it must be gone before the object is.
    Game::onKillRow.RemoveListener(listener_);
}

void KillFeedWatcher::Render(World& world) {
    SceneObject* feed = world.Find("count_lines");
    if (!feed)
        return;
    // Refs that have gone null are dropped, so the list doesn't grow with dead rows.
    std::erase_if(seen_, [](const Ref<SceneObject>& r) { return !r; });
    for (std::size_t i = 0; i < feed->ChildCount(); ++i) {
        SceneObject& row = feed->ChildObject(i);
        if (row.name.find("(Clone)") == std::string::npos)
            continue;  // a template
        if (std::find(seen_.begin(), seen_.end(), Ref<SceneObject>(&row)) != seen_.end())
            continue;
        seen_.emplace_back(&row);
        const std::vector<Text*> labels = row.GetComponentsInChildren<Text>(true);
        KillRecord k;
        k.killer = labels[0]->text;
        k.victim = labels[1]->text;
        // A row named count_line_2(Clone) gives 2, other clones give 1.
        k.type = row.name.rfind("count_line_2", 0) == 0 ? 2 : 1;
        k.killerTeam = TeamOf(*labels[0]);
        k.victimTeam = TeamOf(*labels[1]);
        k.time = static_cast<float>(world.clock().time);
        // With no report queued the seats stay -1 and the row is still recorded.
        if (!reported_.empty()) {
            k.killerSeat = reported_.front().killerSeat;
            k.victimSeat = reported_.front().victimSeat;
            reported_.pop_front();
        }
        kills_.push_back(k);
        if (onKill)
            onKill(k);
    }
}

int KillFeedWatcher::KillsOf(int team) const {
    return static_cast<int>(std::count_if(kills_.begin(), kills_.end(), [team](const KillRecord& k) {
        // Kills inside the own team are left out.
        return k.killerTeam == team && k.victimTeam != team;
    }));
}

int KillFeedWatcher::PlayerKills() const {
    return static_cast<int>(std::count_if(kills_.begin(), kills_.end(), [](const KillRecord& k) {
        return k.killerSeat == Car::kPlayerSeat && k.victimTeam == 1;
    }));
}

int KillFeedWatcher::PlayerDeaths() const {
    return static_cast<int>(std::count_if(
        kills_.begin(), kills_.end(), [](const KillRecord& k) { return k.victimSeat == Car::kPlayerSeat; }));
}
