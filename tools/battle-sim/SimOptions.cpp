/*
 * Walks the command-line words left to right, writing each value over the defaults, so a flag
 * given twice keeps the later value. Numeric values must parse as a whole and then pass a range
 * check. The first fault ends the parse with its reason in the error text.
 */
#include "SimOptions.h"

#include <sstream>

#include "ParseNumber.h"

namespace {

constexpr int kMaxRepeat = 1000;

// Order and repeats are kept: "0,0,2" gives three entries. "0,,2" fails on its empty item.
bool ParseKinds(const std::string& text, std::vector<int>& kinds) {
    kinds.clear();
    if (text.empty())
        return true;  // no kind at all: the player alone
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        int kind = 0;
        if (!ParseNumber(item, kind) || kind < 0 || kind > 2)
            return false;
        kinds.push_back(kind);
    }
    return true;
}

}  // namespace

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // The one flag without a value, so it is handled before the check that a value follows.
        if (flag == "--check-ground") {
            o.checkGround = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // Steps past the value too, so the next turn starts at a flag; a value is taken as it is,
        // even if it begins with dashes.
        const std::string& value = args[++i];
        bool ok = true;
        if (flag == "--players") {
            ok = ParseNumber(value, o.players) && o.players >= 0;
        } else if (flag == "--robot-kinds") {
            ok = ParseKinds(value, o.robotKinds);
        } else if (flag == "--seed") {
            // Parsed as unsigned, so a minus sign or a number over 32 bits is refused.
            std::uint32_t seed = 0;
            ok = ParseNumber(value, seed);
            o.seed = seed;
        } else if (flag == "--time-limit") {
            ok = ParseNumber(value, o.timeLimit) && o.timeLimit > 0.0f;
        } else if (flag == "--autopilot") {
            int kind = 0;
            ok = ParseNumber(value, kind) && kind >= 0 && kind <= 2;
            o.autopilot = kind;
        } else if (flag == "--map") {
            ok = ParseNumber(value, o.map) && o.map >= 0 && o.map <= 2;
        } else if (flag == "--repeat") {
            ok = ParseNumber(value, o.repeat) && o.repeat >= 1 && o.repeat <= kMaxRepeat;
        } else if (flag == "--robot-difficulty") {
            const char* const levels[] = {"easy", "normal", "hard"};
            // Names must match exactly; the index is what is stored, so "hard" gives 2.
            ok = false;
            for (int level = 0; level < 3; ++level) {
                if (value == levels[level]) {
                    o.robotDifficulty = level;
                    ok = true;
                }
            }
        } else {
            error = "unknown flag " + flag;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + flag + ": " + value;
            return std::nullopt;
        }
    }
    return o;
}
