// The room server's flags: its own, battle-sim's where they overlap, and the faults.
#include <gtest/gtest.h>

#include "RoomServerOptions.h"

namespace {

TEST(RoomServerOptions, FlagsAndFaults) {
    std::string error;
    const auto o = ParseRoomServerOptions(
        {"--port", "4100", "--address", "127.0.0.1", "--map", "2", "--players", "40", "--robot-kinds", "1,2",
         "--robot-difficulty", "hard", "--seed", "9", "--time-limit", "300"},
        error);
    // The parser's result can be empty, so the test stops here, showing the reason, before o is
    // dereferenced below.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->port, 4100);
    EXPECT_EQ(o->address, "127.0.0.1");
    EXPECT_EQ(o->room.sim.map, 2);
    EXPECT_EQ(o->room.sim.players, 40);
    EXPECT_EQ(o->room.sim.robotKinds, (std::vector<int>{1, 2}));
    EXPECT_EQ(o->room.sim.robotDifficulty, 2);
    EXPECT_EQ(o->room.sim.seed, 9u);
    EXPECT_EQ(o->room.sim.timeLimit, 300.0f);
    // No arguments at all make a valid run, and the port is then 0.
    EXPECT_EQ(ParseRoomServerOptions({}, error)->port, 0);

    // 65536 is one above the largest 16-bit port, 65535. The -1 after --port is taken as its value
    // and not as another flag, so the fault is a bad value.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } faults[] = {
        {{"--port", "65536"}, "bad value for --port: 65536"},
        {{"--port", "-1"}, "bad value for --port: -1"},
        {{"--port"}, "--port needs a value"},
        {{"--address", ""}, "bad value for --address: "},
        {{"--map", "3"}, "bad value for --map: 3"},
        {{"--autopilot", "1"}, "unknown flag --autopilot"},
        {{"--repeat", "2"}, "unknown flag --repeat"},
        {{"--bogus", "1"}, "unknown flag --bogus"},
    };
    for (const auto& f : faults) {
        // Emptied for each case, so that a message left by the case before cannot match.
        error.clear();
        EXPECT_FALSE(ParseRoomServerOptions(f.args, error)) << f.args[0];
        EXPECT_EQ(error, f.error);
    }
}

}  // namespace
