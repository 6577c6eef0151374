/*
 * Reads a TCP socket's traffic totals and its unacknowledged bytes from the Linux kernel.
 */
#include "net/desktop/WireCount.h"

#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace net {

WireCount ReadWireCount(int socket) {
    constexpr std::uint64_t kHeaderBytes = 52;
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return {};
    // Adds an estimated header cost to the payload: 1000 bytes in 10 segments count as 1000 + 520
    // = 1520.
    return {info.tcpi_bytes_received + kHeaderBytes * info.tcpi_segs_in,
            info.tcpi_bytes_sent + kHeaderBytes * info.tcpi_segs_out};
}

std::size_t UnacknowledgedBytes(int socket) {
    int bytes = 0;
    return ioctl(socket, SIOCOUTQ, &bytes) == 0 && bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}

}  // namespace net
