#pragma once

#include <string>

#include "battle/KillRow.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/ui/Event.h"
#include "vehicles/Car.h"

class SceneObject;
class Text;

// The referee of one battle: kill feed, team counts, the player's score, the end of the battle.
class Game : public Cloneable<Game>, public Singleton<Game> {
public:
    Ref<Text> FPS_Text;
    bool isWin = false;
    Ref<Text> score_text;
    Ref<Text> item_score_1;
    Ref<Text> item_score_2;
    // False when another referee (a server online) ends the battle through GameOver.
    bool decidesEnd = true;

    // Every kill-feed row, as it is shown.
    static inline Event<const KillRow&> onKillRow;
    // The team counts (team 0's, team 1's) after either changed, before a win ends the battle.
    static inline Event<int, int> onTeamKills;

    // The kill report: `type` 1 for a direct hit, 2 for an explosion. The seats say who the
    // names belong to; the player's score follows the player's seat.
    void ScoreCount(const std::string& killer, const std::string& victim, int type, int killerTeamId,
                    int bekilledTeamId, int killerSeat = Car::kNoSeat, int victimSeat = Car::kNoSeat);
    void AddScore(int add);
    int GetScore() const { return score; }
    // The player's tally for the result screen: enemies destroyed, own deaths by fire, and the
    // battle's length in game seconds (up to its end, once it has ended).
    int GetPlayerKills() const { return playerKills; }
    int GetPlayerDeaths() const { return playerDeaths; }
    float GetBattleSeconds() const;
    void GameOver(bool result);
    void BackHome();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StackRows();
    static void LogRow(const std::string& killer, const std::string& victim, int type, int killerTeamId,
                       int bekilledTeamId);

    float m_time = 0.0f;
    int winCondition = 0;
    int score = 0;
    int score_1 = 0;
    int score_2 = 0;
    int playerKills = 0;
    int playerDeaths = 0;
    float startedAt = 0.0f;
    float endedAt = -1.0f;
    static inline Ref<SceneObject> Count_Pre;
    static inline Ref<SceneObject> Count_Line_Pre_1;
    static inline Ref<SceneObject> Count_Line_Pre_2;
};
