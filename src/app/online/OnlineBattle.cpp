/*
 * Plays a room's battle in the local scene: the room decides, this code shows. Register installs
 * the scene builder, and Dress switches off what the offline battle would decide by itself and
 * attaches the component. Each Update pumps the match, checks the connection, applies logged
 * events, places shells and the other vehicles, then drives the own vehicle without waiting for
 * the room and sends its controls. Later snapshots pull that vehicle towards the room's position.
 * session_ is null while rejoining and after a loss; events, drawing and driving then pause.
 */
#include "app/online/OnlineBattle.h"

#include <algorithm>
#include <cmath>

#include "app/online/OnlineMatch.h"
#include "battle/DataManager.h"
#include "battle/Game.h"
#include "battle/PlayerManager.h"
#include "content/GameScenes.h"
#include "content/UiBuilder.h"
#include "net/TerrainSamples.h"
#include "net/client/ClientSession.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicles/Bomb.h"
#include "vehicles/GameSound.h"
#include "vehicles/NetPlayer.h"
#include "vehicles/Plane.h"
#include "vehicles/Player.h"

namespace {

constexpr double kServerFramesPerSecond = 120.0;
// How much of a small correction of the own vehicle goes in each frame.
constexpr float kBlendPerFrame = 0.2f;
// A body turned further than this from the server's is turned at once.
constexpr float kSnapDegrees = 15.0f;
constexpr float kMaxHealth = 100.0f;
// A shell copy that no explosion ends is removed after this long.
constexpr float kShellSeconds = 5.0f;
// Inputs kept for matching acknowledgements: two seconds' worth.
constexpr std::size_t kMaxSent = 100;

// What a copy needs to be a picture only: no contacts, no damage, no crater of its own.
void MakeCosmetic(World& world, SceneObject& object) {
    object.tag = "Untagged";
    for (Collider* c : object.GetComponentsInChildren<Collider>(true)) {
        // Disabled as well as destroyed, so it has no effect even if the removal comes later in
        // the frame.
        c->enabled = false;
        world.Destroy(c);
    }
    for (Rigidbody* body : object.GetComponentsInChildren<Rigidbody>(true))
        world.Destroy(body);
    for (Bomb* bomb : object.GetComponentsInChildren<Bomb>(true)) {
        bomb->enabled = false;
        world.Destroy(bomb);
    }
}

// Gives null when the seat has no vehicle in these states. The pointer leads into the vector, so
// it must not outlive it.
const net::VehicleState* Find(const std::vector<net::VehicleState>& states, std::uint16_t seat) {
    for (const net::VehicleState& s : states) {
        if (s.seatId == seat)
            return &s;
    }
    return nullptr;
}

}  // namespace

// The scene builder keeps a reference to the match but a copy of the options, so the match must
// outlive every load of the scene. Without a session the battle is built and left undressed.
void OnlineBattle::Register(World& world, OnlineMatch& match, const BattleScene::Options& battle) {
    MatchFinder::current = &match;
    world.RegisterScene(GameScenes::Battle, [&match, battle](World& w) {
        // The room's map gives the ground its look, as the menu's choice does offline.
        if (match.session())
            DataManager::instance->mapNum = match.session()->welcome()->map;
        // Build comes after the map number is set and before Dress, which searches the finished
        // scene for its objects.
        BattleScene::Build(w, battle);
        if (match.session())
            Dress(w, match);
    });
}

void OnlineBattle::Dress(World& world, OnlineMatch& match) {
    // The scene's components wake once it is built: found by type, not through their instances.
    world.FindObjectOfType<PlayerManager>()->createRobots = false;
    world.FindObjectOfType<Game>()->decidesEnd = false;
    // The room's plane picks the aims and drops the crates; this one flies as it is told.
    for (Plane* plane : world.FindObjectsOfType<Plane>())
        plane->steersItself = false;
    // match_ is handed over here because Start reads it without a check.
    world.CreateObject("OnlineBattle")->AddComponent<OnlineBattle>()->match_ = &match;
}

