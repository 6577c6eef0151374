#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"

class Animator;
class Bomb;
class Image;
class Rigidbody;
class SceneObject;
class Text;

// What every fighting vehicle carries: state, motion, turning, gun limits, the fire cooldown,
// firing, the floating label, and damage, death and rebirth. A controller (Player or Robot)
// writes the inputs and asks for fire; the engine calls only the controller's Start and Update.
class Car : public Component {
public:
    // 0 cannon, 1 tank, 2 man.
    int type = 0;

    Ref<SceneObject> bombPrefab;
    std::vector<Ref<Transform>> wheels;
    Ref<Transform> gun;
    Ref<Transform> muzzle;
    Ref<Image> shootCDImage;
    Ref<Image> hp_img;
    // The vehicle's place in the battle, unique among all vehicles of the battle and kept through
    // rebirth; set by the spawner. Names can repeat, seats cannot: every rule about who fired
    // what, who killed whom and whose score changes goes by the seat.
    int seat = kNoSeat;
    // False when its shots are fired elsewhere (online, by the server): OpenFire only starts the
    // cooldown.
    bool firesShells = true;

    static constexpr int kNoSeat = -1;
    // The human player's vehicle always sits here.
    static constexpr int kPlayerSeat = 0;

    // Damage of a direct shell hit and of an explosion; seconds from death to rebirth.
    static constexpr float kHitDamage = 20.0f;
    static constexpr float kExplosionDamage = 50.0f;
    static constexpr float kRebirthDelay = 5.0f;
    // Launch speed of the tank's and the man's shots.
    static constexpr float kStraightShotSpeed = 100.0f;
    // The frame length the per-frame turn steps were tuned at (the battle's 120 frames a second).
    static constexpr float kTunedFrameTime = 1.0f / 120.0f;
    // This frame's length in tuned frames: what a per-frame step scales by so it turns as far in a
    // second at any frame rate (exactly 1 at 120 frames a second).
    static float FrameScale();

    // A live vehicle struck by a shell or an explosion: the vehicle, the shooter's seat and
    // where the blow came from. For the screen's feedback; the damage is Hurt's alone.
    static inline Event<Car*, int, glm::vec3> onStruck;
    // A vehicle entered the battle (its first frame), fired a shell (with the launch velocity),
    // or died. For whoever follows the battle from outside; no game rule listens.
    static inline Event<Car*> onSpawned;
    static inline Event<Car*, Bomb*, glm::vec3> onFired;
    static inline Event<Car*> onDied;

    void InitCanvas(Transform* c, const std::string& name, int teamId);
    void InitCanvasByPlayer();
    void Aim();
    // The launch direction and the muzzle's position as the vehicle is drawn, leaning with the
    // ground under it: shells leave along the barrel the player sees.
    glm::vec3 GetGunShootFx() const;
    // The gun's direction before the body's shown lean on the ground: what the gun itself holds.
    glm::vec3 GunDirection() const;
    glm::vec3 MuzzlePosition() const;
    void OpenFire();
    // Before its start: takes the place of `from` mid-life (a seat changing hands), starting with
    // its health, cooldown and power and with its gun where it was.
    void TakeOver(const Car& from);

    const std::string& GetNickname() const { return nickname; }
    int GetTeamId() const { return teamId; }
    bool IsAlive() const { return isAlive; }
    float GetHealth() const { return health; }
    float GetPower() const { return power; }
    // Degrees the body or gun turns in a tuned frame per unit of turn input.
    float GetSpeedR() const { return speedR; }
    // The axis the gun turns about, in its own frame (set at the start).
    const glm::vec3& GetGunAxis() const { return gunAxis; }
    float GetShootCDTime() const { return shootCDTime; }
    float GetShootMaxCDTime() const { return shootMaxCDTime; }
    Transform* GetCanvas() const { return canvas.Get(); }
    // Who destroyed it, that shooter's seat and team; empty (kNoSeat) while alive or after a fall
    // off the field.
    const std::string& GetKiller() const { return killer_; }
    int GetKillerSeat() const { return killerSeat_; }
    int GetKillerTeam() const { return killerTeam_; }

    void Awake() final;
    void OnDestroy() final;
    void FixedUpdate() final;
    void OnCollisionEnter(const Collision& collision) final;

protected:
    // The controller's Start and Update begin with these.
    void CarStart();
    void CarUpdate();

    glm::vec3 moveVec{0.0f};
    float axisX = 0.0f;
    float axisY = 0.0f;
    float speed = 5.0f;
    float power = 20.0f;
    float maxPower = 30.0f;

private:
    void Move();
    void Turn();
    void Hurt(float damage, const std::string& source, int sourceSeat, int type, int killerTeamId,
              int bekilledTeamId);
    void Boom();
    void BreakApart();
    void Born();
    static int KillerTeam(int shooterLayer);

    std::string nickname;
    int teamId = 0;
    Ref<Animator> anim;
    Ref<Rigidbody> rig;
    bool isAlive = false;
    float health = 100.0f;
    float maxHealth = 100.0f;
    int temp_layer = 0;
    float speedR = 0.3f;
    glm::vec3 gunAxis{0.0f, 1.0f, 0.0f};
    float shootCDTime = 1.0f;
    float shootMaxCDTime = 1.0f;
    Ref<Transform> canvas;
    Ref<Text> nickname_text;
    // What TakeOver handed on, applied at the start.
    struct Carried {
        float health, shootCDTime, power;
    };
    std::optional<Carried> carried_;
    std::string killer_;
    int killerSeat_ = kNoSeat;
    int killerTeam_ = 0;
};
