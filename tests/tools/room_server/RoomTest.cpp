#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Room.h"
#include "battle/PlayerManager.h"
#include "net/Codec.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Bomb.h"
#include "vehicles/NetPlayer.h"
#include "vehicles/Robot.h"

namespace {

constexpr int kTicksPerSecond = 120;

RoomOptions Options(int players, std::uint32_t seed, float timeLimit = 900.0f,
                    std::vector<int> kinds = {0, 1, 2}) {
    RoomOptions o;
    o.sim.players = players;
    o.sim.seed = seed;
    o.sim.timeLimit = timeLimit;
    o.sim.robotKinds = std::move(kinds);
    return o;
}

net::Hello Hello(const std::string& name, int team = -1, const std::string& token = "") {
    net::Hello h;
    h.name = name;
    h.wantedTeam = static_cast<std::int8_t>(team);
    h.token = token;
    return h;
}

// A room driven directly, its events kept as they come.
class RoomTest : public ::testing::Test {
protected:
    void Open(const RoomOptions& options) {
        room.reset();
        events.clear();
        room = std::make_unique<Room>(options);
    }
    net::Welcome Welcomed(const net::Hello& hello) {
        auto answer = room->Join(hello);
        EXPECT_TRUE(std::holds_alternative<net::Welcome>(answer)) << std::get<net::Refused>(answer).reason;
        return std::holds_alternative<net::Welcome>(answer) ? std::get<net::Welcome>(answer) : net::Welcome{};
    }
    // Steps until `done` holds or `ticks` frames have passed; true when it held.
    bool StepUntil(int ticks, const std::function<bool()>& done) {
        for (int i = 0; i < ticks; ++i) {
            if (done())
                return true;
            const bool going = room->Step();
            Collect();
            if (!going)
                break;
        }
        return done();
    }
    void Steps(int ticks) {
        StepUntil(ticks, [] { return false; });
    }
    void Collect() {
        for (net::Event& e : room->TakeEvents())
            events.push_back(std::move(e));
    }
    template <class T>
    std::vector<T> Events() const {
        std::vector<T> out;
        for (const net::Event& e : events) {
            if (const T* t = std::get_if<T>(&e))
                out.push_back(*t);
        }
        return out;
    }
    Car* Vehicle(int seat) const { return PlayerManager::instance->Seats()[seat].vehicle.Get(); }
    // Two cannon blasts on the seat's vehicle: a death with nobody to blame.
    void Kill(int seat) {
        Car* car = Vehicle(seat);
        ASSERT_TRUE(car && car->IsAlive());
        SceneObject* blast = PlayerManager::instance->cannons[0]
                                 ->GetComponent<Car>()
                                 ->bombPrefab->GetComponent<Bomb>()
                                 ->explosionPrefab.Get();
        for (int i = 0; i < 2 && car->IsAlive(); ++i) {
            room->sim().world().Instantiate(*blast, car->transform().position(), glm::quat(1, 0, 0, 0));
            Steps(3);
        }
        ASSERT_FALSE(car->IsAlive());
    }