// Before the scene's first frame: its objects are built and awake.
void OnlineBattle::Start() {
    // Dress runs only with a session, so Start can rely on one and on its welcome message.
    session_ = match_->session();
    seat_ = session_->welcome()->seatId;
    team_ = session_->welcome()->team;
    TakeGround();

    // A choice goes to the room; the vehicle comes when the room brings it in.
    static const char* const kChoices[] = {"choose_cannon", "choose_tank", "choose_man"};
    for (int kind = 0; kind < 3; ++kind) {
        Button* button = world().Find(kChoices[kind])->GetComponent<Button>();
        // The listeners already there are removed, so a click does nothing but ask the room.
        button->onClick.RemoveAllListeners();
        // kind is captured by value, so each button keeps its own index: 0 for the cannon, 1 for
        // the tank, 2 for the man.
        button->onClick.AddListener(this, std::function<void()>([this, kind] {
                                        GameSound::Play("click1");
                                        session_->Choose(kind);
                                        PlayerManager::instance->chooseCarPannel->SetActive(false);
                                    }));
    }

    // The pause button's parent serves as the canvas for both the network mark and the
    // lost-connection panel.
    Transform& canvas = *world().Find("pause")->transform().parent();
    RectTransform* r =
        UiBuilder::Element(world(), "NetworkMark", canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -140}, {640, 64});
    UiBuilder::AddText(r, "网络不稳定", 44, Text::Alignment::MiddleCenter, UiBuilder::kGold);
    mark_ = &r->gameObject();
    mark_->SetActive(false);

    RectTransform* shade = UiBuilder::Stretched(world(), "connection_lost", canvas);
    UiBuilder::AddImage(shade, "", UiBuilder::kShade);
    RectTransform* box = UiBuilder::Element(world(), "box", shade->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {0, 0}, {860, 360});
    UiBuilder::AddImage(box, "ui_card", UiBuilder::kSolidPanel, false);
    UiBuilder::AddText(UiBuilder::Element(world(), "lost_text", box->transform(), {0.5f, 1}, {0.5f, 1},
                                          {0, -30}, {800, 100}),
                       "与服务器的连接已断开", 56, Text::Alignment::MiddleCenter, UiBuilder::kWhite);
    UiBuilder::AddLabelledButton(
        world(),
        UiBuilder::Element(world(), "lost_home", box->transform(), {0.5f, 0}, {0.5f, 0}, {0, 40}, {360, 120}),
        "返回菜单", 52, UiBuilder::kGreenButton)
        ->onClick.AddListener(this, std::function<void()>([] { Game::instance->BackHome(); }));
    // Built hidden now and kept, so that Lose has only to switch it on.
    lostPanel_ = &shade->gameObject();
    lostPanel_->SetActive(false);
    // The silence is counted from here, so time spent loading the scene is not taken for a lost
    // connection.
    lastSnapshotAt_ = session_->Now();
    match_->pumpedByBattle = true;
}

void OnlineBattle::TakeGround() {
    Terrain* terrain = Terrain::activeTerrain();
    TerrainData& data = *terrain->terrainData;
    const net::Heightmap& map = session_->heightmap();
    // Heights are copied only when both grids have the same number of samples a side. Otherwise
    // the local ground stays and the difference is logged, while the room's trees are still
    // planted.
    if (map.resolution == data.heightmapResolution()) {
        const std::vector<float> heights = net::NormalisedHeights(map);
        Grid<float> grid(map.resolution, map.resolution);
        std::copy(heights.begin(), heights.end(), grid.data());
        data.SetHeights(0, 0, grid);
    } else {
        Log::Write("online: the room's ground has " + std::to_string(map.resolution) +
                   " samples a side, this "
                   "game's " +
                   std::to_string(data.heightmapResolution()));
    }
    std::vector<TreeInstance> trees;
    const int kinds = static_cast<int>(data.treePrototypes().size());
    for (const net::TreeState& t : session_->welcome()->trees) {
        TreeInstance tree;
        // The room sends a flat position, whose second coordinate is the world's z.
        tree.position = {t.position.x, 0.0f, t.position.y};
        tree.widthScale = t.widthScale;
        tree.heightScale = t.heightScale;
        tree.rotation = t.rotation;
        // A prototype this map lacks falls back to its last one: with 3 kinds, prototype 5 becomes
        // 2. With no kinds at all the index is 0.
        tree.prototypeIndex = kinds > 0 ? std::min<int>(t.prototype, kinds - 1) : 0;
        trees.push_back(tree);
    }
    data.SetTreeInstances(std::move(trees));
}

