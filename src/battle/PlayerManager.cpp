/*
 * Brings vehicles into the battle: robots at the start, the player's after a choice on the panel,
 * and replacements when a seat changes hands. LiveRobot and HandOver both end in LiveVehicle,
 * which instantiates a template, labels it and records it in seats_. LivePlayer instead wires its
 * vehicle to the on-screen controls and keeps it in current_. SeatPerson, ChooseKind, SeatRobot
 * and HandOver look the seat up with at(), which throws for a number beyond the list, so a spawn
 * must have created the seat first.
 */
#include "battle/PlayerManager.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "battle/DataManager.h"
#include "battle/Settings.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "terrain/TerrainChunk.h"
#include "vehicles/Player.h"
#include "vehicles/Robot.h"
#include "widgets/ButtonExtension.h"

namespace {

constexpr float kSpawnHeight = 50.0f;
constexpr float kTeam0Z = 20.0f;
constexpr float kTeam1Z = 180.0f;
const glm::vec3 kPlayerSpawn{100.0f, kSpawnHeight, kTeam0Z};

// A list's entry at `index`, or null when the scene configured none there.
template <class T>
T* Entry(const std::vector<Ref<T>>& list, std::size_t index) {
    return index < list.size() ? list[index].Get() : nullptr;
}

}  // namespace

void PlayerManager::Awake() {
    Claim(this, false);
}

void PlayerManager::Start() {
    ShowChooseCarPannel();
    // Copied before CreateRobot runs, because DrawKind draws from this copy and not from
    // DataManager.
    robotCanTypes = DataManager::instance->robotCanTypes;
    if (createRobots)
        CreateRobot();
}

void PlayerManager::Update() {
    // Health reaches 0 only at death; the wreck goes when the choice comes back.
    const Player* p = current_.Get();
    // Checked each frame, so the aids go on death without the vehicle having to report it.
    if (!p || p->GetHealth() <= 0.0f)
        HideAimingAids();
}

void PlayerManager::HideAimingAids() {
    for (const Ref<Transform>& c : crosshairs) {
        if (c && c->gameObject().activeSelf())
            c->gameObject().SetActive(false);
    }
    if (power_slider && power_slider->gameObject().activeSelf())
        power_slider->gameObject().SetActive(false);
}

// The panel is hidden before the spawn because LivePlayer shows it again when it finds no
// template; the other order would hide it with no vehicle made.
void PlayerManager::JoinMatch(int type) {
    chooseCarPannel->SetActive(false);
    beginCam->SetActive(false);
    LivePlayer(type);
}

void PlayerManager::ShowChooseCarPannel() {
    beginCam->SetActive(true);
    chooseCarPannel->SetActive(true);
}

bool PlayerManager::DrawKind(int& kind) const {
    // With every kind removed in the menu there is nothing to draw: no robot at all.
    if (robotCanTypes.empty())
        return false;
    kind = robotCanTypes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(robotCanTypes.size())))];
    return true;
}

// playerNum counts both sides. With 20 and a local player, h is 10: team 0 gets bot_1 to bot_9 and
// team 1 gets bot_10 to bot_19. With 30, team 0 ends at bot_14 and team 1 runs from bot_15 to
// bot_29. An odd count drops the extra vehicle.
void PlayerManager::CreateRobot() {
    const int n = DataManager::instance->playerNum;
    const int h = n / 2;
    const int team0Robots = localPlayer ? h - 1 : h;
    // Team 1 counts from 10 while team 0 stays below it (up to 21 vehicles); in larger battles
    // it counts on from team 0's last id, so no name is worn on both sides.
    const int firstEnemyId = std::max(10, team0Robots + 1);
    int kind = 0;
    for (int id = 1; id <= team0Robots; ++id) {
        if (DrawKind(kind))
            LiveRobot(kind, "bot_" + std::to_string(id), 0);
    }
    if (n < 2)
        return;
    for (int id = firstEnemyId; id <= firstEnemyId + h - 1; ++id) {
        if (DrawKind(kind))
            LiveRobot(kind, "bot_" + std::to_string(id), 1);
    }
}

