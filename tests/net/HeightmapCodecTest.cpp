/*
 * Checks that terrain heightmaps survive being packed into bytes, and that bad packings are
 * refused with the right kind of error. Good maps go through EncodeHeightmap and DecodeHeightmap
 * and must come back equal; bad ones are put together by hand from Header and Deflated, which
 * check nothing. The last test covers the step before the codec, where normalised floats become
 * 16-bit centimetre samples and return.
 */
#include <cmath>
#include <limits>
#include <random>

#include <zlib.h>

#include <gtest/gtest.h>

#include "Samples.h"
#include "net/ByteWriter.h"
#include "net/HeightmapCodec.h"
#include "net/TerrainSamples.h"

using namespace net;

namespace {

// Writes the 14 bytes that stand before the packed samples: two for the resolution, then four for
// each of the three sizes. A NaN size or a resolution of 1 goes in as given.
std::vector<std::uint8_t> Header(std::uint16_t resolution, glm::vec3 size) {
    ByteWriter out;
    out.U16(resolution);
    for (int i = 0; i < 3; ++i)
        out.F32(size[i]);
    return out.Take();
}

std::vector<std::uint8_t> Deflated(std::vector<std::uint8_t> header, const std::vector<std::uint8_t>& raw) {
    // zlib needs room for the worst case up front, then sets size to the bytes it really wrote.
    // Only that many are appended, since leftover zeros would count as bytes after the stream.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    header.insert(header.end(), packed.begin(), packed.begin() + static_cast<long>(size));
    return header;
}

}  // namespace

// Smooth ground, cliffs that wrap the 16-bit prediction, and noise all come back sample for sample.
TEST(HeightmapCodecTest, EveryHeightmapComesBackExactly) {
    std::mt19937 random(9);
    std::uniform_int_distribution<int> any(0, 65535);
    Heightmap noise{33, {10.0f, 655.0f, 10.0f}, {}};
    for (int i = 0; i < 33 * 33; ++i)
        noise.samples.push_back(static_cast<std::uint16_t>(any(random)));
    // From the plane through its three neighbours the last sample is expected at 0 + 0 - 65535 =
    // -65535, which is 1 in 16 bits, while it really is 65535. It only comes back right if coding
    // and decoding wrap alike.
    Heightmap cliffs{kMinHeightmapResolution, {1.0f, 1.0f, 1.0f}, {65535, 0, 0, 65535}};
    for (const Heightmap& map :
         {SampleHeightmap(kMaxHeightmapResolution), SampleHeightmap(128), noise, cliffs}) {
        const auto decoded = DecodeHeightmap(EncodeHeightmap(map));
        ASSERT_TRUE(decoded) << decoded.error().text;
        EXPECT_EQ(decoded.value(), map);
    }
}

// Rolling hills 20 m high at 1 cm: the plane through three neighbours predicts each sample to
// within a few centimetres where the one beside it misses by up to metres, so 32 KB of samples
// deflate to under a quarter.
TEST(HeightmapCodecTest, SmoothGroundCodesSmall) {
    Heightmap hills{128, {200.0f, 50.0f, 200.0f}, {}};
    for (int row = 0; row < 128; ++row) {
        for (int column = 0; column < 128; ++column) {
            const double h = 2500 + 1000 * std::sin(column / 9.0) * std::cos(row / 13.0) +
                             700 * std::sin((row + column) / 17.0);
            hills.samples.push_back(static_cast<std::uint16_t>(std::lround(h)));
        }
    }
    const auto bytes = EncodeHeightmap(hills);
    EXPECT_LT(bytes.size(), 8000u);  // 6.8 KB; the left neighbour alone gives 14.9
    EXPECT_EQ(DecodeHeightmap(bytes).value(), hills);
}