// The order matters: messages are pumped in first, the connection check may then clear or replace
// session_, and the steps after it use whatever is left. Hence session_ is tested again after
// WatchConnection.
void OnlineBattle::Update() {
    const double start = net::ClientSession::Now();
    match_->Pump();
    WatchConnection();
    if (session_)
        TakeEvents();
    if (session_) {
        FlyShells();
        DrawOthers();
        DriveOwn();
        // The input leaves now, not with the next frame's reading.
        match_->Pump();
    }
    // Total milliseconds and a frame count are kept together, so that an average cost per frame
    // can be taken from them.
    frameMsTotal_ += (net::ClientSession::Now() - start) * 1000.0;
    ++frames_;
}

// After Lose this is a second call of Finish, so Finish has to tolerate being repeated.
void OnlineBattle::OnDestroy() {
    if (match_)
        match_->Finish();
}

// Translates room teams to the local view: 0 is the player's own side, 1 the other. If team_ is 1,
// a seat of team 1 gives 0. A seat missing from the list counts as the other side.
int OnlineBattle::LocalTeam(int seat) const {
    const auto it = session_->seats().find(static_cast<std::uint16_t>(seat));
    return it != session_->seats().end() && it->second.team == team_ ? 0 : 1;
}

// The own seat becomes the number the offline code uses for the player; other seats keep theirs.
int OnlineBattle::LocalSeat(int seat) const {
    return seat == seat_ ? Car::kPlayerSeat : seat;
}

// ---- events ----

void OnlineBattle::TakeEvents() {
    const auto& log = session_->events();
    // eventsSeen_ is an index into the session's log and survives between frames, so reading goes
    // on where it stopped. WatchConnection sets it back to 0 when a rejoin brings a new session.
    for (; eventsSeen_ < log.size(); ++eventsSeen_) {
        const net::Event& event = log[eventsSeen_].event;
        if (const auto* shot = std::get_if<net::ShellFired>(&event)) {
            Fire(*shot);
        } else if (const auto* burst = std::get_if<net::Explosion>(&event)) {
            Burst(*burst);
        } else if (const auto* patch = std::get_if<net::CraterPatch>(&event)) {
            Dig(*patch);
        } else if (const auto* row = std::get_if<net::KillRow>(&event)) {
            ShowKill(*row);
        } else if (const auto* spawn = std::get_if<net::Spawn>(&event)) {
            // Only the own vehicle is made from a spawn event. The others appear in DrawOthers
            // once the snapshots show them.
            if (spawn->seat == seat_)
                SpawnOwn(spawn->kind, spawn->position);
        } else if (const auto* death = std::get_if<net::Death>(&event)) {
            if (death->seat == seat_ && own_) {
                world().Destroy(&own_->gameObject());
                // Cleared at once, so that DrawOthers and DriveOwn later in this frame already
                // treat the player as having no vehicle.
                own_ = Ref<Car>();
                PlayerManager::instance->hp_img->fillAmount = 0.0f;
                PlayerManager::instance->ShowChooseCarPannel();
            }
        } else if (const auto* plane = std::get_if<net::Plane>(&event)) {
            if (Plane* flying = world().FindObjectOfType<Plane>()) {
                // It flies on from where the room had it then to where the room has it now.
                const double ago = (session_->view().ServerTickAt(session_->Now()) - log[eventsSeen_].tick) /
                                   net::InterpolationBuffer::kTicksPerSecond;
                // The event's age in seconds is its tick gap divided by the tick rate. The lower
                // bound of 0 keeps an event slightly ahead of the clock estimate from moving the
                // plane backwards.
                flying->Follow(plane->position, plane->velocity, plane->aim,
                               static_cast<float>(std::clamp(ago, 0.0, kLostSeconds)));
            }
        } else if (const auto* crate = std::get_if<net::Crate>(&event)) {
            Drop(*crate);
        } else if (const auto* end = std::get_if<net::BattleEnd>(&event)) {
            Log::Write("online: battle over, winner team " + std::to_string(end->winnerTeam));
            Game::instance->GameOver(end->winnerTeam == team_);
            return;
        }
    }
}

