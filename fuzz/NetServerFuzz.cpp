// The client's decoder of server messages without a snapshot stream: a message it accepts codes
// again and decodes to the same value (the heightmap's deflate may choose other bytes).
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "net/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = net::DecodeServer(std::span<const std::uint8_t>(data, size));
    if (!decoded) {
        FUZZ_CHECK(!decoded.error().text.empty());
        return 0;
    }
    const auto again = net::DecodeServer(net::Encode(decoded.value()));
    FUZZ_CHECK(again);
    FUZZ_CHECK(again.value() == decoded.value());
    return 0;
}
