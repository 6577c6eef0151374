/*
 * Runs a fighting vehicle from its start to its replacement. CarStart sets the stats by type, then
 * each CarUpdate applies moveVec, axisX and axisY as the controller last wrote them, while
 * FixedUpdate refills the cooldown that OpenFire spends. Collisions lead through Hurt, or straight
 * to Boom for a fall off the field. Boom clears isAlive, which stops motion, fire and further
 * damage, and schedules Born, which asks PlayerManager for a successor and destroys this object: a
 * dead instance is replaced, not revived.
 */
#include "vehicles/Car.h"

#include <algorithm>
#include <functional>

#include "battle/Game.h"
#include "battle/PlayerManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Layers.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/GroundTilt.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicles/Bomb.h"
#include "vehicles/Explosion.h"
#include "vehicles/GameSound.h"
#include "vehicles/NetPlayer.h"
#include "vehicles/Player.h"
#include "vehicles/Robot.h"
#include "vehicles/VehicleSpacing.h"
#include "widgets/LookAtCamera.h"

namespace {

const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The active nodes of a hierarchy, depth-first in child order, the root first.
void CollectActive(Transform& node, std::vector<Transform*>& out) {
    // An inactive node ends its whole branch, since nothing below it can be active in the
    // hierarchy.
    if (!node.gameObject().activeInHierarchy())
        return;
    out.push_back(&node);
    for (Transform* child : node.children())
        CollectActive(*child, out);
}

}  // namespace

// The type must be set before this runs: the animator is looked up for a man only, and later code
// takes a null anim as nothing to animate.
void Car::Awake() {
    rig = GetComponent<Rigidbody>();
    if (type == 2)
        anim = GetComponent<Animator>();
}

// Leaves on destruction rather than on death, so a wreck stays registered until its object goes.
void Car::OnDestroy() {
    VehicleSpacing::Leave(this);
}

void Car::CarStart() {
    VehicleSpacing::Join(this);
    isAlive = true;
    health = 100.0f;
    maxHealth = 100.0f;
    gunAxis = type == 0 ? glm::vec3(0, 1, 0) : type == 1 ? glm::vec3(-1, 0, 0) : glm::vec3(0, 0, 1);
    speed = 5.0f;
    speedR = 0.3f;
    power = 20.0f;
    maxPower = 30.0f;
    std::vector<Transform*> nodes;
    CollectActive(transform(), nodes);
    // Children take the root's layer here; ones that are inactive or added later keep their own.
    for (Transform* node : nodes)
        node->gameObject().layer = gameObject().layer;
    shootMaxCDTime = type == 0 ? 1.0f : 0.2f;
    // Starting with a full cooldown lets the first shot go at once.
    shootCDTime = shootMaxCDTime;
    // Must follow the defaults above, which would overwrite the carried values. The cooldown is
    // capped at this type's own length: 0.9 s carried from a cannon becomes 0.2 s on a tank, which
    // is ready to fire.
    if (carried_) {
        health = carried_->health;
        shootCDTime = std::min(carried_->shootCDTime, shootMaxCDTime);
        power = carried_->power;
        if (hp_img)
            hp_img->fillAmount = health / maxHealth;
    }
    onSpawned.Invoke(this);
}

// The gun turns at once because CarStart leaves its rotation alone; the numbers wait in carried_
// because CarStart resets them.
void Car::TakeOver(const Car& from) {
    carried_ = Carried{from.health, from.shootCDTime, from.power};
    gun->SetLocalRotation(from.gun->localRotation());
}

// Relies on the label's layout: child 0 holds the name text, and the first child of child 1 holds
// the health bar image.
void Car::InitCanvas(Transform* c, const std::string& name, int teamId_) {
    canvas = c;
    nickname_text = c->GetChild(0)->gameObject().GetComponent<Text>();
    hp_img = c->GetChild(1)->GetChild(0)->gameObject().GetComponent<Image>();
    gameObject().name = name;
    nickname = name;
    nickname_text->text = name;
    const glm::vec4& colour = teamId_ == 0 ? kGreen : kRed;
    nickname_text->color = colour;
    hp_img->color = colour;
    teamId = teamId_;
}

// Leaves canvas null, and Bomb::IsShooter reads that as no exemption from the vehicle's own
// shells.
void Car::InitCanvasByPlayer() {
    nickname = "Player";
    seat = kPlayerSeat;
}

void Car::CarUpdate() {
    if (!isAlive)
        return;
    // Move comes first so that Aim, reached through Turn, has the last word on a man's animator in
    // a frame with lift input.
    Move();
    Turn();
}

