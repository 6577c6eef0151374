#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "BuildLimits.h"

// Points as text, `dimensions` numbers a line separated by blanks; empty lines are skipped.
// Every number must be finite and within the limits' magnitude. Null with `error` naming
// `name` and the line when a line is malformed or there are too many points.
std::optional<std::vector<glm::vec3>> ParsePoints(std::string_view text, const std::string& name,
                                                  int dimensions, const BuildLimits& limits,
                                                  std::string& error);
