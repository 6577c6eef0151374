#include "app/FramePacer.h"

double FramePacer::Delay(double now, int targetFrameRate) const {
    if (targetFrameRate <= 0 || !started_)
        return 0.0;
    return nextDue_ > now ? nextDue_ - now : 0.0;
}

void FramePacer::FrameStarted(double now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        started_ = false;
        return;
    }
    const double period = 1.0 / targetFrameRate;
    // Due times advance by whole periods so the average rate holds even when sleeps overshoot.
    if (!started_ || now - nextDue_ > period) {
        nextDue_ = now + period;
    } else {
        nextDue_ += period;
    }
    started_ = true;
}