// Shows a shot the room reported. The shell is a stripped copy without physics: FlyShells moves
// it, and hits and damage come from the room as events of their own.
void OnlineBattle::Fire(const net::ShellFired& shot) {
    const PlayerManager& pm = *PlayerManager::instance;
    // The player's templates carry both shells: the cannon's, and the straight shot's.
    const Car& shooter = *pm.player[shot.type == 0 ? 0 : 1]->GetComponent<Car>();
    const glm::quat facing = MathUtil::LookRotation(shot.velocity);
    SceneObject* shell = world().Instantiate(*shooter.bombPrefab, shot.origin, facing);
    MakeCosmetic(world(), *shell);
    world().Destroy(shell, kShellSeconds);
    // FlyShells needs just these launch values. The time is the local clock at which the event was
    // handled, so the flight starts at the origin on screen.
    shells_[shot.shellId] = {shell, shot.origin, shot.velocity, session_->Now()};
    if (shot.type == 0)
        GameSound::Play("cannonOpenfire");
}

// Ends the matching shell and shows the blast where the room put it. A shell that is unknown or
// has already timed out does not prevent the explosion.
void OnlineBattle::Burst(const net::Explosion& burst) {
    const PlayerManager& pm = *PlayerManager::instance;
    const Car& shooter = *pm.player[burst.type == 0 ? 0 : 1]->GetComponent<Car>();
    // Read from the prefab, which keeps its Bomb: MakeCosmetic strips only the copies.
    const Bomb& bomb = *shooter.bombPrefab->GetComponent<Bomb>();
    if (const auto it = shells_.find(burst.shellId); it != shells_.end()) {
        if (it->second.object)
            world().Destroy(it->second.object.Get());
        shells_.erase(it);
    }
    GameSound::Play(burst.type == 0 ? "cannonHit" : "bulletHit");
    SceneObject* explosion =
        world().Instantiate(*bomb.explosionPrefab, burst.position, glm::quat(1, 0, 0, 0));
    MakeCosmetic(world(), *explosion);
    world().Destroy(explosion, Bomb::kExplosionLifetime);
}

void OnlineBattle::Drop(const net::Crate& crate) {
    const Plane* plane = world().FindObjectOfType<Plane>();
    // A crate that was never shown here can also be reported taken; there is then nothing to
    // remove.
    if (crate.state == net::CrateState::Taken) {
        if (const auto it = crates_.find(crate.crateId); it != crates_.end()) {
            if (it->second)
                world().Destroy(it->second.Get());
            crates_.erase(it);
        }
    } else if (crate.state == net::CrateState::Dropped && plane && crate.prop < plane->props.size()) {
        crates_[crate.crateId] =
            world().Instantiate(*plane->props[crate.prop], crate.position, glm::quat(1, 0, 0, 0));
    }
}