void Car::Move() {
    if (glm::dot(moveVec, moveVec) < 1e-10f) {
        // Only a man still marked as running is switched to rest. After Aim has cleared Run, his
        // animator stays off until he moves again.
        if (type == 2 && anim && anim->GetBool("Run")) {
            anim->enabled = true;
            anim->SetBool("Run", false);
        }
        return;
    }
    const float dt = Time::deltaTime();
    const glm::vec3 step = transform().TransformDirection(moveVec * dt * speed);
    // A blocked step is dropped whole, with no sliding along the obstacle, and the wheels stand
    // still too.
    if (VehicleSpacing::Blocks(*this, transform().position() + step))
        return;
    transform().Translate(step, Space::World);
    if (type == 0 || type == 1) {
        for (const Ref<Transform>& wheel : wheels) {
            if (wheel)
                wheel->Rotate(-gunAxis, 720.0f * dt, Space::Self);
        }
    }
    if (type == 2 && anim) {
        anim->enabled = true;
        anim->SetBool("Run", true);
        if (seat == kPlayerSeat && axisY != 0.0f)
            anim->enabled = false;
    }
}

// At 60 frames a second this gives (1/60) / (1/120) = 2, so a speedR of 0.3 turns 0.6 degrees per
// unit of input in that frame.
float Car::FrameScale() {
    return Time::deltaTime() / kTunedFrameTime;
}

void Car::Turn() {
    const float step = speedR * FrameScale();
    if (axisX != 0.0f && rig) {
        const glm::quat turned = rig->rotation() * MathUtil::AngleAxis(axisX * step, glm::vec3(0, 1, 0));
        rig->MoveRotation(turned);
        // The node turns at once as well: what is read from it before the next physics step (the
        // robot's heading and muzzle, the gun, the chase camera) must not lag a step behind.
        transform().SetRotation(turned);
    }
    if (axisY == 0.0f)
        return;
    if (type == 2) {
        Aim();
    } else if (type == 1) {
        // Angles run from 0 to 360, and positive lift about -x lowers e. The gun moves between 300
        // and 20 through 0, and each stop blocks only the outward direction: at e = 21 negative
        // lift is cancelled while positive lift still brings it back. The check precedes the step,
        // so the gun can pass a stop by up to one step.
        const float e = gun->localEulerAngles().x;
        if ((20.0f < e && e < 280.0f && axisY < 0.0f) || (40.0f < e && e < 300.0f && axisY > 0.0f))
            axisY = 0.0f;
    } else {
        // Tested on the angle after the step, so a step that would cross the limit is refused
        // whole: 49 plus 2 gives 51 and the gun stays at 49. Sums below 0 or above 360 still pass,
        // which lets the gun swing through zero.
        const float a = gun->localEulerAngles().y + axisY * step;
        if (!(a < 50.0f || a > 310.0f))
            return;
    }
    gun->Rotate(gunAxis, axisY * step, Space::Self);
}

void Car::Aim() {
    if (!anim)
        return;
    // Clearing Run before switching off keeps the resting branch of Move from enabling the
    // animator again.
    anim->SetBool("Run", false);
    anim->enabled = false;
}

// The barrel lies along a different local axis in each type, and for a man the muzzle stands in
// for the gun.
glm::vec3 Car::GunDirection() const {
    return type == 0 ? -gun->right() : type == 1 ? gun->forward() : muzzle->forward();
}

glm::vec3 Car::GetGunShootFx() const {
    const auto* tilt = GetComponent<GroundTilt>();
    return tilt ? tilt->ShownDirection(GunDirection()) : GunDirection();
}

glm::vec3 Car::MuzzlePosition() const {
    const auto* tilt = GetComponent<GroundTilt>();
    return tilt ? tilt->ShownPoint(muzzle->position()) : muzzle->position();
}

void Car::FixedUpdate() {
    if (shootCDTime >= shootMaxCDTime)
        return;
    shootCDTime += Time::fixedDeltaTime();
    // Shows the share still to wait: 0.25 s into a 1 s cooldown fills 0.75 of the image.
    if (shootCDImage)
        shootCDImage->fillAmount = (shootMaxCDTime - shootCDTime) / shootMaxCDTime;
}

void Car::OpenFire() {
    if (!isAlive || shootCDTime < shootMaxCDTime)
        return;
    // Reset before the firesShells check, so a vehicle whose shots are made elsewhere keeps the
    // same rate of fire.
    shootCDTime = 0.0f;
    if (!firesShells)
        return;
    const auto* tilt = GetComponent<GroundTilt>();
    SceneObject* shell = world().Instantiate(*bombPrefab, MuzzlePosition(),
                                             tilt ? tilt->tilt * gun->rotation() : gun->rotation());
    glm::vec3 velocity;
    if (type == 0) {
        GameSound::Play("cannonOpenfire");
        velocity = GetGunShootFx() * power;
    } else {
        GameSound::Play(type == 1 ? "tankOpenfire" : "manOpenfire");
        velocity = GetGunShootFx() * kStraightShotSpeed;
    }
    if (auto* body = shell->GetComponent<Rigidbody>())
        body->SetVelocity(velocity);
    // The shooter's details go in before onFired, so listeners get a complete shell.
    if (auto* bomb = shell->GetComponent<Bomb>()) {
        bomb->source = nickname;
        bomb->sourceSeat = seat;
        bomb->team = gameObject().layer;
        onFired.Invoke(this, bomb, velocity);
    }
}

