#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"

class SceneObject;

// An aircraft that circles a random point over the battleground at a fixed height and drops
// a copy of one of its props every 10 to 39 seconds.
class Plane : public Cloneable<Plane> {
public:
    std::vector<Ref<SceneObject>> props;
    // False when another (a server online) picks the aims and drops the props: the plane only
    // flies, as Follow last told it.
    bool steersItself = true;

    // The plane took a new aim (its flight follows from where it is, its heading and the aim),
    // and it dropped a copy of props[index].
    static inline Event<Plane*> onNewAim;
    static inline Event<Plane*, SceneObject*, int> onDrop;

    float speedValue() const { return speed; }
    glm::vec3 aimPoint() const { return aim; }
    // Flies on from where that plane was `secondsAgo`: at `position` along `velocity` towards
    // `aim`. Followed, it flies in that plane's frames of kFollowStep, so the two stay together.
    void Follow(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& aim, float secondsAgo);
    static constexpr float kFollowStep = 1.0f / 120.0f;

    void Start() override;
    void Update() override;

private:
    void Move(float dt);
    void Turn(float dt);
    void ChangeAim();
    Routine Airdrop();

    float speed = 0.0f;
    glm::vec3 aim{0.0f};
    float high = 0.0f;
    // Followed: time not yet flown.
    float unflown_ = 0.0f;
};
