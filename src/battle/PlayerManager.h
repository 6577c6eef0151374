#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class Button;
class Image;
class Joystick;
class Player;
class SceneObject;
class Slider;
struct Material;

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
    std::shared_ptr<Material> c_material;
    Ref<Transform> canvasPrefab;
    Ref<SceneObject> chooseCarPannel;
    Ref<SceneObject> beginCam;

    // Bound to the choice panel's controls.
    void JoinMatch(int type);
    void ShowChooseCarPannel();
    // Returns the new robot's object.
    SceneObject* LiveRobot(int type, const std::string& nikename, int teamId);
    SceneObject* LivePlayer(int type);
    // The player's vehicle made last (alive or wrecked), or null once it is gone.
    Player* CurrentPlayer() const;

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
    // `spawn`, or the nearest point along its team's start line (the same z) whose ground has not
    // been dug deeper than kMaxDugDepth: a vehicle never enters at the bottom of a pit.
    glm::vec3 OnUndugGround(const glm::vec3& spawn) const;

    std::vector<int> robotCanTypes;
    Ref<Player> current_;
};
