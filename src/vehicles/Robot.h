#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "vehicles/Car.h"
#include "vehicles/RobotDifficulty.h"
#include "vehicles/ShotPath.h"

// A computer-driven vehicle: once a second it looks for the nearest enemy within 40 units;
// it turns towards it, brings its gun to the launch direction (a lob for the cannon, a
// straight line otherwise) and fires, halts at medium range and drives off when too close.
// Without an enemy it roams towards a random point on the far side.
class Robot : public Cloneable<Robot, Car> {
public:
    // Set by the spawner before the robot starts; the default is the normal robot.
    RobotDifficulty difficulty;

    static constexpr float kSearchRadius = 40.0f;
    static constexpr float kTooClose = 10.0f;
    static constexpr float kHaltRange = 30.0f;
    // The body-turn input while not aligned; also taken when the target lies exactly on the
    // forward-backward line.
    static constexpr float kTurnInput = 10.0f;
    // The gun stops and fires once its launch direction's height is this near the wanted one.
    static constexpr float kStopBand = 0.01f;

    // The launch velocity of a lob from `muzzle` to `target` whose apex lies `apex` above the
    // higher of the two, under gravity of magnitude `g`.
    static glm::vec3 LobVelocity(const glm::vec3& muzzle, const glm::vec3& target, float apex, float g);
    // The steepest lob a cannon robot takes, inside the gun's 50° limit so the gun can match it.
    static constexpr float kSteepestLob = 48.0f;
    // The launch velocity at `elevation` degrees that passes through `target`; false when the
    // target lies too steeply above for any speed.
    static bool LobAtElevation(const glm::vec3& muzzle, const glm::vec3& target, float elevation, float g,
                               glm::vec3& velocity);

    // A robot holds fire while a team mate stands this near the shot's way to its aim point.
    static constexpr float kMateClearance = 3.0f;
    // How far from a cannon shell's landing point a vehicle's root may stand and still be hurt:
    // the 3-unit burst, and the largest hull's half diagonal. A cannon robot takes no lob that
    // lands this near itself, nor fires one that lands this near a team mate.
    static constexpr float kBlastReach = 5.5f;
    // Ground this close beyond the muzzle is struck as the shell leaves.
    static constexpr float kMuzzleClearance = 0.5f;
    // Apexes a cannon robot draws for one solution before it gives up on this frame.
    static constexpr int kLobDraws = 4;

    const glm::vec3& GetAim() const { return aim; }
    bool FoundEnemy() const { return findEnemy; }
    float GetNeedPower() const { return need_power; }
    const glm::vec3& GetVelocity() const { return velocity; }
    bool IsGunTurning() const { return beginGunTurn; }
    glm::vec3 GetMoveVec() const { return moveVec; }
    float GetAxisX() const { return axisX; }
    float GetAxisY() const { return axisY; }
    int GetShotsAtTarget() const { return shotsAtTarget; }

private:
    void Start() override;
    void Update() override;
    void CheckEnemy();
    void CheckAimRotation();
    void CountAngleAndPower(const glm::vec3& aim);
    void CountAngle(const glm::vec3& aim);
    void ChangeAxisY();
    void StopMoveVec();
    // The way a shot launched so would take; whether a team mate stands in it or a cannon's lob
    // comes down on the cannon itself; and so whether the shot now in the gun waits.
    ShotPath PlannedShot(const glm::vec3& launch) const;
    bool MateInLine(const ShotPath& path) const;
    bool LandsOnItself(const ShotPath& path) const;
    bool HoldsFire() const;
    // Ground between the gun's pivot and just past its muzzle.
    bool BarrelInGround() const;
    void DriveAwayFrom(const glm::vec3& target);
    // Where to aim at `target`, standing at `at`, by the difficulty's error and lead.
    glm::vec3 AimPointAt(SceneObject* target, const glm::vec3& at);

    float YThanAim = 5.0f;
    bool beginGunTurn = false;
    // The gun's lift a frame ago, and for how many frames a turning gun has not moved.
    float lastGunLift_ = 2.0f;
    int gunStillFrames_ = 0;
    static constexpr float kGunStill = 1e-5f;
    static constexpr int kGunStillFrames = 3;
    glm::vec3 velocity{0.0f};
    float need_power = 0.0f;
    std::string enemyLayer;
    glm::vec2 randomAimArea{0.0f};
    glm::vec3 aim{0.0f};
    bool findEnemy = false;
    // The difficulty's memory of the enemy it shoots at.
    Ref<SceneObject> target;
    glm::vec3 targetLastSeen{0.0f};
    int shotsAtTarget = 0;
};
