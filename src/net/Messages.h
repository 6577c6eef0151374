#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "net/Protocol.h"

// The online protocol's messages as plain values. Units are the game's: world units (the tile
// spans x and z from 0 to its length, y up from the terrain's base), radians, seconds. The codec
// quantises on the wire (see Quantise.h), so a decoded value equals the sent one within its step.
namespace net {

// ---- client to server ----

struct Hello {
    std::uint16_t version = kProtocolVersion;
    // -1 any team, else 0 or 1.
    std::int8_t wantedTeam = -1;
    // At most kMaxNameBytes bytes of UTF-8.
    std::string name;
    // Empty for a new player; the welcome's token to take the same seat back.
    std::string token;
    friend bool operator==(const Hello&, const Hello&) = default;
};

// The vehicle to take at the next spawn: 0 cannon, 1 tank, 2 soldier.
struct ChooseKind {
    std::uint8_t kind = 0;
    friend bool operator==(const ChooseKind&, const ChooseKind&) = default;
};

// The touch controls as absolute values, as the car's controller would set them in one frame.
struct InputFrame {
    // Joystick, each axis in [-1, 1] (step 1/127).
    glm::vec2 stick{0.0f};
    // Body or gun turn and gun lift, in [-1, 1] (step 1/127).
    float turn = 0.0f;
    float lift = 0.0f;
    // Shot power as the fraction of the vehicle's maximum, in [0, 1] (step 1/255).
    float power = 0.0f;
    bool fire = false;
    friend bool operator==(const InputFrame&, const InputFrame&) = default;
};

struct Input {
    // Grows by one with every input the client sends.
    std::uint32_t sequence = 0;
    // 1 to kMaxInputFrames frames, newest first: the frame of `sequence`, then the ones before.
    std::vector<InputFrame> frames;
    friend bool operator==(const Input&, const Input&) = default;
};

struct Leave {
    friend bool operator==(const Leave&, const Leave&) = default;
};

using ClientMessage = std::variant<Hello, ChooseKind, Input, Leave>;

// ---- server to client ----

struct BattleSettings {
    std::uint16_t players = 0;
    // The kinds robots are drawn from (0 cannon, 1 tank, 2 soldier), at most kMaxRobotKinds.
    std::vector<std::uint8_t> robotKinds;
    // 0 easy, 1 normal, 2 hard.
    std::uint8_t robotDifficulty = 1;
    // Kills a team needs to win.
    std::uint16_t killTarget = 0;
    // Game seconds.
    float timeLimit = 0.0f;
    std::uint32_t seed = 0;
    friend bool operator==(const BattleSettings&, const BattleSettings&) = default;
};

// The terrain's heights. `size` is the tile in world units (x extent, height range, z extent);
// `samples` holds resolution × resolution heights, row-major (row along z, column along x), each
// in centimetres above the terrain's base: world height = sample / 100, and the terrain's
// normalised height = world height / size.y.
struct Heightmap {
    std::uint16_t resolution = 0;
    glm::vec3 size{0.0f};
    std::vector<std::uint16_t> samples;
    friend bool operator==(const Heightmap&, const Heightmap&) = default;
};

struct TreeState {
    std::uint8_t prototype = 0;
    // Normalised over the tile, x and z in [0, 1] (step 1/65535); the tree stands on the surface.
    glm::vec2 position{0.0f};
    // Step 1/256, up to 256.
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    // Radians about the up axis.
    float rotation = 0.0f;
    friend bool operator==(const TreeState&, const TreeState&) = default;
};

struct SeatInfo {
    std::uint16_t seatId = 0;
    std::uint8_t team = 0;
    std::string name;
    std::uint8_t kind = 0;
    bool human = false;
    friend bool operator==(const SeatInfo&, const SeatInfo&) = default;
};

struct Welcome {
    std::uint16_t version = kProtocolVersion;
    std::uint16_t seatId = 0;
    std::uint8_t team = 0;
    // Names the seat on a rejoin; at most kMaxTokenBytes bytes.
    std::string token;
    std::uint32_t serverTick = 0;
    std::uint8_t map = 0;
    BattleSettings settings;
    // The terrain as it is now, craters included.
    Heightmap heightmap;
    std::vector<TreeState> trees;
    std::vector<SeatInfo> seats;
    friend bool operator==(const Welcome&, const Welcome&) = default;
};

struct Refused {
    std::string reason;
    friend bool operator==(const Refused&, const Refused&) = default;
};

enum VehicleFlags : std::uint8_t {
    kVehicleAlive = 1 << 0,
    kVehicleFiring = 1 << 1,
    // Bits the codec carries; the rest of the byte is the codec's.
    kVehicleFlagMask = 0x3F,
};

struct VehicleState {
    std::uint16_t seatId = 0;
    std::uint8_t kind = 0;
    // World units, step 1/256, each axis within [kPositionMin, kPositionMax] (Quantise.h).
    glm::vec3 position{0.0f};
    // The body's rotation (smallest three, within 0.25 degree).
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The gun against the body, radians, step 2π/65536: pitch up, and yaw where it turns apart
    // from the body (0 otherwise).
    float gunPitch = 0.0f;
    float gunYaw = 0.0f;
    // Game health units, whole, 0 to 255.
    float health = 0.0f;
    // VehicleFlags.
    std::uint8_t flags = 0;
    friend bool operator==(const VehicleState&, const VehicleState&) = default;
};

struct Snapshot {
    // The server's frame (1/120 s) this state belongs to.
    std::uint32_t tick = 0;
    // The newest input sequence the server has applied for this client.
    std::uint32_t ackSequence = 0;
    // Every living vehicle, at most kMaxVehicles, each seat once; decoded in seat order.
    std::vector<VehicleState> vehicles;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// ---- events ----

struct ShellFired {
    std::uint32_t shellId = 0;
    std::uint16_t seat = 0;
    std::uint8_t type = 0;
    glm::vec3 origin{0.0f};
    // World units a second, step 1/64, each axis within ±512.
    glm::vec3 velocity{0.0f};
    friend bool operator==(const ShellFired&, const ShellFired&) = default;
};

struct Explosion {
    std::uint32_t shellId = 0;
    glm::vec3 position{0.0f};
    std::uint8_t type = 0;
    friend bool operator==(const Explosion&, const Explosion&) = default;
};

// The heights of a changed rectangle of the heightmap after a crater: columns
// [column, column + width), rows [row, row + height); samples row-major, in centimetres above
// the base as in Heightmap. At most kMaxPatchSide samples a side: a larger change goes as several.
struct CraterPatch {
    std::uint16_t column = 0;
    std::uint16_t row = 0;
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::vector<std::uint16_t> samples;
    friend bool operator==(const CraterPatch&, const CraterPatch&) = default;
};

struct KillRow {
    // kNoSeat when nobody fired the blow (a fall off the field).
    std::uint16_t killerSeat = kNoSeat;
    std::uint16_t victimSeat = 0;
    // The kill feed's kind of hit.
    std::uint8_t hitKind = 0;
    friend bool operator==(const KillRow&, const KillRow&) = default;
};

struct Death {
    std::uint16_t seat = 0;
    friend bool operator==(const Death&, const Death&) = default;
};

struct Spawn {
    std::uint16_t seat = 0;
    std::uint8_t kind = 0;
    glm::vec3 position{0.0f};
    friend bool operator==(const Spawn&, const Spawn&) = default;
};

struct SeatScore {
    std::uint16_t seat = 0;
    std::uint16_t kills = 0;
    std::uint16_t deaths = 0;
    friend bool operator==(const SeatScore&, const SeatScore&) = default;
};

struct Scores {
    std::array<std::uint16_t, 2> teamKills{0, 0};
    // The seats whose scores changed, at most kMaxSeats.
    std::vector<SeatScore> seats;
    friend bool operator==(const Scores&, const Scores&) = default;
};

// The airdrop plane: where it is, how it moves and the point it circles.
struct Plane {
    std::uint16_t planeId = 0;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 aim{0.0f};
    friend bool operator==(const Plane&, const Plane&) = default;
};

enum class CrateState : std::uint8_t { Dropped, Landed, Taken };

struct Crate {
    std::uint16_t crateId = 0;
    // Which of the plane's props it is.
    std::uint8_t prop = 0;
    CrateState state = CrateState::Dropped;
    glm::vec3 position{0.0f};
    // Who took it (Taken), else kNoSeat.
    std::uint16_t takerSeat = kNoSeat;
    friend bool operator==(const Crate&, const Crate&) = default;
};

// A seat changed hands: a person took it from a robot, or gave it back.
struct SeatChange {
    std::uint16_t seat = 0;
    std::string name;
    bool human = false;
    friend bool operator==(const SeatChange&, const SeatChange&) = default;
};

enum class EndReason : std::uint8_t { KillTarget, TimeLimit, Stopped };

struct BattleEnd {
    // -1 none (a draw), else 0 or 1.
    std::int8_t winnerTeam = -1;
    EndReason reason = EndReason::KillTarget;
    friend bool operator==(const BattleEnd&, const BattleEnd&) = default;
};

using Event = std::variant<ShellFired, Explosion, CraterPatch, KillRow, Death, Spawn, Scores, Plane, Crate,
                           SeatChange, BattleEnd>;

struct Events {
    std::uint32_t tick = 0;
    // In the order they happened, at most kMaxEventsPerMessage.
    std::vector<Event> list;
    friend bool operator==(const Events&, const Events&) = default;
};

// Sent before the server closes the connection.
struct Bye {
    std::string reason;
    friend bool operator==(const Bye&, const Bye&) = default;
};

using ServerMessage = std::variant<Welcome, Refused, Snapshot, Events, Bye>;

}  // namespace net