int Car::KillerTeam(int shooterLayer) {
    return Layers::LayerToName(shooterLayer) == "Player" ? 0 : 1;
}

void Car::OnCollisionEnter(const Collision& collision) {
    if (!isAlive)
        return;
    SceneObject& other = *collision.gameObject;
    if (other.CompareTag("Bullet")) {
        GameSound::Play("hit");
        const Bomb& bomb = *other.GetComponent<Bomb>();
        // Raised before Hurt, so listeners still see the vehicle alive with its health from before
        // the blow.
        onStruck.Invoke(this, bomb.sourceSeat, other.transform().position());
        Hurt(kHitDamage, bomb.source, bomb.sourceSeat, 1, KillerTeam(bomb.team), teamId);
    }
    if (other.CompareTag("Explosion")) {
        const Explosion& explosion = *other.GetComponent<Explosion>();
        onStruck.Invoke(this, explosion.sourceSeat, other.transform().position());
        Hurt(kExplosionDamage, explosion.source, explosion.sourceSeat, 2, KillerTeam(explosion.team), teamId);
    }
    // Bypasses Hurt, so a fall records no killer and counts no score.
    if (other.CompareTag("DeadLine")) {
        health = 0.0f;
        if (hp_img)
            hp_img->fillAmount = 0.0f;
        Boom();
    }
}

void Car::Hurt(float damage, const std::string& source, int sourceSeat, int type_, int killerTeamId,
               int bekilledTeamId) {
    // The floor at zero makes the exact comparison below reliable: 30 health less an explosion's
    // 50 gives 0, not -20.
    health = std::max(health - damage, 0.0f);
    if (hp_img)
        hp_img->fillAmount = health / maxHealth;
    if (health != 0.0f)
        return;
    // Set before Boom, because onDied listeners may ask for the killer.
    killer_ = source;
    killerSeat_ = sourceSeat;
    killerTeam_ = killerTeamId;
    // Once hidden, the bar is also passed over by CollectActive, so it is not thrown off as debris
    // of its own.
    if (seat != kPlayerSeat && hp_img) {
        if (Transform* bar = hp_img->transform().parent())
            bar->gameObject().SetActive(false);
    }
    if (Game::instance)
        Game::instance->ScoreCount(source, nickname, type_, killerTeamId, bekilledTeamId, sourceSeat, seat);
    Boom();
}

void Car::Boom() {
    isAlive = false;
    onDied.Invoke(this);
    // Kept because the next line overwrites the layer, and Born tells the team from it.
    temp_layer = gameObject().layer;
    gameObject().layer = Layers::Default;
    if (type == 0 || type == 1) {
        BreakApart();
    } else if (anim) {
        anim->enabled = true;
        anim->SetTrigger("Dead");
    }
    Invoke("Born", kRebirthDelay, &Car::Born);
}

void Car::BreakApart() {
    // Gathered before any part is detached, since SetParent changes the child lists being walked.
    std::vector<Transform*> nodes;
    CollectActive(transform(), nodes);
    for (Transform* node : nodes)
        node->gameObject().layer = gameObject().layer;
    // The first and the last node stay as they are; the others fall off as debris.
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i) {
        SceneObject& part = nodes[i]->gameObject();
        // Each collected node is detached by itself, so nested parts fall separately rather than
        // with their parent.
        nodes[i]->SetParent(nullptr, true);
        if (auto* collider = part.GetComponent<Collider>())
            world().Destroy(collider);
        auto* box = part.AddComponent<BoxCollider>();
        // The box wraps the part's own model, so it tumbles and lands as the part it shows.
        if (const auto* filter = part.GetComponent<MeshFilter>(); filter && filter->sharedMesh) {
            box->center = filter->sharedMesh->bounds().center;
            // The floor gives flat models some thickness: a 2 by 1 by 0 sheet gets a box 0.05
            // deep.
            box->size = glm::max(filter->sharedMesh->bounds().size(), glm::vec3(0.05f));
        }
        part.AddComponent<Rigidbody>();
        // A thrown label tumbles like any part instead of turning to the camera in mid-air
        // (which would also keep it and whatever it lies on from ever coming to rest).
        if (auto* facing = part.GetComponent<LookAtCamera>())
            facing->enabled = false;
        world().Destroy(&part, kRebirthDelay);
    }
}

void Car::Born() {
    if (GetComponent<Player>()) {
        if (PlayerManager::instance)
            PlayerManager::instance->ShowChooseCarPannel();
    } else if (GetComponent<Robot>() || GetComponent<NetPlayer>()) {
        // The current layer is Default by now, so the team comes from the one Boom saved. The
        // successor keeps type, name and seat.
        const int t = Layers::LayerToName(temp_layer) == "Player" ? 0 : 1;
        if (PlayerManager::instance)
            PlayerManager::instance->LiveRobot(type, nickname, t, seat);
    }
    world().Destroy(&gameObject());
}
