/*
 * Splits the command line in two: the port and address are read here, and the other words go on,
 * in their order, to ParseSimOptions. Flags that a room doesn't take end the parsing with an
 * error.
 */
#include "RoomServerOptions.h"

#include <algorithm>

#include "ParseNumber.h"

std::optional<RoomServer::Options> ParseRoomServerOptions(const std::vector<std::string>& args,
                                                          std::string& error) {
    RoomServer::Options o;
    std::vector<std::string> battle;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // A room has no autopilot of its own and plays its battle once.
        static const char* const kNotHere[] = {"--autopilot", "--repeat", "--check-ground"};
        if (std::find(std::begin(kNotHere), std::end(kNotHere), flag) != std::end(kNotHere)) {
            error = "unknown flag " + flag;
            return std::nullopt;
        }
        if (flag != "--port" && flag != "--address") {
            // The values of battle flags pass through here too, one word at a time.
            battle.push_back(flag);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        int number = 0;
        bool ok = true;
        if (flag == "--port") {
            ok = ParseNumber(value, number) && number >= 0 && number <= 65535;
            // A number out of range is cut to 16 bits here, 70000 to 4464, but ok is then false
            // and `o` is dropped. Port 0 is accepted.
            o.port = static_cast<std::uint16_t>(number);
        } else {
            ok = !value.empty();
            o.address = value;
        }
        if (!ok) {
            error = "bad value for " + flag + ": " + value;
            return std::nullopt;
        }
    }
    auto sim = ParseSimOptions(battle, error);
    if (!sim)
        return std::nullopt;
    o.room.sim = *sim;
    return o;
}
