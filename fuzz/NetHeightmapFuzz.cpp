// The heightmap's decoder: a heightmap it accepts has resolution² samples and codes to bytes that
// decode to it again.
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "net/HeightmapCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = net::DecodeHeightmap(std::span<const std::uint8_t>(data, size));
    if (!decoded)
        return 0;
    const net::Heightmap& map = decoded.value();
    FUZZ_CHECK(map.samples.size() == std::size_t{map.resolution} * map.resolution);
    const auto again = net::DecodeHeightmap(net::EncodeHeightmap(map));
    FUZZ_CHECK(again);
    FUZZ_CHECK(again.value() == map);
    return 0;
}
