/*
 * Plays one vehicle over the network without a screen. Each drive sends one input frame, worked
 * out afresh from the session's current view: find the own vehicle, collect living enemies, take
 * the nearest and turn the aiming decisions into stick, turn, lift, fire and power. Nothing is
 * remembered between decisions except the kind and the times of play. Kills and deaths are counted
 * on demand from the session's event log.
 */
#include "NetBot.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "AutopilotAim.h"
#include "battle/Settings.h"

namespace {

// The server holds each input for the frames until the next one: a correction is spread over
// them, or the body would swing past its target by as many times.
constexpr float kFramesPerInput = 120.0f / 30.0f;
// The largest drag the turn and lift inputs stand for, at the highest aiming sensitivity.
constexpr float kMaxTurnDrag = AutopilotAim::kMaxDrag * Settings::kMaxSensitivity;
constexpr float kGravity = -9.81f;

// Where the gun's muzzle is not sent: about a body's length ahead at its top, for every kind.
constexpr float kMuzzleUp = 1.2f;
constexpr float kMuzzleAhead = 1.5f;

// Builds the aiming pose from a vehicle's state, with z as the body's forward axis, x as its right
// and y as up.
AutopilotAim::Pose PoseOf(const net::VehicleState& v) {
    AutopilotAim::Pose pose;
    pose.position = v.position;
    pose.forward = v.rotation * glm::vec3(0, 0, 1);
    pose.right = v.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = v.rotation * glm::vec3(0, 1, 0);
    // A unit vector in the body's frame: yaw and pitch of 0 give (0, 0, 1), straight ahead, and a
    // positive pitch raises it. The body's rotation then takes it into the world.
    const glm::vec3 gunLocal{std::sin(v.gunYaw) * std::cos(v.gunPitch), std::sin(v.gunPitch),
                             std::cos(v.gunYaw) * std::cos(v.gunPitch)};
    pose.gunDirection = v.rotation * gunLocal;
    pose.muzzle = v.position + up * kMuzzleUp + pose.forward * kMuzzleAhead;
    return pose;
}

}  // namespace

NetBot::NetBot(boost::asio::io_context& io, const net::WsUrl& url, net::Hello hello, int kind)
    : channel_(io), session_(channel_, std::move(hello)), kind_(kind) {
    // Connects last, when the session that uses the channel has been built. The channel is
    // declared before the session, so it is also destroyed after it.
    channel_.Connect(url);
}

void NetBot::Drive() {
    if (session_.state() != net::ClientSession::State::Playing)
        return;
    lastPlayingAt_ = net::ClientSession::Now();
    // The first playing tick sends the choice of kind before any input and starts the clock for
    // PlayedSeconds.
    if (!chosen_) {
        session_.Choose(kind_);
        chosen_ = true;
        joinedAt_ = lastPlayingAt_;
    }
    session_.SendInput(Decide());
}

net::InputFrame NetBot::Decide() const {
    net::InputFrame frame;
    const auto& latest = session_.latest();
    const auto& welcome = session_.welcome();
    // An empty frame is still sent by Drive, so the player holds neutral controls while it has no
    // snapshot, no living vehicle or no enemy.
    if (!latest || !welcome)
        return frame;
    const net::VehicleState* me = nullptr;
    for (const net::VehicleState& v : latest->vehicles) {
        if (v.seatId == welcome->seatId && (v.flags & net::kVehicleAlive))
            me = &v;
    }
    if (!me)
        return frame;
    std::vector<glm::vec3> enemies;
    const double now = net::ClientSession::Now();
    for (const net::VehicleState& v : session_.view().At(session_.view().ViewTickAt(now))) {
        // A vehicle whose seat is not in the list has no known team, so it is not taken for an
        // enemy.
        auto seat = session_.seats().find(v.seatId);
        if (seat != session_.seats().end() && seat->second.team != welcome->team &&
            (v.flags & net::kVehicleAlive))
            enemies.push_back(v.position);
    }
    const auto target = AutopilotAim::NearestEnemy(me->position, enemies);
    if (!target)
        return frame;
    const AutopilotAim::Pose pose = PoseOf(*me);
    if (AutopilotAim::WantsToDrive(pose, *target))
        frame.stick = {0.0f, 1.0f};
    // With 4 frames per input, a target 8 degrees off asks for the drag of 2 degrees, which the
    // server applies 4 times.
    const float turnDrag = AutopilotAim::Drag(AutopilotAim::TurnDegrees(pose, *target) / kFramesPerInput);
    const float liftDrag =
        AutopilotAim::Drag(AutopilotAim::LiftDegrees(kind_, pose, *target) / kFramesPerInput);
    frame.turn = turnDrag / kMaxTurnDrag;
    frame.lift = liftDrag / kMaxTurnDrag;
    // As the autopilot: fire once the body no longer has to turn at the fastest drag.
    frame.fire =
        std::abs(AutopilotAim::Drag(AutopilotAim::TurnDegrees(pose, *target))) < AutopilotAim::kMaxDrag;
    frame.power = kind_ == 0 ? AutopilotAim::LaunchPower(pose, *target, kGravity) : 1.0f;
    return frame;
}

// Counts only victims of another team, so team kills and a player's own death by its own hand are
// left out, as are victims whose seat is no longer listed.
int NetBot::Kills() const {
    const auto& welcome = session_.welcome();
    if (!welcome)
        return 0;
    int kills = 0;
    for (const auto& logged : session_.events()) {
        const auto* row = std::get_if<net::KillRow>(&logged.event);
        if (!row || row->killerSeat != welcome->seatId)
            continue;
        auto victim = session_.seats().find(row->victimSeat);
        if (victim != session_.seats().end() && victim->second.team != welcome->team)
            ++kills;
    }
    return kills;
}

// Counts each death of this seat, whoever the killer was.
int NetBot::Deaths() const {
    const auto& welcome = session_.welcome();
    if (!welcome)
        return 0;
    return static_cast<int>(
        std::count_if(session_.events().begin(), session_.events().end(), [&](const auto& e) {
            const auto* row = std::get_if<net::KillRow>(&e.event);
            return row && row->victimSeat == welcome->seatId;
        }));
}

// Both times start at 0, so a player that never got to play gives 0.
double NetBot::PlayedSeconds() const {
    return lastPlayingAt_ - joinedAt_;
}
