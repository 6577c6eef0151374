#include "PointsFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

std::optional<std::vector<glm::vec3>> ReadPointsFile(const std::string& path, int dimensions,
                                                     std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read points file '" + path + "'";
        return std::nullopt;
    }
    std::vector<glm::vec3> points;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream fields(line);
        float v[3] = {0.0f, 0.0f, 0.0f};
        bool ok = true;
        for (int i = 0; i < dimensions && ok; ++i)
            ok = static_cast<bool>(fields >> v[i]) && std::isfinite(v[i]);
        std::string rest;
        if (!ok || fields >> rest) {
            error = path + ":" + std::to_string(number) + ": expected " + std::to_string(dimensions) +
                    " numbers, got '" + line + "'";
            return std::nullopt;
        }
        points.emplace_back(v[0], v[1], v[2]);
    }
    if (in.bad()) {
        error = "cannot read points file '" + path + "'";
        return std::nullopt;
    }
    return points;
}
