#pragma once

#include <vector>

#include "net/Messages.h"

// One message of every kind with every field set to a value the wire carries exactly (on the
// quantisation grid), so a round trip must give it back unchanged.
std::vector<net::ClientMessage> ClientSamples();
std::vector<net::ServerMessage> ServerSamples();
// A welcome's heightmap: a slope with a bump, resolution × resolution.
net::Heightmap SampleHeightmap(int resolution);
// A vehicle on the grid, different for every seat.
net::VehicleState SampleVehicle(std::uint16_t seat);
// Any rotation as the wire gives it back.
glm::quat OnGrid(const glm::quat& rotation);
