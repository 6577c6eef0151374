/*
 * Reads and writes go straight to the clock of the current world and nothing is cached here, so a
 * call made while no world exists throws std::logic_error from World::Current.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

float Time::deltaTime() {
    return World::Current().clock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::Current().clock().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return World::Current().clock().fixedDeltaTime;
}
float Time::time() {
    return static_cast<float>(World::Current().clock().time);
}
float Time::timeScale() {
    return World::Current().clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so -0.5 halts game time instead of running it backwards.
    World::Current().clock().timeScale = scale < 0.0f ? 0.0f : scale;
}
long Time::frameCount() {
    return World::Current().clock().frameCount;
}
int Time::targetFrameRate() {
    return World::Current().clock().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    World::Current().clock().targetFrameRate = fps;
}
