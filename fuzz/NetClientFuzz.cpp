// The server's decoder of client messages: whatever arrives, a message it accepts codes back to
// exactly the bytes it came from (one form per message), and nothing else is accepted.
#include <algorithm>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "net/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto decoded = net::DecodeClient(bytes);
    if (!decoded) {
        FUZZ_CHECK(!decoded.error().text.empty());
        return 0;
    }
    const auto again = net::Encode(decoded.value());
    FUZZ_CHECK(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));
    return 0;
}