SceneObject* PlayerManager::LiveRobot(int type, const std::string& nikename, int teamId, int seat) {
    // An empty list gives seat 1, which leaves seat 0 to the player. SeatAt then grows the list,
    // and that growth moves the next new robot on to seat 2.
    if (seat == Car::kNoSeat)
        seat = std::max(static_cast<int>(seats_.size()), Car::kPlayerSeat + 1);
    // This reference, and the name passed on from it, point into seats_, so nothing may grow the
    // list until LiveVehicle is done with them.
    const SeatRecord& s = SeatAt(seat, nikename, teamId);
    const float x = Random::Range(50.0f, 150.0f);
    const glm::quat facing = teamId == 0 ? glm::quat(1, 0, 0, 0) : MathUtil::AngleAxis(180.0f, {0, 1, 0});
    const glm::vec3 position = OnUndugGround({x, kSpawnHeight, teamId == 0 ? kTeam0Z : kTeam1Z});
    // A person who has not chosen a kind yet has personKind -1 and comes back in the requested
    // type.
    if (s.person)
        return LiveVehicle(s.personKind >= 0 ? s.personKind : type, s.personName, teamId, seat, true,
                           position, facing);
    return LiveVehicle(type, s.robotName, teamId, seat, false, position, facing);
}

SceneObject* PlayerManager::LiveVehicle(int type, const std::string& name, int teamId, int seat, bool person,
                                        const glm::vec3& position, const glm::quat& facing) {
    std::vector<Ref<SceneObject>> list;
    if (type == 0) {
        list = person ? netCannons : cannons;
    } else if (type == 1) {
        // Tanks are picked by team rather than at random, so the one fitting entry is wrapped in a
        // list of its own. A missing entry leaves a null in it, which the template check below
        // catches.
        const auto& byTeam = person ? netTanks : tanks;
        list = {Entry(byTeam, teamId == 0 ? 0 : 1)};
    } else {
        list = person ? netMans : mans;
    }
    SceneObject* templ =
        list.empty() ? nullptr
                     : Entry(list, static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size()))));
    // For a new robot the seat record already exists by now, so a failed spawn still uses up its
    // seat number.
    if (!templ) {
        Log::Write("PlayerManager: no robot template of kind " + std::to_string(type) + " for team " +
                   std::to_string(teamId) + "; " + name + " stays out");
        return nullptr;
    }
    SceneObject* vehicle = world().Instantiate(*templ, position, facing);
    vehicle->layer = Layers::NameToLayer(teamId == 0 ? "Player" : "Enemy");

    SceneObject* label = world().Instantiate(canvasPrefab->gameObject(), &vehicle->transform());
    label->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Only templates with a Robot component take the difficulty. HandOver relies on the same
    // component to tell a robot's vehicle from a person's.
    if (Robot* r = vehicle->GetComponent<Robot>())
        r->difficulty = RobotDifficulty::Level(DataManager::instance->robotDifficulty);
    Car* car = vehicle->GetComponent<Car>();
    car->seat = seat;
    car->InitCanvas(&label->transform(), name, teamId);
    // Replaces the seat's link to its earlier vehicle, which is why HandOver fetches the old one
    // before it spawns the new.
    seats_[static_cast<std::size_t>(seat)].vehicle = car;
    return vehicle;
}

SeatRecord& PlayerManager::SeatAt(int seat, const std::string& robotName, int teamId) {
    const auto index = static_cast<std::size_t>(seat);
    if (index >= seats_.size())
        seats_.resize(index + 1);
    SeatRecord& s = seats_[index];
    // An empty robotName marks a seat not used yet. The first spawn fixes name and team; a later
    // call with another name changes neither.
    if (s.robotName.empty()) {
        s.robotName = robotName;
        s.team = teamId;
    }
    return s;
}

// Changes the record only; a live vehicle stays as it is until HandOver or the next spawn.
void PlayerManager::SeatPerson(int seat, const std::string& name) {
    SeatRecord& s = seats_.at(static_cast<std::size_t>(seat));
    s.person = true;
    s.personName = name;
}

void PlayerManager::ChooseKind(int seat, int kind) {
    // Out-of-range kinds are pulled in, 5 to 2 and -3 to 0, so the "none chosen" value -1 cannot
    // be set here.
    seats_.at(static_cast<std::size_t>(seat)).personKind = std::clamp(kind, 0, 2);
}

