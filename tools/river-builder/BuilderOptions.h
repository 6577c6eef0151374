#pragma once

#include <optional>
#include <string>
#include <vector>

#include "BuildLimits.h"

class River;

// The command line: input and output paths, and one flag per River setting.
struct BuilderOptions {
    std::string heightPath;
    // Control points "x y z" a line, or screen positions "x y" on the preview picked onto the grid.
    std::string pointsPath;
    std::string screenPointsPath;
    std::string outDir;
    // `--flag value` pairs for the river's settings, applied in order by ApplyTo.
    std::vector<std::pair<std::string, std::string>> settings;

    // Null with `error` set when the arguments are malformed.
    static std::optional<BuilderOptions> Parse(const std::vector<std::string>& args, std::string& error);
    // Writes the settings into `river`; false with `error` naming the flag for a value that does
    // not parse, is not finite or lies outside the flag's range or the limits.
    bool ApplyTo(River& river, const BuildLimits& limits, std::string& error) const;
    static std::string Usage();
};
