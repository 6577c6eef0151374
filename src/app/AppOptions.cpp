/*
 * Turns the command line into an AppOptions, one argument at a time from left to right. Numeric
 * values go through one range-checked parser, and a size is split into two such numbers. The first
 * bad argument ends the parse with a message, leaving the fields set by earlier arguments changed.
 * When an option is repeated, the later value wins.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace {

// A whole decimal number in [lo, hi], all of `text`; anything else (overflow included) fails.
bool ParseInRange(std::string_view text, int lo, int hi, int& out) {
    // Wider than int, so a value just past the int range still parses and is then refused by the
    // range test rather than wrapping in the cast. from_chars takes no leading space or plus sign,
    // so " 5" and "+5" fail.
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || v < lo || v > hi)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    // Only the first x splits: "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3" as the
    // height and fails. The width may already be stored when the height is refused.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    const std::string_view all(text);
    return ParseInRange(all.substr(0, x), 1, AppOptions::kMaxSide, w) &&
           ParseInRange(all.substr(x + 1), 1, AppOptions::kMaxSide, h);
}

}  // namespace

const char* AppOptions::Usage() {
    return "usage: tank-battle [--size WxH] [--frames N] [--screenshot PNG] [--scene 0|1|2] [--join 0|1|2] "
           "[--seed N] [--frame-time MS] [--server ws://HOST:PORT] [--stats] [--no-focus-pause] [--help]";
}

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::string* error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        auto fail = [&](const std::string& why) {
            if (error)
                *error = why;
            return false;
        };
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--stats") {
            out.printStats = true;
        } else if (a == "--no-focus-pause") {
            out.focusPause = false;
        } else if (a == "--size" || a == "--frames" || a == "--screenshot" || a == "--scene" ||
                   a == "--join" || a == "--seed" || a == "--frame-time" || a == "--server") {
            if (!hasValue)
                return fail(a + " needs a value");
            // Steps past the value so the loop does not read it as an option. It is taken as it
            // stands, so "--screenshot --stats" names a file "--stats".
            const std::string& v = args[++i];
            if (a == "--size" && !ParseSize(v, out.width, out.height))
                return fail("bad size " + v + " (WxH, each from 1 to " + std::to_string(kMaxSide) + ")");
            if (a == "--frames" && !ParseInRange(v, 0, kMaxFrames, out.frames))
                return fail("bad frame count " + v + " (0 to " + std::to_string(kMaxFrames) + ")");
            if (a == "--scene" && !ParseInRange(v, 0, 2, out.scene))
                return fail("bad scene " + v + " (0 menu, 1 battle, 2 result)");
            if (a == "--join" && !ParseInRange(v, 0, 2, out.join))
                return fail("bad vehicle kind " + v + " (0 cannon, 1 tank, 2 man)");
            if (a == "--seed") {
                int seed = 0;
                if (!ParseInRange(v, 0, kMaxSeed, seed))
                    return fail("bad seed " + v + " (0 to " + std::to_string(kMaxSeed) + ")");
                out.seed = seed;
            }
            if (a == "--frame-time") {
                int milliseconds = 0;
                // Zero is refused because a frameTime of 0 means measured time; 16 is stored as
                // 0.016 seconds.
                if (!ParseInRange(v, 1, 100, milliseconds))
                    return fail("bad frame time " + v + " (whole milliseconds, 1 to 100)");
                out.frameTime = static_cast<float>(milliseconds) / 1000.0f;
            }
            if (a == "--screenshot")
                out.screenshot = v;
            if (a == "--server")
                out.server = v;
        } else {
            return fail("unknown argument " + a);
        }
    }
    return true;
}