    std::unique_ptr<Room> room;
    std::vector<net::Event> events;
};

TEST_F(RoomTest, HellosItCannotSeatAreRefused) {
    Open(Options(4, 1));
    // Four vehicles, every one a robot until a person comes: bot_1 and bot_2 on team 0, bot_10
    // and bot_11 on team 1.
    EXPECT_EQ(room->Capacity(), 4);
    net::Hello oldVersion = Hello("a");
    oldVersion.version = net::kProtocolVersion + 1;
    const net::Hello refused[] = {oldVersion, Hello("seventeen_bytes__"), Hello("\xC0\xAF"), Hello("a", 2)};
    for (const net::Hello& h : refused)
        EXPECT_TRUE(std::holds_alternative<net::Refused>(room->Join(h))) << h.name;
    const net::Welcome first = Welcomed(Hello("first", 0));
    Welcomed(Hello("second", 0));
    EXPECT_TRUE(std::holds_alternative<net::Refused>(room->Join(Hello("third", 0)))) << "team 0 is full";
    // A token whose person is still connected takes nothing.
    EXPECT_TRUE(std::holds_alternative<net::Refused>(room->Join(Hello("first", 0, first.token))));
    Welcomed(Hello("third"));
    Welcomed(Hello("fourth"));
    EXPECT_TRUE(std::holds_alternative<net::Refused>(room->Join(Hello("fifth"))));
    EXPECT_EQ(room->HumanCount(), 4);
}

// A person takes a robot's seat at its next spawn, drives a NetPlayer under the person's name
// and in the kind chosen, and gives the seat back to its robot as soon as it leaves.
TEST_F(RoomTest, SeatsAreTakenAtTheNextSpawnAndGivenBackAtOnce) {
    Open(Options(20, 2));
    EXPECT_EQ(room->Capacity(), 20);
    const net::Welcome w = Welcomed(Hello("bot_3", 1));
    EXPECT_EQ(w.team, 1);
    EXPECT_EQ(w.seats.size(), 20u);
    const auto me = std::find_if(w.seats.begin(), w.seats.end(),
                                 [&](const net::SeatInfo& s) { return s.seatId == w.seatId; });
    ASSERT_NE(me, w.seats.end());
    EXPECT_TRUE(me->human);
    EXPECT_EQ(me->name, "bot_3_2");  // a robot's name is taken
    EXPECT_EQ(w.heightmap.samples.size(),
              static_cast<std::size_t>(w.heightmap.resolution) * w.heightmap.resolution);
    EXPECT_NO_THROW(net::Encode(net::ServerMessage{w}));

    // The robot drives on until it dies; the person's tank comes at the seat's next spawn.
    const std::string robotName = Vehicle(w.seatId)->GetNickname();
    EXPECT_NE(Vehicle(w.seatId)->GetComponent<Robot>(), nullptr);
    room->Choose(w.seatId, 1);
    Kill(w.seatId);
    ASSERT_TRUE(
        StepUntil(6 * kTicksPerSecond, [&] { return Vehicle(w.seatId) && Vehicle(w.seatId)->IsAlive(); }));
    Car* mine = Vehicle(w.seatId);
    ASSERT_NE(mine->GetComponent<NetPlayer>(), nullptr);
    EXPECT_EQ(mine->GetNickname(), "bot_3_2");
    EXPECT_EQ(mine->type, 1);
    EXPECT_EQ(mine->GetTeamId(), 1);
    const auto spawns = Events<net::Spawn>();
    EXPECT_TRUE(std::any_of(spawns.begin(), spawns.end(),
                            [&](const net::Spawn& s) { return s.seat == w.seatId && s.kind == 1; }));

    // Leaving: a robot of the seat's own name drives the same tank on from where it stands.
    Steps(kTicksPerSecond / 2);
    const glm::vec3 at = mine->transform().position();
    const float health = mine->GetHealth();
    room->Leave(w.seatId);
    Steps(1);
    Car* back = Vehicle(w.seatId);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->GetComponent<Robot>(), nullptr);
    EXPECT_EQ(back->GetNickname(), robotName);
    EXPECT_EQ(back->type, 1);
    EXPECT_EQ(back->GetHealth(), health);
    EXPECT_LT(glm::distance(back->transform().position(), at), 0.5f);
    EXPECT_EQ(room->HumanCount(), 0);
    const auto changes = Events<net::SeatChange>();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].human);
    EXPECT_FALSE(changes[1].human);
    EXPECT_EQ(changes[1].name, robotName);
    // Each seat is listed once among the living.
    const net::Snapshot s = room->BuildSnapshot(w.seatId);
    EXPECT_NO_THROW(net::Encode(net::ServerMessage{s}));
}

// Within 30 s the token brings back the seat, its score and its vehicle; later it is a stranger's.
TEST_F(RoomTest, ATokenRejoinsTheSameSeatWithItsScoreWithinThirtySeconds) {
    Open(Options(20, 3));
    const net::Welcome w = Welcomed(Hello("ann", 0));
    Kill(w.seatId);
    ASSERT_TRUE(
        StepUntil(6 * kTicksPerSecond, [&] { return Vehicle(w.seatId) && Vehicle(w.seatId)->IsAlive(); }));
    room->Leave(w.seatId);
    Steps(10 * kTicksPerSecond);
    // Someone else is never given the seat that waits for its person.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(Welcomed(Hello("other" + std::to_string(i), 0)).seatId, w.seatId);

    events.clear();
    const net::Welcome again = Welcomed(Hello("ann", 0, w.token));
    EXPECT_EQ(again.seatId, w.seatId);
    EXPECT_EQ(again.token, w.token);
    Steps(1);
    if (Vehicle(w.seatId)->IsAlive()) {
        EXPECT_NE(Vehicle(w.seatId)->GetComponent<NetPlayer>(), nullptr);
        EXPECT_EQ(Vehicle(w.seatId)->GetNickname(), "ann");
    }
    const auto scores = Events<net::Scores>();
    ASSERT_FALSE(scores.empty());
    const auto mine = std::find_if(scores.back().seats.begin(), scores.back().seats.end(),
                                   [&](const net::SeatScore& s) { return s.seat == w.seatId; });
    ASSERT_NE(mine, scores.back().seats.end());
    EXPECT_GE(mine->deaths, 1);

    room->Leave(w.seatId);
    Steps(static_cast<int>((Room::kRejoinSeconds + 1.0) * kTicksPerSecond));
    const net::Welcome late = Welcomed(Hello("ann", 0, w.token));
    EXPECT_NE(late.token, w.token);
}

