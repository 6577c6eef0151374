#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// Reads a text file of points, `dimensions` numbers a line separated by blanks; empty lines are
// skipped. Null with `error` naming the file and line when it cannot be read or a line is malformed.
std::optional<std::vector<glm::vec3>> ReadPointsFile(const std::string& path, int dimensions,
                                                     std::string& error);
