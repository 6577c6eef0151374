/*
 * Runs one battle simulation and turns it into network messages for the people playing in it. A
 * person takes over a robot's seat; Step hands each connected person's stored controls to their
 * vehicle, then advances the battle. Listeners on the game's static events append to events_
 * meanwhile, craters and scores follow, and the caller drains the queue with TakeEvents, while
 * BuildSnapshot reports the vehicles separately. People who leave stay in people_ until their time
 * to rejoin runs out, so their seat stays theirs while a robot drives. Nothing here locks, so
 * calls must not overlap.
 */
#include "Room.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <stdexcept>

#include "battle/DataManager.h"
#include "battle/Game.h"
#include "battle/KillRow.h"
#include "battle/PlayerManager.h"
#include "net/TerrainSamples.h"
#include "net/Utf8.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/terrain/Terrain.h"
#include "vehicles/Bomb.h"
#include "vehicles/Car.h"
#include "vehicles/NetPlayer.h"
#include "vehicles/Plane.h"

namespace {

constexpr std::uint16_t kPlaneId = 1;
// A vehicle counts as firing for this long after a shot.
constexpr float kFiringSeconds = 0.1f;
constexpr int kPurgeEveryTicks = 120;

// A negative seat means there is none; it has to become kNoSeat before the unsigned cast would
// wrap it.
std::uint16_t WireSeat(int seat) {
    return seat < 0 ? net::kNoSeat : static_cast<std::uint16_t>(seat);
}

// Adds `call` to a game event; the returned function takes it off again.
template <class... Args, class F>
std::function<void()> Subscribe(Event<Args...>& event, F call) {
    // The returned function holds the event by reference, so the event must outlive it.
    const auto id = event.AddListener(std::function<void(Args...)>(std::move(call)));
    return [&event, id] { event.RemoveListener(id); };
}

// The longest start of `text` of at most `bytes` bytes that ends on a whole UTF-8 character.
std::string Utf8Prefix(const std::string& text, std::size_t bytes) {
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back while it would land
    // on one. For "aé" (61 C3 A9) and a limit of 2, text[2] is A9, end drops to 1 and "a" is left.
    // When the whole text fits, end equals its size and the loop doesn't run.
    std::size_t end = std::min(bytes, text.size());
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace

Room::Room(const RoomOptions& options) : options_(options) {
    // Seat ids are one byte on the wire, and a welcome lists every seat.
    if (options_.sim.players < 0 || options_.sim.players > static_cast<int>(net::kMaxSeats) - 1)
        throw std::invalid_argument("a room holds at most " + std::to_string(net::kMaxSeats - 1) +
                                    " vehicles");
    options_.sim.autopilot.reset();
    sim_ = std::make_unique<BattleSim>(options_.sim);
    // Nobody plays on this machine: a robot holds the seat the spawner keeps for a local player.
    if (PlayerManager::instance)
        PlayerManager::instance->localPlayer = false;
    Listen();
    // The first frame starts the spawner (every robot gets its seat) and raises the ground;
    // nobody is there to see it, so it leaves no events.
    Step();
    if (Terrain* terrain = Terrain::activeTerrain()) {
        terrain_ = terrain->terrainData;
        terrainChanges_ = terrain_->Subscribe();
        // Taken and dropped: the ground as it stands now reaches people in their welcome, so only
        // later changes should go out as patches.
        terrainChanges_->TakeHeights();
    }
    events_.clear();
    const std::size_t seats = PlayerManager::instance ? PlayerManager::instance->Seats().size() : 0;
    // One zeroed tally for each seat, which also forgets whatever the first step counted.
    robotTallies_.assign(seats, {});
}

Room::~Room() {
    // The listeners capture `this` and sit on static events that outlive the room, so leaving one
    // in place would call into a destroyed object.
    for (const auto& unlisten : unlisten_)
        unlisten();
}

void Room::Listen() {
    unlisten_.push_back(Subscribe(Car::onSpawned, [this](Car* c) { OnSpawned(c); }));
    unlisten_.push_back(Subscribe(Car::onFired, [this](Car* c, Bomb* b, glm::vec3 v) { OnFired(c, b, v); }));
    unlisten_.push_back(Subscribe(Car::onDied, [this](Car* c) { OnDied(c); }));
    unlisten_.push_back(Subscribe(Bomb::onBurst, [this](Bomb* b) { OnBurst(b); }));
    unlisten_.push_back(Subscribe(Game::onKillRow, [this](const KillRow& r) { OnKillRow(r); }));
    unlisten_.push_back(Subscribe(Game::onTeamKills, [this](int a, int b) { OnTeamKills(a, b); }));
    unlisten_.push_back(Subscribe(Plane::onNewAim, [this](Plane* p) { OnNewAim(p); }));
    unlisten_.push_back(
        Subscribe(Plane::onDrop, [this](Plane* p, SceneObject* c, int prop) { OnDrop(p, c, prop); }));
}

// ---- joining and leaving ----

std::variant<net::Welcome, net::Refused> Room::Join(const net::Hello& hello, bool adoptToken) {
    // Every check that can refuse a join comes before the first change of state, so a refused
    // hello leaves seats, people and events as they were.
    if (hello.version != net::kProtocolVersion)
        return net::Refused{"protocol version " + std::to_string(hello.version) + ", the room speaks " +
                            std::to_string(net::kProtocolVersion)};
    if (hello.name.size() > net::kMaxNameBytes || !net::IsUtf8(hello.name))
        return net::Refused{"a name is at most 16 bytes of UTF-8"};
    if (hello.wantedTeam < -1 || hello.wantedTeam > 1)
        return net::Refused{"no such team"};
    if (over_)
        return net::Refused{"the battle is over"};
    PlayerManager& spawner = *PlayerManager::instance;

    // A known token brings its person back to the same seat, name and tally; the name and team in
    // the new hello are then not used. An empty token is never looked up.
    if (Person* back = hello.token.empty() ? nullptr : PersonWithToken(hello.token)) {
        if (back->connected)
            return net::Refused{"that seat is taken by a connection already"};
        back->connected = true;
        // The new connection may count its inputs from the beginning again. With anyInput false
        // its first one is accepted whatever lastSequence still holds, and the cleared controls
        // keep the old stick from steering until then.
        back->anyInput = false;
        back->controls = {};
        spawner.SeatPerson(back->seat, back->name);
        spawner.HandOver(back->seat);
        events_.push_back(net::SeatChange{back->seat, back->name, true});
        TellPlanes();
        // The seat's score now comes from the person's tally instead of the robot's, so it must be
        // sent again even though nobody scored.
        changedScores_.push_back(back->seat);
        return Welcome(*back);
    }

    const int team = PickTeam(hello.wantedTeam);
    const int seat = team < 0 ? -1 : PickSeat(team);
    if (seat < 0)
        return net::Refused{hello.wantedTeam < 0 ? "the room is full" : "that team is full"};
    Person p;
    // An adopted token stays the person's key for coming back, and KnowsToken will recognise it;
    // otherwise the new one reaches them in the welcome.
    p.token = adoptToken && !hello.token.empty() ? hello.token : NewToken();
    p.name = UniqueName(hello.name.empty() ? "player" : hello.name);
    p.seat = static_cast<std::uint16_t>(seat);
    spawner.SeatPerson(seat, p.name);
    people_.push_back(p);
    events_.push_back(net::SeatChange{p.seat, p.name, true});
    TellPlanes();
    changedScores_.push_back(p.seat);
    return Welcome(p);
}

// The person is only marked as gone: their entry keeps seat, token and tally for a return, and
// SeatReserved keeps the seat from other people. A robot drives it until then.
void Room::Leave(std::uint16_t seat) {
    Person* p = PersonAt(seat);
    if (!p || !PlayerManager::instance)
        return;
    p->connected = false;
    p->leftAt = Now();
    PlayerManager& spawner = *PlayerManager::instance;
    spawner.SeatRobot(seat);
    events_.push_back(net::SeatChange{seat, spawner.Seats()[seat].robotName, false});
    changedScores_.push_back(seat);
}

void Room::Choose(std::uint16_t seat, int kind) {
    if (kind < 0 || kind >= net::kKindCount || !PersonAt(seat) || !PlayerManager::instance)
        return;
    PlayerManager::instance->ChooseKind(seat, kind);
}

void Room::ApplyInput(std::uint16_t seat, const net::Input& input) {
    Person* p = PersonAt(seat);
    // Late and repeated inputs are dropped. After sequence 7, a 5 or another 7 is ignored, while 9
    // is taken even if 8 never came.
    if (!p || input.frames.empty() || (p->anyInput && input.sequence <= p->lastSequence))
        return;
    p->anyInput = true;
    p->lastSequence = input.sequence;
    // Only the first frame is used. It is stored here and reaches the vehicle in the next Step, so
    // of several inputs between two steps the last accepted one counts.
    const net::InputFrame& f = input.frames.front();
    p->controls = {f.stick, f.turn, f.lift, f.power, f.fire};
}

// ---- the frame ----

bool Room::Step() {
    if (over_)
        return false;
    // Controls go in before the simulation moves, and again on every step, so a held stick needs
    // no new message. The vehicle is looked up afresh each time because a seat can be without one.
    if (PlayerManager* spawner = PlayerManager::instance.Get()) {
        for (const Person& p : people_) {
            if (!p.connected)
                continue;
            Car* car = spawner->Seats()[p.seat].vehicle.Get();
            if (auto* driven = car ? car->GetComponent<NetPlayer>() : nullptr)
                driven->SetControls(p.controls);
        }
    }
    const bool going = sim_->Step();
    ++tick_;
    TakeCraters();
    FlushScores();
    ExpireReservations();
    // OnBurst removes the shells that burst. One that vanished otherwise leaves an entry with a
    // null pointer, and this sweep keeps such entries from piling up.
    if (tick_ % kPurgeEveryTicks == 0)
        std::erase_if(shells_, [](const auto& s) { return !s.first; });
    // The result is queued after the step's craters and scores, so whoever reads the events in
    // order has the final numbers first. From here on Step does nothing and Join refuses.
    if (!going) {
        over_ = true;
        events_.push_back(Result());
    }
    return going;
}

net::Snapshot Room::BuildSnapshot(std::uint16_t forSeat) const {
    net::Snapshot s;
    s.tick = tick_;
    // This is the one part that depends on the receiver: the last input accepted from that seat.
    // Without a connected person there it keeps its default.
    if (const Person* p = PersonAt(forSeat))
        s.ackSequence = p->lastSequence;
    if (!PlayerManager::instance)
        return s;
    const std::vector<SeatRecord>& seats = PlayerManager::instance->Seats();
    for (std::size_t seat = 0; seat < seats.size(); ++seat) {
        const Car* car = seats[seat].vehicle.Get();
        if (!car || !car->IsAlive())
            continue;
        net::VehicleState v;
        v.seatId = static_cast<std::uint16_t>(seat);
        v.kind = static_cast<std::uint8_t>(car->type);
        v.position = car->transform().position();
        v.rotation = car->transform().rotation();
        // The gun's own direction in the body's frame; each player's screen leans the body on
        // the ground it draws.
        const glm::vec3 d = glm::inverse(v.rotation) * car->GunDirection();
        // Angles are in radians, with z ahead and y up. A direction of (0, 0.5, 0.866) gives pitch
        // asin(0.5), about 0.52 or 30 degrees, and yaw 0; (1, 0, 0) gives yaw atan2(1, 0), a
        // quarter turn. Rounding can push d.y just past 1, where asin would return NaN, hence the
        // clamp.
        v.gunPitch = std::asin(std::clamp(d.y, -1.0f, 1.0f));
        v.gunYaw = std::atan2(d.x, d.z);
        v.health = car->GetHealth();
        v.flags = net::kVehicleAlive;
        // The limit is capped by the gun's own cooldown. With a full cooldown of 0.05 s, a plain
        // 0.1 would still report firing when the timer stands at its full value.
        if (car->GetShootCDTime() < std::min(kFiringSeconds, car->GetShootMaxCDTime()))
            v.flags |= net::kVehicleFiring;
        s.vehicles.push_back(v);
    }
    return s;
}

std::vector<net::Event> Room::TakeEvents() {
    std::vector<net::Event> out;
    // The swap leaves the queue empty, so each event is handed out once and the caller must pass
    // it to everyone who needs it.
    out.swap(events_);
    return out;
}

net::BattleEnd Room::Result() const {
    const BattleOutcome o = sim_->Outcome();
    if (o.endedByTarget)
        return {static_cast<std::int8_t>(o.isWin ? 0 : 1), net::EndReason::KillTarget};
    // When time runs out the kills decide: 5 to 3 gives team 0, 3 to 5 gives team 1, and 4 to 4
    // gives -1, no winner.
    const std::int8_t winner = o.kills[0] == o.kills[1] ? -1 : o.kills[0] > o.kills[1] ? 0 : 1;
    return {winner, net::EndReason::TimeLimit};
}

int Room::HumanCount() const {
    return static_cast<int>(
        std::count_if(people_.begin(), people_.end(), [](const Person& p) { return p.connected; }));
}

int Room::Capacity() const {
    if (!PlayerManager::instance)
        return 0;
    const std::vector<SeatRecord>& seats = PlayerManager::instance->Seats();
    // PickSeat offers people only seats with a robotName, so the same test counts them here.
    // Occupied seats are included: this is the total, not what is free.
    return static_cast<int>(
        std::count_if(seats.begin(), seats.end(), [](const SeatRecord& s) { return !s.robotName.empty(); }));
}

// ---- what the battle tells ----

void Room::OnSpawned(Car* car) {
    events_.push_back(
        net::Spawn{WireSeat(car->seat), static_cast<std::uint8_t>(car->type), car->transform().position()});
}

void Room::OnFired(Car* car, Bomb* shell, glm::vec3 velocity) {
    const std::uint32_t id = ++lastShellId_;
    shells_.emplace_back(shell, id);
    events_.push_back(net::ShellFired{id, WireSeat(car->seat), static_cast<std::uint8_t>(shell->type),
                                      shell->transform().position(), velocity});
}

void Room::OnBurst(Bomb* shell) {
    // Id 0 goes out when the shell isn't in the list, so the explosion is still shown.
    std::uint32_t id = 0;
    const auto it = std::find_if(shells_.begin(), shells_.end(),
                                 [shell](const auto& s) { return s.first.Get() == shell; });
    if (it != shells_.end()) {
        id = it->second;
        shells_.erase(it);
    }
    events_.push_back(
        net::Explosion{id, shell->transform().position(), static_cast<std::uint8_t>(shell->type)});
    // The crater it dug, if it struck the ground, follows its burst.
    TakeCraters();
}

void Room::OnKillRow(const KillRow& row) {
    events_.push_back(net::KillRow{WireSeat(row.killerSeat), WireSeat(row.victimSeat),
                                   static_cast<std::uint8_t>(row.type)});
    // The row above is sent for every kill, but only one by a seated vehicle against the other
    // team adds to a tally.
    if (row.killerSeat >= 0 && row.killerTeamId != row.bekilledTeamId) {
        ++TallyOf(row.killerSeat).kills;
        changedScores_.push_back(static_cast<std::uint16_t>(row.killerSeat));
    }
}

void Room::OnTeamKills(int team0, int team1) {
    // Nothing is queued here. The totals travel with the next Scores message, which FlushScores
    // sends only when some seat is marked as changed.
    teamKills_ = {static_cast<std::uint16_t>(team0), static_cast<std::uint16_t>(team1)};
}

void Room::OnDied(Car* car) {
    events_.push_back(net::Death{WireSeat(car->seat)});
    if (car->seat >= 0) {
        ++TallyOf(car->seat).deaths;
        changedScores_.push_back(static_cast<std::uint16_t>(car->seat));
    }
}

void Room::OnNewAim(Plane* plane) {
    events_.push_back(PlaneState(*plane));
}

void Room::OnDrop(Plane*, SceneObject* crate, int prop) {
    net::Crate c;
    c.crateId = ++lastCrateId_;
    c.prop = static_cast<std::uint8_t>(prop);
    c.position = crate->transform().position();
    events_.push_back(c);
}

void Room::TakeCraters() {
    // There is no subscription during the constructor's first step or on a map without terrain.
    if (!terrainChanges_)
        return;
    const GridRect changed = terrainChanges_->TakeHeights();
    if (changed.empty())
        return;
    const TerrainData& data = *terrain_;
    // The wire carries rectangles of at most kMaxPatchSide a side: a larger change goes in tiles.
    for (int row = changed.y; row < changed.yMax(); row += net::kMaxPatchSide) {
        // If the largest side were 64, a change 100 wide and 70 high would go as 64 x 64, 36 x 64,
        // 64 x 6 and 36 x 6; the two min calls trim the last column and row.
        for (int column = changed.x; column < changed.xMax(); column += net::kMaxPatchSide) {
            const int width = std::min(net::kMaxPatchSide, changed.xMax() - column);
            const int height = std::min(net::kMaxPatchSide, changed.yMax() - row);
            const Grid<float> heights = data.GetHeights(column, row, width, height);
            events_.push_back(
                net::PatchFromNormalised(column, row, width, height, heights.values(), data.size().y));
        }
    }
}

void Room::FlushScores() {
    if (changedScores_.empty())
        return;
    // std::unique drops only equal neighbours, so the sort has to come first: 4, 2, 4 becomes 2,
    // 4, 4 and then 2, 4. A seat marked several times in a step is sent once, with its latest
    // tally.
    std::sort(changedScores_.begin(), changedScores_.end());
    changedScores_.erase(std::unique(changedScores_.begin(), changedScores_.end()), changedScores_.end());
    net::Scores s;
    s.teamKills = teamKills_;
    for (std::uint16_t seat : changedScores_) {
        const Tally& t = TallyOf(seat);
        s.seats.push_back({seat, t.kills, t.deaths});
    }
    changedScores_.clear();
    events_.push_back(s);
}

void Room::ExpireReservations() {
    const double now = Now();
    // onTokenLapsed runs while people_ is being walked, so it must not call anything that changes
    // that list. Once the entry is gone, the seat is open to others and the token no longer brings
    // anyone back.
    std::erase_if(people_, [this, now](const Person& p) {
        const bool lapsed = !p.connected && now - p.leftAt > options_.rejoinSeconds;
        if (lapsed && onTokenLapsed)
            onTokenLapsed(p.token);
        return lapsed;
    });
}

bool Room::KnowsToken(const std::string& token) const {
    // People who left but may still return count too, so their token isn't taken for a new
    // reservation.
    return std::any_of(people_.begin(), people_.end(), [&](const Person& p) { return p.token == token; });
}

// ---- the seat table ----

Room::Person* Room::PersonAt(std::uint16_t seat) {
    // Only connected people match. Someone who left still has an entry for the seat, but a robot
    // drives it, so inputs, choices or a second Leave find nobody.
    for (Person& p : people_) {
        if (p.connected && p.seat == seat)
            return &p;
    }
    return nullptr;
}

const Room::Person* Room::PersonAt(std::uint16_t seat) const {
    return const_cast<Room*>(this)->PersonAt(seat);
}

Room::Person* Room::PersonWithToken(const std::string& token) {
    // Unlike PersonAt, this also finds people who are away, which is what lets Join bring them
    // back.
    for (Person& p : people_) {
        if (p.token == token)
            return &p;
    }
    return nullptr;
}

// Whoever holds the seat now: a shell still in flight after its person left scores for the robot.
Room::Tally& Room::TallyOf(int seat) {
    for (Person& p : people_) {
        if (p.connected && p.seat == seat)
            return p.tally;
    }
    // A negative seat would become a huge index, so OnKillRow and OnDied test for it before
    // calling. A seat past the end of the table grows it with zeroed tallies.
    const auto index = static_cast<std::size_t>(seat);
    if (index >= robotTallies_.size())
        robotTallies_.resize(index + 1);
    return robotTallies_[index];
}

bool Room::SeatReserved(int seat) const {
    // Connected or not, anyone in people_ holds their seat.
    return std::any_of(people_.begin(), people_.end(), [seat](const Person& p) { return p.seat == seat; });
}

int Room::PickTeam(int wanted) const {
    const std::vector<SeatRecord>& seats = PlayerManager::instance->Seats();
    int people[2] = {0, 0};
    int free[2] = {0, 0};
    // People who are away count towards their team, since they may come back to it.
    for (const Person& p : people_)
        ++people[seats[p.seat].team == 0 ? 0 : 1];
    for (std::size_t seat = 0; seat < seats.size(); ++seat) {
        if (!seats[seat].robotName.empty() && !SeatReserved(static_cast<int>(seat)))
            ++free[seats[seat].team == 0 ? 0 : 1];
    }
    // A wanted team is given or refused, never swapped for the other one.
    if (wanted >= 0)
        return free[wanted] > 0 ? wanted : -1;
    if (free[0] == 0 && free[1] == 0)
        return -1;
    if (free[0] == 0 || free[1] == 0)
        return free[0] > 0 ? 0 : 1;
    // Both teams have room here, so the one with fewer people wins and a tie goes to team 0: 3
    // against 2 gives team 1, 2 against 2 gives team 0.
    return people[1] < people[0] ? 1 : 0;
}

// A free robot seat of the team: one whose robot is dead or gone comes back soonest as the
// person's, then the one with the least health left.
int Room::PickSeat(int team) const {
    const std::vector<SeatRecord>& seats = PlayerManager::instance->Seats();
    int best = -1;
    float bestHealth = 0.0f;
    for (std::size_t seat = 0; seat < seats.size(); ++seat) {
        const SeatRecord& s = seats[seat];
        if (s.robotName.empty() || s.team != team || SeatReserved(static_cast<int>(seat)))
            continue;
        const Car* car = s.vehicle.Get();
        // A missing or dead vehicle ranks as -1, below any living one. With healths 80, dead and
        // 30, seat 0 is taken first, the dead one replaces it and 30 doesn't beat -1. Equal values
        // keep the lower seat.
        const float health = car && car->IsAlive() ? car->GetHealth() : -1.0f;
        if (best < 0 || health < bestHealth) {
            best = static_cast<int>(seat);
            bestHealth = health;
        }
    }
    return best;
}

std::string Room::UniqueName(const std::string& wanted) const {
    const std::vector<SeatRecord>& seats = PlayerManager::instance->Seats();
    // Robot names count even while a person has the seat, because the robot returns under that
    // name when they leave.
    const auto taken = [&](const std::string& name) {
        return std::any_of(seats.begin(), seats.end(),
                           [&](const SeatRecord& s) { return s.robotName == name; }) ||
               std::any_of(people_.begin(), people_.end(), [&](const Person& p) { return p.name == name; });
    };
    if (!taken(wanted))
        return wanted;
    for (int n = 2;; ++n) {
        const std::string suffix = "_" + std::to_string(n);
        // The name is shortened to make room for the suffix. With a limit of 16 bytes, a taken
        // "abcdefghijklmnop" is cut to 14 and becomes "abcdefghijklmn_2"; if that is taken too,
        // "_3" is tried.
        const std::string name = Utf8Prefix(wanted, net::kMaxNameBytes - suffix.size()) + suffix;
        if (!taken(name))
            return name;
    }
}

std::string Room::NewToken() {
    static const char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string token;
    while (token.size() < net::kMaxTokenBytes) {
        const unsigned bits = random();
        // Each random number yields up to eight hex digits, lowest four bits first: 0x1234abcd
        // adds "dcba4321". The second condition stops in mid-number when the token is full.
        for (int i = 0; i < 8 && token.size() < net::kMaxTokenBytes; ++i)
            token += kHex[(bits >> (4 * i)) & 0xF];
    }
    return token;
}

net::Welcome Room::Welcome(const Person& person) const {
    const PlayerManager& spawner = *PlayerManager::instance;
    net::Welcome w;
    w.seatId = person.seat;
    w.team = static_cast<std::uint8_t>(spawner.Seats()[person.seat].team);
    w.token = person.token;
    w.serverTick = tick_;
    w.map = static_cast<std::uint8_t>(options_.sim.map);
    const SimOptions& sim = options_.sim;
    w.settings.players = static_cast<std::uint16_t>(sim.players);
    for (int kind : sim.robotKinds)
        w.settings.robotKinds.push_back(static_cast<std::uint8_t>(kind));
    w.settings.robotDifficulty = static_cast<std::uint8_t>(sim.robotDifficulty);
    w.settings.killTarget = static_cast<std::uint16_t>(DataManager::instance->playerNum);
    w.settings.timeLimit = sim.timeLimit;
    w.settings.seed = sim.seed.value_or(0);
    if (terrain_) {
        const TerrainData& data = *terrain_;
        const int r = data.heightmapResolution();
        // This is the ground as it is now, with the craters dug so far, so a late joiner needs no
        // earlier patches.
        w.heightmap = net::HeightmapFromNormalised(
            std::span<const float>(data.heightData(),
                                   static_cast<std::size_t>(r) * static_cast<std::size_t>(r)),
            r, data.size());
        for (const TreeInstance& t : data.treeInstances()) {
            if (w.trees.size() == net::kMaxTrees)
                break;
            w.trees.push_back({static_cast<std::uint8_t>(t.prototypeIndex),
                               {t.position.x, t.position.z},
                               t.widthScale,
                               t.heightScale,
                               t.rotation});
        }
    }
    const std::vector<SeatRecord>& seats = spawner.Seats();
    for (std::size_t seat = 0; seat < seats.size(); ++seat) {
        const SeatRecord& s = seats[seat];
        if (s.robotName.empty())
            continue;
        const Car* car = s.vehicle.Get();
        // A person's chosen kind comes before the vehicle they are still in: choice 2 in a vehicle
        // of type 1 gives 2. With no choice (-1) the vehicle's type is used, and 0 when there is
        // none.
        const int kind = s.person && s.personKind >= 0 ? s.personKind : car ? car->type : 0;
        w.seats.push_back({static_cast<std::uint16_t>(seat), static_cast<std::uint8_t>(s.team),
                           s.person ? s.personName : s.robotName, static_cast<std::uint8_t>(kind), s.person});
    }
    return w;
}

// Planes are otherwise reported only when they take a new aim, so Join calls this to let a
// newcomer know of one already in flight.
void Room::TellPlanes() {
    for (const Plane* plane : sim_->world().FindObjectsOfType<Plane>())
        events_.push_back(PlaneState(*plane));
}

net::Plane Room::PlaneState(const Plane& plane) {
    net::Plane p;
    p.planeId = kPlaneId;
    p.position = plane.transform().position();
    p.velocity = plane.transform().forward() * plane.speedValue();
    p.aim = plane.aimPoint();
    return p;
}

double Room::Now() const {
    // This is the battle's clock, not the wall clock: the time to rejoin passes only while the
    // simulation steps.
    return sim_->world().clock().time;
}