void OnlineBattle::Dig(const net::CraterPatch& patch) {
    TerrainData& data = *Terrain::activeTerrain()->terrainData;
    // The terrain's height turns the patch's values into the shares of full height that SetHeights
    // works with.
    const std::vector<float> heights = net::NormalisedHeights(patch, data.size().y);
    Grid<float> grid(patch.height, patch.width);
    std::copy(heights.begin(), heights.end(), grid.data());
    // Only the patch's rectangle is replaced, starting at its own column and row; the ground
    // around it stays.
    data.SetHeights(patch.column, patch.row, grid);
}

void OnlineBattle::ShowKill(const net::KillRow& row) {
    // A death without a killer gets no row and does not count in the score.
    if (row.killerSeat == net::kNoSeat)
        return;
    const auto name = [this](std::uint16_t seat) {
        const auto it = session_->seats().find(seat);
        return it == session_->seats().end() ? std::string("?") : it->second.name;
    };
    // Teams and seats are translated first, so the score code sees the kill from this player's
    // side, as in an offline battle.
    Game::instance->ScoreCount(name(row.killerSeat), name(row.victimSeat), row.hitKind,
                               LocalTeam(row.killerSeat), LocalTeam(row.victimSeat),
                               LocalSeat(row.killerSeat), LocalSeat(row.victimSeat));
}

// Computes each position afresh from the launch, as origin + v*t + g*t*t/2, so the path is the
// same at any frame rate and no error builds up. With the default gravity, a shell 2 s old is
// 19.62 below its straight line.
void OnlineBattle::FlyShells() {
    const glm::vec3 g = Physics::instance() ? Physics::instance()->gravity() : glm::vec3(0, -9.81f, 0);
    const double now = session_->Now();
    for (auto it = shells_.begin(); it != shells_.end();) {
        Shell& s = it->second;
        // The object is gone once its lifetime has run out; the entry is dropped here.
        if (!s.object) {
            it = shells_.erase(it);
            continue;
        }
        const float t = static_cast<float>(now - s.firedAt);
        const glm::vec3 v = s.velocity + g * t;
        s.object->transform().SetPosition(s.origin + s.velocity * t + 0.5f * g * t * t);
        // A speed near zero gives no direction to face, so the last rotation is kept.
        if (glm::dot(v, v) > 1e-6f)
            s.object->transform().SetRotation(MathUtil::LookRotation(v));
        ++it;
    }
}

// ---- vehicles ----

void OnlineBattle::DrawOthers() {
    const net::InterpolationBuffer& view = session_->view();
    if (view.Empty())
        return;
    // Others are drawn at the view's own tick, interpolated between snapshots, whereas the own
    // vehicle is driven in the present.
    viewTick_ = view.ViewTickAt(session_->Now());
    const std::vector<net::VehicleState> states = view.At(viewTick_);
    for (auto it = others_.begin(); it != others_.end();) {
        const net::VehicleState* s = Find(states, it->first);
        const Car* car = it->second.car.Get();
        // A copy goes when its object is gone, its seat has left the view, its seat came back as
        // another kind, or it stands for the own seat and the player now drives a vehicle there. A
        // change of kind gets a new copy in the loop below.
        const bool keep = car && s && s->kind == car->type && !(it->first == seat_ && own_);
        if (!keep) {
            if (car)
                world().Destroy(&it->second.car->gameObject());
            it = others_.erase(it);
        } else {
            ++it;
        }
    }
    for (const net::VehicleState& s : states) {
        // Two vehicles would otherwise stand for the own seat. With no own vehicle the seat is
        // drawn like the others.
        if (s.seatId == seat_ && own_)
            continue;
        auto it = others_.find(s.seatId);
        if (it == others_.end())
            it = others_.emplace(s.seatId, MakeOther(s)).first;
        Car& car = *it->second.car;
        car.transform().SetPosition(s.position);
        car.transform().SetRotation(s.rotation);
        PoseGun(it->second, s);
        if (car.hp_img)
            car.hp_img->fillAmount = s.health / kMaxHealth;
    }
}

