#pragma once

#include <algorithm>

// At most `rate` messages a second on average with bursts of up to `rate` at once: a client
// whose inputs were held up in the network may send them together, one that floods may not.
class InputRateLimit {
public:
    explicit InputRateLimit(double rate) : rate_(rate), tokens_(rate) {}

    // A message arriving at `now` seconds; false when it is one too many.
    bool Allow(double now) {
        if (started_)
            tokens_ = std::min(rate_, tokens_ + (now - last_) * rate_);
        started_ = true;
        last_ = now;
        if (tokens_ < 1.0)
            return false;
        tokens_ -= 1.0;
        return true;
    }

private:
    double rate_;
    double tokens_;
    double last_ = 0.0;
    bool started_ = false;
};