void PlayerManager::SeatRobot(int seat) {
    SeatRecord& s = seats_.at(static_cast<std::size_t>(seat));
    s.person = false;
    s.personName.clear();
    s.personKind = -1;
    // Comes last, because HandOver reads the cleared person flag to decide who gets the vehicle.
    HandOver(seat);
}

SceneObject* PlayerManager::HandOver(int seat) {
    const SeatRecord& s = seats_.at(static_cast<std::size_t>(seat));
    Car* old = s.vehicle.Get();
    if (!old || !old->IsAlive())
        return nullptr;
    const bool person = s.person;
    if (person == (old->GetComponent<Robot>() == nullptr))
        return nullptr;  // already driven as the seat's holder wants
    // Keeps the old vehicle's kind, even if the person has chosen another; that choice waits for
    // the next spawn.
    SceneObject* vehicle = LiveVehicle(old->type, person ? s.personName : s.robotName, s.team, seat, person,
                                       old->transform().position(), old->transform().rotation());
    if (!vehicle)
        return nullptr;
    // Copied over before the old vehicle is switched off and destroyed. When the spawn failed
    // above, the old one simply stays in play.
    vehicle->GetComponent<Car>()->TakeOver(*old);
    // Out of every contact at once; it goes at the end of the frame, without a death.
    old->gameObject().SetActive(false);
    world().Destroy(&old->gameObject());
    return vehicle;
}

glm::vec3 PlayerManager::OnUndugGround(const glm::vec3& spawn) const {
    const TerrainChunk* tile = world().FindObjectOfType<TerrainChunk>();
    if (!tile)
        return spawn;
    // One unit at a time either way, nearer first, as far as a tile's width.
    for (float step = 0.0f; step <= 200.0f; step += 1.0f) {
        // From x 100 the tries run 100, 101, 99, 102, 98 and so on. If every point is dug too
        // deep, the original spawn is used after all.
        for (float side : {1.0f, -1.0f}) {
            const glm::vec3 at = spawn + glm::vec3(side * step, 0.0f, 0.0f);
            if (tile->DugDepth(at) <= kMaxDugDepth)
                return at;
        }
    }
    return spawn;
}

Player* PlayerManager::CurrentPlayer() const {
    return current_.Get();
}

SceneObject* PlayerManager::LivePlayer(int type) {
    SceneObject* templ = type < 0 ? nullptr : Entry(player, static_cast<std::size_t>(type));
    if (!templ) {
        Log::Write("PlayerManager: no vehicle template of kind " + std::to_string(type) + " for the player");
        ShowChooseCarPannel();
        return nullptr;
    }
    SceneObject* vehicle = world().Instantiate(*templ, OnUndugGround(kPlayerSpawn), glm::quat(1, 0, 0, 0));
    Player* p = vehicle->GetComponent<Player>();
    current_ = p;
    p->joystick = joystick;
    joystick->deadZone = Settings::DeadZone();
    p->aimSensitivity = Settings::AimSensitivity();
    p->invertAim = Settings::InvertAim();
    p->leftHanded = Settings::LeftHanded();
    hp_img->fillAmount = 1.0f;
    p->hp_img = hp_img;
    // Clears what an earlier vehicle left showing, so that only this kind's aids come on below.
    HideAimingAids();

    // Bindings hold the vehicle weakly: those made for an earlier vehicle lapse with it.
    std::size_t crosshair = 2;
    if (type == 0) {
        power_slider->gameObject().SetActive(true);
        // The slider shows the new cannon's power, not what the last one was left at.
        power_slider->SetValueWithoutNotify(p->PowerFraction());
        power_slider->onValueChanged.AddListener(p, &Player::ChangePower);
        crosshair = 0;
    } else if (type == 1) {
        crosshair = 1;
    }
    if (Transform* aim = Entry(crosshairs, crosshair)) {
        aim->gameObject().SetActive(true);
        p->crosshair = aim;
    }

    auto* fire = openFire->GetComponent<ButtonExtension>();
    fire->onPress.AddListener(p, &Player::OpenAutoFire);
    // A finger on the fire button never aims, so its lift ends the fire itself.
    fire->onExitPress.AddListener(p, &Player::CloseAutoFire);
    // The cooldown picture is taken by position, the third Image found from the fire button, so a
    // change to that button's layout can shift the index.
    p->shootCDImage = openFire->gameObject().GetComponentsInChildren<Image>()[2];
    return vehicle;
}
