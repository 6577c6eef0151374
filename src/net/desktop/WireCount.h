#pragma once

#include <cstdint>

namespace net {

// What a TCP socket has carried in each direction, with the IP and TCP headers of every
// segment (acknowledgements too) counted as 52 bytes (20 + 32 with timestamps).
struct WireCount {
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
};
// Zero where the kernel does not tell.
WireCount ReadWireCount(int socket);

}  // namespace net
