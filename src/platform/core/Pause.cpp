/*
 * Keeps the reasons for pausing as bits in a world's clock and derives the time scale from them: 0
 * while a bit is set, otherwise 1.
 */
#include "platform/core/Pause.h"

#include "platform/core/World.h"

namespace {

unsigned Bit(Pause::Reason reason) {
    return static_cast<unsigned>(reason);
}

void Apply(Clock& clock, unsigned holds) {
    clock.pauseHolds = holds;
    clock.timeScale = holds != 0 ? 0.0f : 1.0f;
}

}  // namespace

void Pause::Hold(Reason reason) {
    Clock& clock = World::Current().clock();
    Apply(clock, clock.pauseHolds | Bit(reason));
}

void Pause::Release(Reason reason) {
    Release(World::Current(), reason);
}

void Pause::Release(World& world, Reason reason) {
    Clock& clock = world.clock();
    // Releasing a reason that is not held leaves the time scale untouched. With Player and Advert
    // held (5), releasing Advert leaves 1, so time stays stopped.
    if (clock.pauseHolds & Bit(reason))
        Apply(clock, clock.pauseHolds & ~Bit(reason));
}

bool Pause::IsHeld() {
    return World::Current().clock().pauseHolds != 0;
}

bool Pause::IsHeld(Reason reason) {
    return (World::Current().clock().pauseHolds & Bit(reason)) != 0;
}

void Pause::ReleaseAll() {
    Clock& clock = World::Current().clock();
    if (clock.pauseHolds != 0)
        Apply(clock, 0);
}
