#pragma once

#include <optional>
#include <string>
#include <vector>

#include "AgonesAllocator.h"
#include "LocalAllocator.h"

// The matchmaker's command line: where it listens and which allocator gives it rooms.
struct MatchmakerOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 0;
    // Rooms from the orchestrator's allocator service, or local room-server processes.
    bool agones = false;
    AgonesAllocator::Options agonesOptions;
    LocalAllocator::Options localOptions;
};

extern const char* const kMatchmakerUsage;

// Parses the flags (without the program name); empty with `error` set on a bad one.
std::optional<MatchmakerOptions> ParseMatchmakerOptions(const std::vector<std::string>& args,
                                                        std::string& error);
