/*
 * Turns the command line into a MatchmakerOptions, or into an error text for main to print. One
 * loop reads the flags from left to right, each with its value, and stops at the first bad one.
 * Rules that join several flags are checked after the loop, so the flags may come in any order.
 */
#include "MatchmakerOptions.h"

#include <charconv>

// main prints this to stdout for --help and to stderr after a parse error. The text is separate
// from the parser, so a new flag or range has to be changed in both.
const char* const kMatchmakerUsage =
    "usage: matchmaker [--host ADDRESS] [--port N]\n"
    "                  (--room-server PATH [--seats N] [--max-rooms N] [--room-arg FLAG]...\n"
    "                   | --agones-allocator HOST:PORT [--namespace NS] [--fleet NAME]\n"
    "                     [--client-cert PEM --client-key PEM --ca PEM | --plain-http])\n"
    "--room-server starts local room-server processes on loopback ports: for a developer's machine\n"
    "and CI only. In production the orchestrator's allocator service gives the rooms.\n"
    "--port 0 picks a free port; the matchmaker prints `listening on PORT`.\n";

namespace {
// The whole text must be one decimal number within the bounds: "80x", " 80", "+80" and an empty
// text all fail, and so does a number too big for long. A number outside the bounds is still
// written to out, so use out only after true.
bool ToInt(const std::string& text, long low, long high, long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}
}  // namespace

std::optional<MatchmakerOptions> ParseMatchmakerOptions(const std::vector<std::string>& args,
                                                        std::string& error) {
    MatchmakerOptions o;
    bool local = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        const bool bare = flag == "--plain-http";
        if (!bare && i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like, so --room-arg can pass
        // on a text that itself begins with dashes. The increment makes the loop skip the value.
        const std::string value = bare ? "" : args[++i];
        long n = 0;
        if (flag == "--host") {
            o.host = value;
        } else if (flag == "--port") {
            if (!ToInt(value, 0, 65535, n)) {
                error = "--port is 0 to 65535";
                return std::nullopt;
            }
            o.port = static_cast<unsigned short>(n);
        } else if (flag == "--room-server") {
            o.localOptions.roomServer = value;
            local = true;
        } else if (flag == "--seats") {
            if (!ToInt(value, 1, 40, n)) {
                error = "--seats is 1 to 40";
                return std::nullopt;
            }
            o.localOptions.seatsPerRoom = static_cast<int>(n);
        } else if (flag == "--max-rooms") {
            if (!ToInt(value, 1, 256, n)) {
                error = "--max-rooms is 1 to 256";
                return std::nullopt;
            }
            o.localOptions.maxRooms = static_cast<int>(n);
        } else if (flag == "--room-arg") {
            // Unlike the other flags, where the last one given wins, this one adds up; Spawn
            // passes the values on in this order.
            o.localOptions.args.push_back(value);
        } else if (flag == "--agones-allocator") {
            // Splits at the last colon: "alloc:8443" gives host "alloc" and port 8443. An empty
            // host is refused, and so is port 0, which --port accepts, because this is a port to
            // connect to.
            const auto colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0 || !ToInt(value.substr(colon + 1), 1, 65535, n)) {
                error = "--agones-allocator is HOST:PORT";
                return std::nullopt;
            }
            o.agones = true;
            o.agonesOptions.host = value.substr(0, colon);
            o.agonesOptions.port = static_cast<unsigned short>(n);
        } else if (flag == "--namespace") {
            o.agonesOptions.ns = value;
        } else if (flag == "--fleet") {
            o.agonesOptions.fleet = value;
        } else if (flag == "--client-cert") {
            o.agonesOptions.certFile = value;
        } else if (flag == "--client-key") {
            o.agonesOptions.keyFile = value;
        } else if (flag == "--ca") {
            o.agonesOptions.caFile = value;
        } else if (flag == "--plain-http") {
            o.agonesOptions.tls = false;
        } else {
            error = "unknown flag " + flag;
            return std::nullopt;
        }
    }
    // The two are equal when both allocators were named or neither was; exactly one must be
    // chosen.
    if (local == o.agones) {
        error = "give either --room-server or --agones-allocator";
        return std::nullopt;
    }
    // Only the certificate and its key are required; without --ca, caFile keeps its default.
    if (o.agones && o.agonesOptions.tls &&
        (o.agonesOptions.certFile.empty() || o.agonesOptions.keyFile.empty())) {
        error =
            "the allocator service wants mutual TLS: give --client-cert and --client-key (or --plain-http on "
            "loopback)";
        return std::nullopt;
    }
    return o;
}