TEST(HeightmapCodecTest, BadHeightmapsAreRefused) {
    const glm::vec3 size{200.0f, 50.0f, 200.0f};
    const std::vector<std::uint8_t> four(2 * 4 * 4, 0);
    auto good = Deflated(Header(4, size), four);
    ASSERT_TRUE(DecodeHeightmap(good));
    // A zlib stream ends with a checksum, so this cut takes a byte of that and none of the
    // samples.
    auto cut = good;
    cut.pop_back();
    auto extra = good;
    extra.push_back(0);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        DecodeErrorKind kind;
    } cases[] = {
        {"header cut short", Header(4, size), DecodeErrorKind::BadValue},
        {"resolution 1", Deflated(Header(1, size), {0, 0}), DecodeErrorKind::BadValue},
        {"resolution 258", Deflated(Header(258, size), four), DecodeErrorKind::Oversized},
        {"NaN size", Deflated(Header(4, {std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f}), four),
         DecodeErrorKind::BadValue},
        {"no height range", Deflated(Header(4, {1.0f, 0.0f, 1.0f}), four), DecodeErrorKind::BadValue},
        {"fewer samples", Deflated(Header(4, size), std::vector<std::uint8_t>(31, 0)),
         DecodeErrorKind::BadValue},
        {"more samples", Deflated(Header(4, size), std::vector<std::uint8_t>(33, 0)),
         DecodeErrorKind::BadValue},
        {"deflate cut short", cut, DecodeErrorKind::BadValue},
        {"bytes after the stream", extra, DecodeErrorKind::BadValue},
        {"not deflate at all",
         [&] {
             auto raw = Header(4, size);
             raw.insert(raw.end(), four.begin(), four.end());
             return raw;
         }(),
         DecodeErrorKind::BadValue},
    };
    for (const Case& c : cases) {
        const auto decoded = DecodeHeightmap(c.bytes);
        ASSERT_FALSE(decoded) << c.name;
        EXPECT_EQ(decoded.error().kind, c.kind) << c.name << ": " << decoded.error().text;
    }
    // Three bytes end inside the header and count as Truncated; a whole header with a missing or
    // cut stream is BadValue.
    EXPECT_EQ(DecodeHeightmap(std::vector<std::uint8_t>(3, 0)).error().kind, DecodeErrorKind::Truncated);
}

// The terrain's normalised heights go to centimetres of its height range and back within half a
// centimetre; heights outside [0, 1] arrive at the nearer end, as the terrain stores them.
TEST(HeightmapCodecTest, TerrainHeightsTravelToTheCentimetre) {
    const float range = 50.0f;
    std::vector<float> heights;
    for (int i = 0; i < 9; ++i)
        heights.push_back(0.123456f * static_cast<float>(i));
    heights[7] = -0.5f;
    heights[8] = 1.5f;
    const Heightmap map = HeightmapFromNormalised(heights, 3, {200.0f, range, 200.0f});
    EXPECT_EQ(map.samples[1], 617);  // 0.123456 × 50 units = 6.1728 units
    const std::vector<float> back = NormalisedHeights(map);
    // For i = 1, 617 steps of 0.01 m over 50 m give 0.1234, which is 0.000056 off; half a
    // centimetre in 50 m allows 0.0001.
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(back[i], heights[i], 0.005f / range) << i;
    EXPECT_EQ(back[7], 0.0f);
    EXPECT_EQ(back[8], 1.0f);

    // A patch does not carry the height range, so the same one must be given on the way out and on
    // the way back for it to agree with the map.
    const CraterPatch patch = PatchFromNormalised(10, 20, 3, 2, std::span(heights).first(6), range);
    EXPECT_EQ(patch.samples, std::vector<std::uint16_t>(map.samples.begin(), map.samples.begin() + 6));
    const std::vector<float> patchBack = NormalisedHeights(patch, range);
    EXPECT_EQ(patchBack, std::vector<float>(back.begin(), back.begin() + 6));
    // There are as many heights as the sides ask for, so it is the side itself that is refused.
    EXPECT_THROW(
        PatchFromNormalised(0, 0, kMaxPatchSide + 1, 1, std::vector<float>(kMaxPatchSide + 1), range),
        std::invalid_argument);
    // Resolution 4 needs 16 heights and gets 9.
    EXPECT_THROW(HeightmapFromNormalised(heights, 4, {1, 1, 1}), std::invalid_argument);
}
