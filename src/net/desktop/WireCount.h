#pragma once

#include <cstddef>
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
// Bytes written to the socket that the peer has not acknowledged yet (it stopped reading, or
// they are on their way); 0 where the kernel does not tell.
std::size_t UnacknowledgedBytes(int socket);

}  // namespace net
