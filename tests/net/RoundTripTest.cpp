/*
 * Checks that client and server messages survive the wire format. One test feeds samples through
 * Encode and the matching decoder and collects variant indices, so a message or event kind without
 * a sample fails it. The other starts from values between grid points, where equality cannot hold:
 * it bounds the error field by field and then requires a second encoding to give the same bytes.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "Samples.h"
#include "net/Codec.h"

using namespace net;

namespace {

// Each sample decodes to exactly what was encoded; returns the message kinds seen.
template <class Message, class DecodeFn>
std::set<std::size_t> ExpectRoundTrips(const std::vector<Message>& samples, DecodeFn decode) {
    std::set<std::size_t> kinds;
    for (const Message& message : samples) {
        kinds.insert(message.index());
        const auto decoded = decode(Encode(message));
        EXPECT_TRUE(decoded) << "kind " << message.index() << ": " << decoded.error().text;
        // EXPECT_TRUE does not stop the function, so the value is read only when there is one.
        if (decoded) {
            EXPECT_EQ(decoded.value(), message) << "kind " << message.index();
        }
    }
    return kinds;
}

}  // namespace

// Every message kind and every event kind decodes to exactly what was encoded.
TEST(RoundTripTest, EveryMessageComesBackUnchanged) {
    const auto client =
        ExpectRoundTrips(ClientSamples(), [](const auto& bytes) { return DecodeClient(bytes); });
    EXPECT_EQ(client.size(), std::variant_size_v<ClientMessage>);
    const auto server =
        ExpectRoundTrips(ServerSamples(), [](const auto& bytes) { return DecodeServer(bytes); });
    EXPECT_EQ(server.size(), std::variant_size_v<ServerMessage>);
    std::set<std::size_t> events;
    for (const ServerMessage& message : ServerSamples()) {
        if (const auto* list = std::get_if<Events>(&message)) {
            for (const Event& e : list->list)
                events.insert(e.index());
        }
    }
    EXPECT_EQ(events.size(), std::variant_size_v<Event>);
}

// Off-grid values come back within their step and code to the same bytes again.
TEST(RoundTripTest, OffGridValuesSettleOnTheGrid) {
    Input input{5, {{{0.3f, -0.71f}, 0.123f, -0.999f, 0.5f, true}}};
    const auto first = DecodeClient(Encode(input));
    ASSERT_TRUE(first);
    const auto& frame = std::get<Input>(first.value()).frames.at(0);
    // Half a step of 1/127 is about 0.0039. For the stick, 0.3 * 127 = 38.1, and the nearest grid
    // value 38/127 is about 0.0008 away.
    EXPECT_NEAR(frame.stick.x, 0.3f, 0.5f / 127);
    EXPECT_NEAR(frame.stick.y, -0.71f, 0.5f / 127);
    EXPECT_NEAR(frame.turn, 0.123f, 0.5f / 127);
    EXPECT_NEAR(frame.lift, -0.999f, 0.5f / 127);
    // 0.5 * 255 = 127.5 lies exactly between two steps, so the error is the full half step and the
    // factor 1.001 leaves room for float rounding.
    EXPECT_NEAR(frame.power, 0.5f, 0.5f / 255 * 1.001f);
    EXPECT_EQ(Encode(first.value()), Encode(input));

    Snapshot snapshot{10,
                      2,
                      {VehicleState{4,
                                    1,
                                    {33.3f, 2.2f, 111.1f},
                                    glm::angleAxis(1.0f, glm::vec3(0, 1, 0)),
                                    0.4f,
                                    -2.0f,
                                    57.4f,
                                    kVehicleAlive}}};
    const auto again = DecodeServer(Encode(snapshot));
    ASSERT_TRUE(again);
    const VehicleState& v = std::get<Snapshot>(again.value()).vehicles.at(0);
    // Each axis may be off by half of 1/256, so the distance is at most that times the square root
    // of 3, about 0.0034.
    EXPECT_LE(glm::length(v.position - snapshot.vehicles[0].position), 0.5f / 256 * std::sqrt(3.0f));
    EXPECT_EQ(v.health, 57.0f);
    EXPECT_EQ(Encode(again.value()), Encode(snapshot));
}
