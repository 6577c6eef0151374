// The input limit: a steady 60 a second passes, so does a burst after a stall; a flood does not.
#include <gtest/gtest.h>

#include "InputRateLimit.h"

namespace {

// How many of `count` messages, `interval` seconds apart from t = 10 s, are allowed.
int Allowed(InputRateLimit& limit, int count, double interval, double& t) {
    int allowed = 0;
    for (int i = 0; i < count; ++i, t += interval)
        allowed += limit.Allow(t) ? 1 : 0;
    return allowed;
}

TEST(InputRateLimit, SteadyAndBurstsPassFloodsDoNot) {
    const struct {
        const char* what;
        int count;
        double interval;
        int allowed;
    } cases[] = {
        {"30 a second for a minute", 1800, 1.0 / 30.0, 1800},
        {"60 a second for a minute", 3600, 1.0 / 60.0, 3600},
        {"60 at once after a stall", 60, 0.0, 60},
        {"1000 a second for a second: the burst, then 60 a second", 1000, 0.001, 60 + 59},
    };
    for (const auto& c : cases) {
        InputRateLimit limit(60);
        double t = 10.0;
        EXPECT_EQ(Allowed(limit, c.count, c.interval, t), c.allowed) << c.what;
    }
    // After a flood the limit recovers with time.
    InputRateLimit limit(60);
    double t = 10.0;
    Allowed(limit, 200, 0.0, t);
    EXPECT_FALSE(limit.Allow(t));
    EXPECT_TRUE(limit.Allow(t + 0.5));
}

}  // namespace
