#pragma once

#include <vector>

#include <glm/glm.hpp>

// The way a shot takes from the muzzle, in short chords, as far as the first ground it meets: a
// straight line to the aim point, or a lob's arc under gravity. Robots read it before they fire.
class ShotPath {
public:
    // Samples along a straight shot, in units, and along a lob, in seconds of flight; and the
    // longest flight followed.
    static constexpr float kStraightStep = 1.0f;
    static constexpr float kLobStep = 0.1f;
    static constexpr float kLongestLob = 10.0f;

    static ShotPath Straight(const glm::vec3& from, const glm::vec3& to, unsigned groundMask);
    static ShotPath Lob(const glm::vec3& from, const glm::vec3& velocity, float g, unsigned groundMask);

    // The nearest the path passes to `p`.
    float DistanceTo(const glm::vec3& p) const;
    // Where the path ends: the ground it meets, or the end of the line or of the flight followed.
    const glm::vec3& End() const { return points.back(); }

private:
    void Start(const glm::vec3& from, unsigned groundMask);
    // Adds the chord to `to`; false once the ground has cut the path short.
    bool Extend(const glm::vec3& to, unsigned groundMask);

    std::vector<glm::vec3> points;
    // Height of the last sample above the ground under it.
    float clearance = 0.0f;
    bool landed = false;
};