// Builds the copy for another seat from the prefab list of its kind, with a name label and nothing
// that acts by itself. PoseGun relies on the resting pose returned here.
OnlineBattle::Other OnlineBattle::MakeOther(const net::VehicleState& state) {
    const PlayerManager& pm = *PlayerManager::instance;
    const int team = LocalTeam(state.seatId);
    const std::vector<Ref<SceneObject>>& list = state.kind == 0   ? pm.netCannons
                                                : state.kind == 1 ? pm.netTanks
                                                                  : pm.netMans;
    // Tanks wear their team's colours; other kinds keep one look per seat.
    const std::size_t index = state.kind == 1 ? static_cast<std::size_t>(team) : state.seatId % list.size();
    SceneObject* vehicle = world().Instantiate(*list[index], state.position, state.rotation);
    vehicle->layer = Layers::NameToLayer(team == 0 ? "Player" : "Enemy");
    if (auto* body = vehicle->GetComponent<Rigidbody>()) {
        // DrawOthers sets the pose every frame; gravity and forces would pull the body away from
        // it in between.
        body->isKinematic = true;
        body->useGravity = false;
    }
    SceneObject* label = world().Instantiate(pm.canvasPrefab->gameObject(), &vehicle->transform());
    label->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Car* car = vehicle->GetComponent<Car>();
    car->seat = state.seatId;
    // Its shots arrive as ShellFired events, so firing here as well would show them twice.
    car->firesShells = false;
    const auto it = session_->seats().find(state.seatId);
    car->InitCanvas(&label->transform(), it == session_->seats().end() ? "?" : it->second.name, team);
    // Taken before PoseGun first turns the gun: its local rotation at rest, and its shooting
    // direction expressed in the gun's own frame.
    return {car, car->gun->localRotation(), glm::inverse(car->gun->rotation()) * car->GetGunShootFx()};
}

void OnlineBattle::PoseGun(const Other& other, const net::VehicleState& state) {
    Car& car = *other.car;
    // Its axis is known once the vehicle has started.
    if (!car.IsAlive() || !car.gun->parent())
        return;
    // Yaw and pitch, in radians, become a direction in the body's frame. Both zero give (0, 0, 1),
    // straight ahead; a yaw of 90 degrees gives (1, 0, 0), and a positive pitch raises y.
    const glm::vec3 inBody{std::sin(state.gunYaw) * std::cos(state.gunPitch), std::sin(state.gunPitch),
                           std::cos(state.gunYaw) * std::cos(state.gunPitch)};
    // The wanted direction in the frame of the gun at rest, and the turn about the axis that
    // brings the resting direction onto it.
    const glm::vec3 wanted =
        glm::inverse(car.gun->parent()->rotation() * other.gunRest) * (car.transform().rotation() * inBody);
    const glm::vec3 axis = glm::normalize(car.GetGunAxis());
    // Both directions lose their part along the axis, since a turn about it cannot change that
    // part.
    const glm::vec3 from = other.gunForward - axis * glm::dot(axis, other.gunForward);
    const glm::vec3 to = wanted - axis * glm::dot(axis, wanted);
    // A direction along the axis itself has no angle around it, so the gun stays as it is.
    if (glm::dot(from, from) < 1e-8f || glm::dot(to, to) < 1e-8f)
        return;
    // A signed angle: with the axis (0, 1, 0), from (0, 0, 1) and to (1, 0, 0), the sine part is 1
    // and the cosine part 0, which gives +90 degrees.
    const float angle = std::atan2(glm::dot(axis, glm::cross(from, to)), glm::dot(from, to));
    // The turn starts from the resting pose, not the present one, so repeated frames do not add
    // up.
    car.gun->SetLocalRotation(other.gunRest * MathUtil::AngleAxis(glm::degrees(angle), axis));
}