// Inputs are absolute controls: the newest counts, an older one is ignored, and no value drives,
// turns or fires beyond what the touch controls can.
TEST_F(RoomTest, InputsAreClampedAndStaleOnesIgnored) {
    Open(Options(20, 4));
    const net::Welcome w = Welcomed(Hello("fast", 0));
    room->Choose(w.seatId, 1);
    Kill(w.seatId);
    ASSERT_TRUE(
        StepUntil(6 * kTicksPerSecond, [&] { return Vehicle(w.seatId) && Vehicle(w.seatId)->IsAlive(); }));
    Car* car = Vehicle(w.seatId);
    constexpr float kHuge = 1e9f;
    net::Input input;
    input.sequence = 7;
    input.frames = {net::InputFrame{{kHuge, 0.0f}, kHuge, -kHuge, kHuge, true}};
    room->ApplyInput(w.seatId, input);
    net::Input stale;
    stale.sequence = 6;
    stale.frames = {net::InputFrame{{0.0f, -kHuge}, 0.0f, 0.0f, 0.0f, false}};
    room->ApplyInput(w.seatId, stale);
    Steps(2);
    events.clear();
    const glm::vec3 from = car->transform().position();
    const glm::vec3 right = car->transform().right();
    // The body turns a whole round in the second, so only the start of the way shows its side.
    Steps(10);
    const glm::vec3 early = car->transform().position() - from;
    Steps(kTicksPerSecond - 11);
    const Rigidbody* body = car->GetComponent<Rigidbody>();
    const float yaw = MathUtil::EulerAngles(body->rotation()).y;
    Steps(1);
    ASSERT_TRUE(car->IsAlive());
    EXPECT_EQ(room->BuildSnapshot(w.seatId).ackSequence, 7u);
    const glm::vec3 moved = car->transform().position() - from;
    // Sideways at 5 units a second while turning: never further than 5 in the second.
    EXPECT_LE(glm::length(glm::vec2(moved.x, moved.z)), 5.05f);
    EXPECT_GT(glm::dot(glm::vec2(early.x, early.z), glm::vec2(right.x, right.z)), 0.0f);
    // The turn of a frame is the fastest drag's.
    const float turned = std::fabs(std::remainder(MathUtil::EulerAngles(body->rotation()).y - yaw, 360.0f));
    EXPECT_NEAR(turned, NetPlayer::kMaxTurnInput * car->GetSpeedR(), 0.01f);
    // Fire held: a tank fires every 0.2 s, no oftener.
    const auto shots = Events<net::ShellFired>();
    const auto mine = std::count_if(shots.begin(), shots.end(),
                                    [&](const net::ShellFired& s) { return s.seat == w.seatId; });
    EXPECT_GE(mine, 4);
    EXPECT_LE(mine, 6);
}

