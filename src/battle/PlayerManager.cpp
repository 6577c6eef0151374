#include "battle/PlayerManager.h"

#include <glm/glm.hpp>

#include "battle/DataManager.h"
#include "battle/Settings.h"
#include "platform/core/Layers.h"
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

}  // namespace

void PlayerManager::Awake() {
    Claim(this, false);
}

void PlayerManager::Start() {
    ShowChooseCarPannel();
    robotCanTypes = DataManager::instance->robotCanTypes;
    CreateRobot();
}

void PlayerManager::Update() {
    // Health reaches 0 only at death; the wreck goes when the choice comes back.
    const Player* p = current_.Get();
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

void PlayerManager::CreateRobot() {
    const int n = DataManager::instance->playerNum;
    const int h = n / 2;
    int kind = 0;
    for (int id = 1; id <= h - 1; ++id) {
        if (DrawKind(kind))
            LiveRobot(kind, "bot_" + std::to_string(id), 0);
    }
    if (n < 2)
        return;
    for (int id = 10; id <= 10 + h - 1; ++id) {
        if (DrawKind(kind))
            LiveRobot(kind, "bot_" + std::to_string(id), 1);
    }
}

SceneObject* PlayerManager::LiveRobot(int type, const std::string& nikename, int teamId) {
    const float x = Random::Range(50.0f, 150.0f);
    const glm::quat facing = teamId == 0 ? glm::quat(1, 0, 0, 0) : MathUtil::AngleAxis(180.0f, {0, 1, 0});
    std::vector<Ref<SceneObject>> list;
    if (type == 0) {
        list = cannons;
    } else if (type == 1) {
        list = {teamId == 0 ? tanks[0] : tanks[1]};
    } else {
        list = mans;
    }
    const auto index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())));
    const glm::vec3 position = OnUndugGround({x, kSpawnHeight, teamId == 0 ? kTeam0Z : kTeam1Z});
    SceneObject* robot = world().Instantiate(*list[index], position, facing);
    robot->layer = Layers::NameToLayer(teamId == 0 ? "Player" : "Enemy");

    SceneObject* label = world().Instantiate(canvasPrefab->gameObject(), &robot->transform());
    label->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Robot* r = robot->GetComponent<Robot>();
    r->difficulty = RobotDifficulty::Level(DataManager::instance->robotDifficulty);
    r->InitCanvas(&label->transform(), nikename, teamId);
    return robot;
}

glm::vec3 PlayerManager::OnUndugGround(const glm::vec3& spawn) const {
    const TerrainChunk* tile = world().FindObjectOfType<TerrainChunk>();
    if (!tile)
        return spawn;
    // One unit at a time either way, nearer first, as far as a tile's width.
    for (float step = 0.0f; step <= 200.0f; step += 1.0f) {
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
    SceneObject* vehicle = world().Instantiate(*player[static_cast<std::size_t>(type)],
                                               OnUndugGround(kPlayerSpawn), glm::quat(1, 0, 0, 0));
    Player* p = vehicle->GetComponent<Player>();
    current_ = p;
    p->joystick = joystick;
    joystick->deadZone = Settings::DeadZone();
    p->aimSensitivity = Settings::AimSensitivity();
    p->invertAim = Settings::InvertAim();
    p->leftHanded = Settings::LeftHanded();
    hp_img->fillAmount = 1.0f;
    p->hp_img = hp_img;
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
    crosshairs[crosshair]->gameObject().SetActive(true);
    p->crosshair = crosshairs[crosshair];

    auto* fire = openFire->GetComponent<ButtonExtension>();
    fire->onPress.AddListener(p, &Player::OpenAutoFire);
    // A finger on the fire button never aims, so its lift ends the fire itself.
    fire->onExitPress.AddListener(p, &Player::CloseAutoFire);
    p->shootCDImage = openFire->gameObject().GetComponentsInChildren<Image>()[2];
    return vehicle;
}