// Puts the player into the vehicle the room granted. JoinMatch creates it, then the room's
// position and the side's facing replace its own.
void OnlineBattle::SpawnOwn(int kind, const glm::vec3& position) {
    if (own_)
        world().Destroy(&own_->gameObject());
    PlayerManager& pm = *PlayerManager::instance;
    // A kind outside 0 to 2 is brought to the nearest valid one, so 5 becomes 2.
    pm.JoinMatch(std::clamp(kind, 0, 2));
    Player* player = pm.CurrentPlayer();
    player->firesShells = false;
    player->transform().SetPosition(position);
    player->transform().SetRotation(team_ == 0 ? glm::quat(1, 0, 0, 0)
                                               : MathUtil::AngleAxis(180.0f, glm::vec3(0, 1, 0)));
    own_ = Ref<Car>(player);
    // The stored poses and the unfinished correction belong to the former vehicle; Correct would
    // drag the new one by them.
    sent_.clear();
    pendingCorrection_ = glm::vec3(0.0f);
}

void OnlineBattle::DriveOwn() {
    auto* player = own_ ? own_->GetComponent<Player>() : nullptr;
    // The drag turns the body a little each frame; the room turns it as much each of its frames
    // until the next input: the sum over this game's frames is spread over the room's. Paused,
    // or with no vehicle yet, the controls are at rest (the room plays on).
    const NetControls now = player && Time::timeScale() != 0.0f ? player->Controls() : NetControls{};
    summed_.turn += now.turn;
    summed_.lift += now.lift;
    const double t = session_->Now();
    // Frames between two inputs only add to the sums. An input is due after kInputInterval, with
    // or without a vehicle.
    if (t - lastInputAt_ >= kInputInterval) {
        // For example, a gap of 0.025 s spans 3 room frames, so a summed turn of 1.5 is sent as
        // 0.5 a frame. The minimum of 1 keeps a short gap from enlarging the turn.
        const float roomFrames =
            static_cast<float>(std::max(1.0, (t - lastInputAt_) * kServerFramesPerSecond));
        net::InputFrame f;
        f.stick = now.stick;
        f.turn = std::clamp(summed_.turn / roomFrames, -1.0f, 1.0f);
        f.lift = std::clamp(summed_.lift / roomFrames, -1.0f, 1.0f);
        f.power = now.power;
        f.fire = now.fire;
        session_->SendInput(f);
        if (player) {
            // Stores the pose under the sequence number just sent, so SendInput must come first.
            // Correct relies on these entries being in sending order.
            sent_.push_back(
                {session_->lastSequence(), player->transform().position(), player->transform().rotation()});
            if (sent_.size() > kMaxSent)
                sent_.pop_front();
        }
        // Advancing by whole intervals keeps the average rate even when frames do not line up with
        // it. After a long stall the second term leaves at most one more input due at once,
        // instead of a burst.
        lastInputAt_ = std::max(lastInputAt_ + kInputInterval, t - kInputInterval);
        summed_ = {};
    }
    if (!player)
        return;
    Correct();
    if (const auto& latest = session_->latest()) {
        // The own health comes from the newest snapshot, not the delayed view used for others.
        if (const net::VehicleState* s = Find(latest->vehicles, seat_))
            PlayerManager::instance->hp_img->fillAmount = s->health / kMaxHealth;
    }
}

