#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "BattleSim.h"
#include "net/Messages.h"
#include "platform/core/Ref.h"
#include "vehicles/NetControls.h"

class Bomb;
class Car;
class Plane;
class SceneObject;
class TerrainChanges;
class TerrainData;
struct KillRow;

struct RoomOptions {
    // The battle, as battle-sim plays it (players, robot kinds and difficulty, seed, time limit,
    // map); an autopilot is never seated in a room.
    SimOptions sim;
};

// One online battle: battle-sim's headless world with a seat table in front. Every seat but the
// local player's belongs to a robot until a person takes it; a person drives a NetPlayer, given
// the person's last controls every frame. Single-threaded: the caller steps it, one frame of
// 1/120 s at a time, and calls the rest between steps. One room per process (the engine's
// services are process-wide).
class Room {
public:
    // A person who left keeps the seat and its score this long (game seconds) for a return with
    // the token.
    static constexpr double kRejoinSeconds = 30.0;

    explicit Room(const RoomOptions& options);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // A new person (empty or unknown token) takes a robot's seat on the wanted team, or on the team
    // with fewer people; the person's vehicle enters at the seat's next spawn (a seat whose
    // robot is dead is taken first). A returning person with the token within kRejoinSeconds gets
    // the same seat and score, and the robot holding it hands its vehicle over at once.
    std::variant<net::Welcome, net::Refused> Join(const net::Hello& hello);
    // The seat goes back to its robot at once (a live vehicle is handed over where it stands).
    void Leave(std::uint16_t seat);
    // The vehicle kind (0 cannon, 1 tank, 2 soldier) of the seat's next spawn.
    void Choose(std::uint16_t seat, int kind);
    // The newest frame of a newer input becomes the seat's controls; out-of-range values are
    // clamped by the vehicle, stale or unknown inputs are ignored.
    void ApplyInput(std::uint16_t seat, const net::Input& input);
    // One frame; false once the battle is over.
    bool Step();
    std::uint32_t Tick() const { return tick_; }
    // Every living vehicle, with the newest input sequence applied for `forSeat`.
    net::Snapshot BuildSnapshot(std::uint16_t forSeat) const;
    // Everything that happened since the last call, in order.
    std::vector<net::Event> TakeEvents();
    bool Over() const { return over_; }
    // Kill target: the team that reached it; time limit: the team with more kills, -1 when level.
    net::BattleEnd Result() const;
    // People connected now, and seats people can take.
    int HumanCount() const;
    int Capacity() const;

    BattleSim& sim() { return *sim_; }

private:
    struct Tally {
        std::uint16_t kills = 0;
        std::uint16_t deaths = 0;
    };
    struct Person {
        std::string token;
        std::string name;
        std::uint16_t seat = 0;
        bool connected = true;
        double leftAt = 0.0;
        std::uint32_t lastSequence = 0;
        bool anyInput = false;
        NetControls controls;
        Tally tally;
    };

    void Listen();
    void OnSpawned(Car* car);
    void OnFired(Car* car, Bomb* shell, glm::vec3 velocity);
    void OnBurst(Bomb* shell);
    void OnKillRow(const KillRow& row);
    void OnTeamKills(int team0, int team1);
    void OnDied(Car* car);
    void OnNewAim(Plane* plane);
    void OnDrop(Plane* plane, SceneObject* crate, int prop);
    void TakeCraters();
    void FlushScores();
    void ExpireReservations();

    Person* PersonAt(std::uint16_t seat);
    const Person* PersonAt(std::uint16_t seat) const;
    Person* PersonWithToken(const std::string& token);
    Tally& TallyOf(int seat);
    int PickSeat(int team) const;
    int PickTeam(int wanted) const;
    bool SeatReserved(int seat) const;
    std::string UniqueName(const std::string& wanted) const;
    std::string NewToken();
    net::Welcome Welcome(const Person& person) const;
    // Where the planes are now, for a newcomer.
    void TellPlanes();
    static net::Plane PlaneState(const Plane& plane);
    double Now() const;

    RoomOptions options_;
    std::unique_ptr<BattleSim> sim_;
    std::uint32_t tick_ = 0;
    bool over_ = false;
    std::vector<Person> people_;
    std::vector<Tally> robotTallies_;
    std::array<std::uint16_t, 2> teamKills_{0, 0};
    std::vector<std::uint16_t> changedScores_;
    std::vector<net::Event> events_;
    // Shells in flight and the ids their events carry.
    std::vector<std::pair<Ref<Bomb>, std::uint32_t>> shells_;
    std::uint32_t lastShellId_ = 0;
    std::uint16_t lastCrateId_ = 0;
    std::shared_ptr<TerrainData> terrain_;
    std::shared_ptr<TerrainChanges> terrainChanges_;
    // Each takes one of the room's listeners off the game's events again.
    std::vector<std::function<void()>> unlisten_;
};
