#pragma once

// Holds the loop to a target frame rate. Pure timing arithmetic: the caller sleeps.
class FramePacer {
public:
    // Seconds to wait from `now` before the next frame may start; 0 when the target is 0 or
    // below (as fast as possible) or the frame is already due.
    double Delay(double now, int targetFrameRate) const;
    // Call when a frame starts. A loop that fell more than a frame behind starts afresh
    // instead of racing to catch up.
    void FrameStarted(double now, int targetFrameRate);

private:
    double nextDue_ = 0.0;
    bool started_ = false;
};
