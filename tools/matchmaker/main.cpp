// The matchmaker: players' tickets in, seats in rooms out. Runs until SIGTERM or SIGINT.
#include <csignal>
#include <cstdio>
#include <memory>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/signal_set.hpp>

#include "HttpFront.h"
#include "Matchmaker.h"
#include "MatchmakerOptions.h"

// Builds the parts in the order they depend on each other, then runs the io_context until a
// signal. Returns 2 for bad options, 1 when the port cannot be opened and 0 after --help or a
// normal stop.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Checked before parsing, so --help works even beside flags that would be refused.
    for (const auto& a : args)
        if (a == "--help") {
            std::fputs(kMatchmakerUsage, stdout);
            return 0;
        }
    std::string error;
    const auto options = ParseMatchmakerOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "matchmaker: %s\n%s", error.c_str(), kMatchmakerUsage);
        return 2;
    }
    // Declared first so that it is destroyed last: the allocator, the matchmaker and the front all
    // hold on to it.
    boost::asio::io_context io;
    std::unique_ptr<Allocator> allocator;
    try {
        if (options->agones)
            allocator = std::make_unique<AgonesAllocator>(io, options->agonesOptions);
        else
            allocator = std::make_unique<LocalAllocator>(io, options->localOptions);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "matchmaker: %s\n", e.what());
        return 2;
    }
    Matchmaker matchmaker(io, *allocator);
    boost::system::error_code ec;
    // Takes numeric addresses only and looks up no names, so "localhost" is refused.
    const auto address = boost::asio::ip::make_address(options->host, ec);
    if (ec) {
        std::fprintf(stderr, "matchmaker: --host %s is not an address\n", options->host.c_str());
        return 2;
    }
    std::unique_ptr<HttpFront> front;
    try {
        front = std::make_unique<HttpFront>(io, matchmaker,
                                            boost::asio::ip::tcp::endpoint(address, options->port));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "matchmaker: cannot listen on %s:%u: %s\n", options->host.c_str(), options->port,
                     e.what());
        return 1;
    }
    std::printf("listening on %u\n", front->port());
    // Output to a pipe is buffered, so without the flush a program waiting for this line would not
    // see it.
    std::fflush(stdout);
    boost::asio::signal_set stop(io, SIGTERM, SIGINT);
    // Stopping makes run return without waiting for open tickets; local rooms are ended later, by
    // the allocator's destructor.
    stop.async_wait([&io](boost::system::error_code, int) { io.stop(); });
    io.run();
    std::printf("matchmaker: stopped after %ld matched and %ld expired tickets\n", matchmaker.matched(),
                matchmaker.expired());
    return 0;
}