// The room's vehicle at the acknowledged input against where this one was when the input after
// it left (the room drove with the acknowledged one until then).
void OnlineBattle::Correct() {
    Transform& body = own_->transform();
    const auto& latest = session_->latest();
    // Each snapshot is compared once; the smoothing at the end still runs every frame.
    if (latest && latest->tick != correctedTick_) {
        correctedTick_ = latest->tick;
        const net::VehicleState* s = Find(latest->vehicles, seat_);
        // Acknowledged inputs go, so the front is the first one the room had not yet used.
        while (!sent_.empty() && sent_.front().sequence <= latest->ackSequence)
            sent_.pop_front();
        if (s && latest->ackSequence > 0) {
            const glm::vec3 here = sent_.empty() ? body.position() : sent_.front().position;
            const glm::quat turned = sent_.empty() ? body.rotation() : sent_.front().rotation;
            // Measured against the past pose, so travel since then is not taken for an error. If
            // the room says x = 10, the stored pose was 10.5 and the body is now at 12, the error
            // is -0.5 and the body belongs at 11.5.
            const glm::vec3 error = s->position - here;
            if (glm::length(error) > kSnapDistance) {
                body.SetPosition(body.position() + error);
                // Stored poses move along with the body, or the next snapshot would find the same
                // error again.
                for (Sent& old : sent_)
                    old.position += error;
                pendingCorrection_ = glm::vec3(0.0f);
            } else {
                // Replaced, not added to: the steps already taken are in the stored poses, so the
                // new error is all that remains.
                pendingCorrection_ = error;
            }
            // The turn that brings the earlier rotation onto the room's, applied to the present
            // one. An error of 10 degrees is closed by about 2 for this snapshot; above 15 it is
            // closed in full.
            const glm::quat delta = s->rotation * glm::inverse(turned);
            const float degrees = glm::degrees(glm::angle(delta));
            const float share = degrees > kSnapDegrees ? 1.0f : kBlendPerFrame;
            body.SetRotation(glm::normalize(glm::slerp(body.rotation(), delta * body.rotation(), share)));
        }
    }
    if (glm::dot(pendingCorrection_, pendingCorrection_) > 1e-8f) {
        // Each frame takes a fifth of what is left: an error of 1 shrinks to 0.8, then 0.64, until
        // it is too small to matter.
        const glm::vec3 step = pendingCorrection_ * kBlendPerFrame;
        body.SetPosition(body.position() + step);
        for (Sent& old : sent_)
            old.position += step;
        pendingCorrection_ -= step;
    }
}

// ---- the connection ----

void OnlineBattle::WatchConnection() {
    if (lost_)
        return;
    const double now = net::ClientSession::Now();
    if (session_) {
        // A changed count means news from the room, which restarts the silence clock.
        if (session_->snapshotCount() != snapshotsSeen_) {
            snapshotsSeen_ = session_->snapshotCount();
            lastSnapshotAt_ = now;
        }
        const bool ended = session_->state() == net::ClientSession::State::Ended;
        // The battle's end is shown by the result screen, not as a loss of the connection.
        if (ended && session_->result())
            return;
        if (ended && !rejoined_) {
            // Once by itself, with the seat's token: the room keeps the seat for a while.
            Log::Write("online: connection dropped (" + session_->endReason() + "), rejoining");
            // Set for good, so a second drop goes to the lost panel. A silence beyond kLostSeconds
            // goes there without a rejoin.
            rejoined_ = true;
            // Dropped before Rejoin, so the old session is not used again; the branch below polls
            // until a new one is found.
            session_ = nullptr;
            if (!match_->Rejoin())
                Lose();
        } else if (ended || now - lastSnapshotAt_ > kLostSeconds) {
            Log::Write("online: connection lost (" +
                       (ended ? session_->endReason() : std::string("nothing from the room for 10 s")) + ")");
            Lose();
            return;
        }
    } else if (const MatchFinder::Status status = match_->Poll(); status == MatchFinder::Status::Found) {
        session_ = match_->session();
        eventsSeen_ = 0;
        snapshotsSeen_ = 0;
        lastSnapshotAt_ = now;
        seat_ = session_->welcome()->seatId;
        Log::Write("online: back in seat " + std::to_string(seat_));
    } else if (status == MatchFinder::Status::Failed) {
        Lose();
        return;
    }
    mark_->SetActive(!session_ || now - lastSnapshotAt_ > kUnsteadySeconds);
}

// Final for this scene: lost_ makes WatchConnection return at once, so no later status can bring
// the session back. The player leaves by the panel's button.
void OnlineBattle::Lose() {
    lost_ = true;
    session_ = nullptr;
    match_->Finish();
    mark_->SetActive(false);
    lostPanel_->SetActive(true);
}
