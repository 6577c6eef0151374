#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "vehicles/Car.h"

class Button;
class Image;
class Joystick;
class Player;
class SceneObject;
class Slider;
struct Material;

// Who a seat of the battle belongs to: every seat has a team and its robot's name; a person may
// hold it instead, under a name of its own and in the vehicle kind it chose.
struct SeatRecord {
    int team = 0;
    std::string robotName;
    bool person = false;
    std::string personName;
    // The kind the person comes back in; -1 until one is chosen (then the seat's last kind).
    int personKind = -1;
    // The seat's vehicle now, alive or wrecked; empty before its first spawn and once gone.
    Ref<Car> vehicle;
};

// Fills both teams with robots, lets the player pick a vehicle kind and wires the player's
// vehicle to the on-screen controls; brings destroyed vehicles back when they ask.
class PlayerManager : public Cloneable<PlayerManager>, public Singleton<PlayerManager> {
public:
    // Ground dug deeper than this below its built height is no place to enter.
    static constexpr float kMaxDugDepth = 2.0f;
    Ref<Joystick> joystick;
    Ref<Image> hp_img;
    // Index = vehicle kind.
    std::vector<Ref<Transform>> crosshairs;
    Ref<Slider> power_slider;
    // Carries a ButtonExtension.
    Ref<Button> openFire;
    // Index = vehicle kind.
    std::vector<Ref<SceneObject>> player;
    std::vector<Ref<SceneObject>> cannons;
    // Index 0 for team 0, 1 for team 1.
    std::vector<Ref<SceneObject>> tanks;
    std::vector<Ref<SceneObject>> mans;
    // The same vehicles for people online (NetPlayer), listed as the robots'.
    std::vector<Ref<SceneObject>> netCannons;
    std::vector<Ref<SceneObject>> netTanks;
    std::vector<Ref<SceneObject>> netMans;
    std::shared_ptr<Material> c_material;
    Ref<Transform> canvasPrefab;
    Ref<SceneObject> chooseCarPannel;
    Ref<SceneObject> beginCam;
    // Team 0 keeps a seat for the player on this screen; an online room has none, and a robot
    // takes that seat too. Set before the first frame.
    bool localPlayer = true;
    // False when the battle's vehicles come from elsewhere (a server online): no robots at start.
    bool createRobots = true;

    // Bound to the choice panel's controls.
    void JoinMatch(int type);
    void ShowChooseCarPannel();
    // Returns the new robot's object. A robot coming back keeps its seat; a new one takes the
    // next free seat. A seat a person holds brings the person's vehicle instead.
    SceneObject* LiveRobot(int type, const std::string& nikename, int teamId, int seat = Car::kNoSeat);
    SceneObject* LivePlayer(int type);
    // The player's vehicle made last (alive or wrecked), or null once it is gone.
    Player* CurrentPlayer() const;

    // Seats by number; the player's (0) is never a robot's. Called between frames.
    const std::vector<SeatRecord>& Seats() const { return seats_; }
    // A person holds the seat from its next spawn on.
    void SeatPerson(int seat, const std::string& name);
    // The kind the seat's person comes back in at the next spawn.
    void ChooseKind(int seat, int kind);
    // The seat is its robot's again; a person's live vehicle there is handed over at once.
    void SeatRobot(int seat);
    // Replaces the seat's live vehicle where it stands by the same kind of vehicle for whoever
    // holds the seat now, with the health, cooldown and gun it had; null when none lives.
    SceneObject* HandOver(int seat);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The crosshair and the power slider serve a live vehicle only: a wreck and the choice
    // panel show neither.
    void HideAimingAids();
    void CreateRobot();
    // A kind drawn from robotCanTypes; false when there is none to draw.
    bool DrawKind(int& kind) const;
    SeatRecord& SeatAt(int seat, const std::string& robotName, int teamId);
    // A labelled vehicle of `type` for the seat, a robot's or a person's, from its templates.
    SceneObject* LiveVehicle(int type, const std::string& name, int teamId, int seat, bool person,
                             const glm::vec3& position, const glm::quat& facing);
    // `spawn`, or the nearest point along its team's start line (the same z) whose ground has not
    // been dug deeper than kMaxDugDepth: a vehicle never enters at the bottom of a pit.
    glm::vec3 OnUndugGround(const glm::vec3& spawn) const;

    std::vector<int> robotCanTypes;
    Ref<Player> current_;
    // Index = seat; handed out in spawning order after the player's.
    std::vector<SeatRecord> seats_;
};
