#pragma once

#include <vector>

#include <glm/glm.hpp>

struct DebugLine {
    glm::vec3 from;
    glm::vec3 to;
    glm::vec4 color;
};

struct DebugSphere {
    glm::vec3 center;
    float radius;
    glm::vec4 color;
};

// Coloured lines and solid spheres drawn in world space by authoring code. Shapes are
// recorded until cleared, so tests can read them and the renderer can draw them in its
// debug view (then clear them for the next frame).
class DebugDraw {
public:
    // The colour of the shapes drawn from now on; white at start.
    static void SetColor(const glm::vec4& color);
    static glm::vec4 color();

    static void DrawLine(const glm::vec3& from, const glm::vec3& to);
    static void DrawSphere(const glm::vec3& center, float radius);

    static const std::vector<DebugLine>& Lines();
    static const std::vector<DebugSphere>& Spheres();
    // Forgets the recorded shapes; the colour stays.
    static void Clear();
};
