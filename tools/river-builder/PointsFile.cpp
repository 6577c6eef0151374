/*
 * Parses a points file strictly, line by line, and gives up at the first bad line instead of
 * skipping it. Each line is cut off the front of the text, split into words and converted, with
 * unused coordinates left at zero. The views point into the caller's text; only the points and the
 * error message are copies.
 */
#include "PointsFile.h"

#include <charconv>
#include <cmath>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The next blank-separated word of `line`, removed from it; empty at the end.
std::string_view NextWord(std::string_view& line) {
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    std::size_t end = 0;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

}  // namespace

std::optional<std::vector<glm::vec3>> ParsePoints(std::string_view text, const std::string& name,
                                                  int dimensions, const BuildLimits& limits,
                                                  std::string& error) {
    std::vector<glm::vec3> points;
    // The number advances on blank lines too, so an error names the line as an editor counts it.
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        const std::string_view whole = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view line = whole;
        // This test consumes the first word, hence the reset of the line from the whole
        // afterwards.
        if (NextWord(line).empty())
            continue;
        line = whole;
        float v[3] = {0.0f, 0.0f, 0.0f};
        bool ok = true;
        for (int i = 0; i < dimensions && ok; ++i) {
            const std::string_view word = NextWord(line);
            const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v[i]);
            // The number must fill its word: "1.5x" stops early and is refused. "inf" and "nan" do
            // convert, so the finite test turns them away.
            ok = !word.empty() && ec == std::errc() && ptr == word.data() + word.size() &&
                 std::isfinite(v[i]) && std::abs(v[i]) <= limits.maxMagnitude;
        }
        // A word left over means too many numbers, so "1 2 3 4" fails for three dimensions.
        if (!ok || !NextWord(line).empty()) {
            error = name + ":" + std::to_string(number) + ": expected " + std::to_string(dimensions) +
                    " finite numbers of magnitude at most " +
                    std::to_string(static_cast<long long>(limits.maxMagnitude)) + ", got '" +
                    std::string(whole.substr(0, 80)) + "'";
            return std::nullopt;
        }
        // Tested before adding, so a file with exactly the maximum number of points passes.
        if (points.size() >= limits.maxPoints) {
            error = name + ":" + std::to_string(number) + ": more than " + std::to_string(limits.maxPoints) +
                    " points";
            return std::nullopt;
        }
        points.emplace_back(v[0], v[1], v[2]);
    }
    return points;
}
