/*
 * Packs a heightmap as its resolution, three size floats and one zlib stream that runs to the end
 * of the bytes. Encoding predicts each sample from its neighbours, zigzags the difference and
 * splits it into two byte planes before deflating. Decoding inflates the planes and repeats the
 * same predictions on the samples rebuilt so far, so Predict has to give identical results on both
 * sides. Header values are checked before they size a buffer.
 */
#include "net/HeightmapCodec.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <zlib.h>

#include "net/ByteReader.h"
#include "net/ByteWriter.h"
#include "net/WireFormat.h"

namespace net {
namespace {

// The plane through the left, upper and upper-left neighbours, along the edges the one
// neighbour there is; wrapping 16-bit arithmetic, so every residual decodes.
std::uint16_t Predict(const std::vector<std::uint16_t>& h, std::size_t n, std::size_t row,
                      std::size_t column) {
    const std::size_t i = row * n + column;
    if (row == 0 && column == 0)
        return 0;
    if (row == 0)
        return h[i - 1];
    if (column == 0)
        return h[i - n];
    // With left 110, upper 105 and upper-left 100 the guess is 115, so a sample of 116 leaves a
    // residual of 1.
    return static_cast<std::uint16_t>(h[i - 1] + h[i - n] - h[i - n - 1]);
}

// Folds the sign into the low bit so that small negative residuals keep a zero high byte: 0xFFFF,
// which is -1, becomes 1, and 1 becomes 2.
std::uint16_t ZigZag(std::uint16_t residual) {
    const auto r = static_cast<std::int16_t>(residual);
    return static_cast<std::uint16_t>((residual << 1) ^ (r < 0 ? 0xFFFF : 0));
}

// The low bit picks between no change and flipping all bits: 3 gives 1 with its bits flipped,
// 0xFFFE, which is -2.
std::uint16_t UnZigZag(std::uint16_t z) {
    return static_cast<std::uint16_t>((z >> 1) ^ (0u - (z & 1u)));
}

bool GoodSize(const glm::vec3& size) {
    for (int i = 0; i < 3; ++i) {
        // The finite test is needed for NaN, which would pass the comparison with 0.
        if (!std::isfinite(size[i]) || size[i] <= 0.0f)
            return false;
    }
    return true;
}

// Low bytes of every zigzagged residual, then the high bytes: the high plane is nearly all
// zeros on smooth ground, and deflate finds long runs in it.
std::vector<std::uint8_t> Residuals(const Heightmap& map) {
    const std::size_t n = map.resolution;
    const std::size_t count = n * n;
    std::vector<std::uint8_t> planes(2 * count);
    for (std::size_t row = 0; row < n; ++row) {
        for (std::size_t column = 0; column < n; ++column) {
            const std::size_t i = row * n + column;
            const std::uint16_t z =
                ZigZag(static_cast<std::uint16_t>(map.samples[i] - Predict(map.samples, n, row, column)));
            planes[i] = static_cast<std::uint8_t>(z);
            planes[count + i] = static_cast<std::uint8_t>(z >> 8);
        }
    }
    return planes;
}

std::vector<std::uint16_t> Samples(const std::vector<std::uint8_t>& planes, std::size_t n) {
    const std::size_t count = n * n;
    std::vector<std::uint16_t> h(count);
    // Row by row and left to right, because Predict reads the samples to the left and above, which
    // must already be rebuilt.
    for (std::size_t row = 0; row < n; ++row) {
        for (std::size_t column = 0; column < n; ++column) {
            const std::size_t i = row * n + column;
            const auto z = static_cast<std::uint16_t>(planes[i] | planes[count + i] << 8);
            h[i] = static_cast<std::uint16_t>(Predict(h, n, row, column) + UnZigZag(z));
        }
    }
    return h;
}

// Inflates a whole zlib stream into exactly out.size() bytes.
bool InflateExactly(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
    // Zeroed so that zlib uses its default allocators and sees no input yet.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // The end of the stream alone isn't enough: bytes left in the input mean trailing data, and
    // room left in the output means too few samples. A stream that holds too much never reaches
    // its end in this buffer.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0 && stream.avail_out == 0;
    // Frees zlib's state on success and failure alike, so it comes before the return.
    inflateEnd(&stream);
    return whole;
}

}  // namespace

std::vector<std::uint8_t> EncodeHeightmap(const Heightmap& map) {
    wire::Require(map.resolution >= kMinHeightmapResolution && map.resolution <= kMaxHeightmapResolution,
                  "heightmap resolution");
    wire::Require(map.samples.size() == std::size_t{map.resolution} * map.resolution,
                  "heightmap sample count");
    wire::Require(GoodSize(map.size), "heightmap size");
    ByteWriter out;
    out.U16(map.resolution);
    for (int i = 0; i < 3; ++i)
        out.F32(map.size[i]);
    const std::vector<std::uint8_t> planes = Residuals(map);
    // Room for the worst case; compress2 then overwrites packedSize with the size it used, and the
    // vector is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(planes.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, planes.data(), static_cast<uLong>(planes.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("heightmap deflate failed");
    packed.resize(packedSize);
    // No length goes before the stream, so the decoder treats all the remaining bytes as part of
    // it.
    out.Bytes(packed);
    return out.Take();
}

Decoded<Heightmap> DecodeHeightmap(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    Heightmap map;
    map.resolution = in.U16();
    for (int i = 0; i < 3; ++i)
        map.size[i] = in.F32("heightmap size");
    // Returned at once as Oversized; the lower bound is left to Check, which makes it a BadValue.
    if (in.ok() && map.resolution > kMaxHeightmapResolution) {
        return DecodeError{DecodeErrorKind::Oversized, "heightmap resolution " +
                                                           std::to_string(map.resolution) + ", at most " +
                                                           std::to_string(kMaxHeightmapResolution)};
    }
    in.Check(map.resolution >= kMinHeightmapResolution, "heightmap resolution");
    in.Check(GoodSize(map.size), "heightmap size");
    const auto packed = in.Bytes(in.remaining());
    // Must stay ahead of the allocation: past this point the resolution is within its bounds, so
    // the 2 × resolution² bytes are bounded too.
    if (auto error = in.Finish())
        return *error;
    std::vector<std::uint8_t> planes(2 * std::size_t{map.resolution} * map.resolution);
    if (!InflateExactly(packed, planes)) {
        return DecodeError{DecodeErrorKind::BadValue,
                           "heightmap samples do not inflate to " + std::to_string(planes.size()) + " bytes"};
    }
    map.samples = Samples(planes, map.resolution);
    return map;
}

}  // namespace net
