// The suites' main under node: node waits for pending timers (the ad network's) before it exits,
// so the result is reported by ending the runtime at once.
#include <emscripten.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    emscripten_force_exit(failed);
    return failed;
}
