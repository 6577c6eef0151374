#pragma once

#include <cstdint>
#include <deque>
#include <map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/BattleScene.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "vehicles/NetControls.h"

class Car;
class OnlineMatch;
class SceneObject;
class World;
namespace net {
class ClientSession;
struct VehicleState;
struct ShellFired;
struct Explosion;
struct CraterPatch;
struct KillRow;
struct Crate;
}  // namespace net

// The battle scene as a client of a room: the ground and trees of the welcome, every other
// vehicle where the server had it ~100 ms ago, the player's own vehicle driven here at once and
// corrected towards the server, and the server's shells, explosions, craters, kill feed and end.
// Teams are seen from the player's side: the player's team is team 0 here, as offline.
class OnlineBattle : public Cloneable<OnlineBattle> {
public:
    // Corrections of the own vehicle under this distance are blended in, larger ones snap.
    static constexpr float kSnapDistance = 0.5f;
    // A gap in snapshots this long shows the unsteady-network mark; with no message at all for
    // kLostSeconds the connection counts as lost.
    static constexpr double kUnsteadySeconds = 0.4;
    static constexpr double kLostSeconds = 10.0;
    // Inputs leave at most this often (the room takes 60 a second).
    static constexpr double kInputInterval = 1.0 / 50.0;

    // Makes `match` the menu's search and has the world's battle scene, built with `battle`,
    // become the room's whenever the match has found one.
    static void Register(World& world, OnlineMatch& match, const BattleScene::Options& battle);
    // Builds the online battle over a battle scene just built, for the match found.
    static void Dress(World& world, OnlineMatch& match);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The server tick the other vehicles were last drawn at.
    double ViewTick() const { return viewTick_; }
    // The player's seat in the room, and its session (null once it has ended).
    std::uint16_t Seat() const { return seat_; }
    const net::ClientSession* Session() const { return session_; }
    // Milliseconds a frame of the online battle took on average (the network's share of the game's
    // frame), and its frames so far.
    double MeanFrameMs() const { return frames_ > 0 ? frameMsTotal_ / static_cast<double>(frames_) : 0.0; }
    long Frames() const { return frames_; }

private:
    struct Sent {
        std::uint32_t sequence;
        glm::vec3 position;
        glm::quat rotation;
    };
    // A vehicle of someone else, and its gun at rest: the gun's own rotation and the direction it
    // fires in, in its own frame.
    struct Other {
        Ref<Car> car;
        glm::quat gunRest;
        glm::vec3 gunForward;
    };
    struct Shell {
        Ref<SceneObject> object;
        glm::vec3 origin, velocity;
        double firedAt;
    };

    void TakeGround();
    void TakeEvents();
    void Fire(const net::ShellFired& shot);
    void Burst(const net::Explosion& burst);
    void Dig(const net::CraterPatch& patch);
    void Drop(const net::Crate& crate);
    void ShowKill(const net::KillRow& row);
    void FlyShells();
    void DrawOthers();
    Other MakeOther(const net::VehicleState& state);
    // Turns the gun about its axis until it fires along the room's gun direction.
    static void PoseGun(const Other& other, const net::VehicleState& state);
    void DriveOwn();
    void SpawnOwn(int kind, const glm::vec3& position);
    void Correct();
    void WatchConnection();
    // The connection is gone for good: say so and offer the menu.
    void Lose();
    int LocalTeam(int seat) const;
    int LocalSeat(int seat) const;

    OnlineMatch* match_ = nullptr;
    net::ClientSession* session_ = nullptr;
    std::uint16_t seat_ = 0;
    int team_ = 0;
    std::size_t eventsSeen_ = 0;
    std::map<std::uint16_t, Other> others_;
    std::map<std::uint32_t, Shell> shells_;
    std::map<std::uint16_t, Ref<SceneObject>> crates_;
    Ref<Car> own_;
    NetControls summed_;
    double lastInputAt_ = 0.0;
    std::deque<Sent> sent_;
    std::uint32_t correctedTick_ = 0;
    glm::vec3 pendingCorrection_{0.0f};
    Ref<SceneObject> mark_;
    Ref<SceneObject> lostPanel_;
    long snapshotsSeen_ = 0;
    double lastSnapshotAt_ = 0.0;
    bool rejoined_ = false;
    bool lost_ = false;
    double viewTick_ = 0.0;
    double frameMsTotal_ = 0.0;
    long frames_ = 0;
};