// A robots-only battle: the room's kill rows are the kill feed's, in order; every victim dies
// and comes back; bursts name shells that were fired; the crater patches turn the heightmap a
// newcomer got at the start into the one a newcomer gets now.
TEST_F(RoomTest, EventsFollowTheKillFeedAndCratersRebuildTheGround) {
    Open(Options(20, 5));
    const net::Heightmap start = Welcomed(Hello("early", 0)).heightmap;
    // A minute of battle, or less when a team comes within two kills of the target of 20 (the
    // room takes nobody once its battle is over).
    StepUntil(60 * kTicksPerSecond, [&] {
        const BattleOutcome o = room->sim().Outcome();
        return std::max(o.kills[0], o.kills[1]) >= 18;
    });
    const double seconds = static_cast<double>(room->Tick()) / kTicksPerSecond;
    ASSERT_GE(seconds, 40.0) << "long enough for the plane's first crate";
    const net::Heightmap now = Welcomed(Hello("late", 1)).heightmap;

    const std::vector<KillRecord>& feed = room->sim().feed().kills();
    const auto rows = Events<net::KillRow>();
    ASSERT_GE(feed.size(), 3u);
    ASSERT_EQ(rows.size(), feed.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].killerSeat, feed[i].killerSeat < 0 ? net::kNoSeat : feed[i].killerSeat);
        EXPECT_EQ(rows[i].victimSeat, feed[i].victimSeat);
        EXPECT_EQ(rows[i].hitKind, feed[i].type);
    }
    // Each row is followed by its victim's death.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (const auto* row = std::get_if<net::KillRow>(&events[i])) {
            ASSERT_LT(i + 1, events.size());
            const auto* death = std::get_if<net::Death>(&events[i + 1]);
            ASSERT_NE(death, nullptr);
            EXPECT_EQ(death->seat, row->victimSeat);
        }
    }
    const auto scores = Events<net::Scores>();
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.back().teamKills[0], room->sim().feed().KillsOf(0));
    EXPECT_EQ(scores.back().teamKills[1], room->sim().feed().KillsOf(1));

    std::vector<std::uint32_t> fired;
    for (const net::ShellFired& s : Events<net::ShellFired>())
        fired.push_back(s.shellId);
    const auto bursts = Events<net::Explosion>();
    ASSERT_FALSE(bursts.empty());
    for (const net::Explosion& e : bursts)
        EXPECT_NE(std::find(fired.begin(), fired.end(), e.shellId), fired.end()) << e.shellId;

    // The plane tells each new aim (every 10 s) and where it is to each newcomer; its first crate
    // falls within 39 s.
    EXPECT_GE(Events<net::Plane>().size(), static_cast<std::size_t>(seconds / 10.0) + 1);
    EXPECT_FALSE(Events<net::Crate>().empty());

    net::Heightmap rebuilt = start;
    const auto patches = Events<net::CraterPatch>();
    ASSERT_FALSE(patches.empty());
    for (const net::CraterPatch& p : patches) {
        for (int r = 0; r < p.height; ++r) {
            for (int c = 0; c < p.width; ++c)
                rebuilt.samples[(p.row + r) * rebuilt.resolution + p.column + c] = p.samples[r * p.width + c];
        }
    }
    EXPECT_NE(start.samples, now.samples);
    EXPECT_EQ(rebuilt.samples, now.samples);
    net::Events message{room->Tick(), {}};
    message.list.assign(events.end() - std::min<std::ptrdiff_t>(events.size(), 500), events.end());
    EXPECT_NO_THROW(net::Encode(net::ServerMessage{message}));
}

// The battle ends at the kill target with the team that reached it, or at the time limit with
// the team ahead (or nobody); either way the last event says so and nobody can join any more.
TEST_F(RoomTest, TheEndResultIsTheBattlesAndComesLast) {
    Open(Options(4, 6, 600.0f, {1}));
    ASSERT_TRUE(StepUntil(600 * kTicksPerSecond, [&] { return room->Over(); }));
    const net::BattleEnd end = room->Result();
    EXPECT_EQ(end.reason, net::EndReason::KillTarget);
    const BattleOutcome o = room->sim().Outcome();
    EXPECT_EQ(end.winnerTeam, o.kills[0] >= 4 ? 0 : 1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(std::get<net::BattleEnd>(events.back()), end);
    EXPECT_FALSE(room->Step());
    EXPECT_TRUE(std::holds_alternative<net::Refused>(room->Join(Hello("late"))));

    Open(Options(20, 6, 3.0f));
    ASSERT_TRUE(StepUntil(4 * kTicksPerSecond, [&] { return room->Over(); }));
    const BattleOutcome timeUp = room->sim().Outcome();
    const std::int8_t ahead = timeUp.kills[0] == timeUp.kills[1]  ? -1
                              : timeUp.kills[0] > timeUp.kills[1] ? 0
                                                                  : 1;
    EXPECT_EQ(room->Result(), (net::BattleEnd{ahead, net::EndReason::TimeLimit}));
}

}  // namespace
