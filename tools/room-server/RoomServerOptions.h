#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RoomServer.h"

// Reads --port PORT and --address ADDRESS, and battle-sim's --map, --players, --robot-kinds,
// --robot-difficulty, --seed and --time-limit. On a fault returns nothing and says why in `error`.
std::optional<RoomServer::Options> ParseRoomServerOptions(const std::vector<std::string>& args,
                                                          std::string& error);
