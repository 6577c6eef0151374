/*
 * Records debug shapes into one process-wide state shared by all the static calls; each shape
 * copies the colour current when it is drawn, so a later SetColor leaves it unchanged.
 */
#include "platform/debug/DebugDraw.h"

namespace {

struct State {
    glm::vec4 color{1.0f};
    std::vector<DebugLine> lines;
    std::vector<DebugSphere> spheres;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void DebugDraw::SetColor(const glm::vec4& color) {
    state().color = color;
}

glm::vec4 DebugDraw::color() {
    return state().color;
}

void DebugDraw::DrawLine(const glm::vec3& from, const glm::vec3& to) {
    state().lines.push_back({from, to, state().color});
}

void DebugDraw::DrawSphere(const glm::vec3& center, float radius) {
    state().spheres.push_back({center, radius, state().color});
}

// Refers to the live list: a later draw may reallocate it and Clear empties it, so don't keep
// element references.
const std::vector<DebugLine>& DebugDraw::Lines() {
    return state().lines;
}

const std::vector<DebugSphere>& DebugDraw::Spheres() {
    return state().spheres;
}

void DebugDraw::Clear() {
    state().lines.clear();
    state().spheres.clear();
}
