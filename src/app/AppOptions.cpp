#include "app/AppOptions.h"

#include <cstdio>

namespace {

bool ParseSize(const std::string& text, int& w, int& h) {
    char x = 0;
    char rest = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w > 0 &&
           h > 0;
}

bool ParseCount(const std::string& text, int& n) {
    char rest = 0;
    return std::sscanf(text.c_str(), "%d%c", &n, &rest) == 1 && n >= 0;
}

}  // namespace

const char* AppOptions::Usage() {
    return "usage: tank-battle [--size WxH] [--frames N] [--screenshot PNG] [--scene 0|1|2] [--join 0|1|2] "
           "[--stats] [--help]";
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
        } else if (a == "--size" || a == "--frames" || a == "--screenshot" || a == "--scene" ||
                   a == "--join") {
            if (!hasValue)
                return fail(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--size" && !ParseSize(v, out.width, out.height))
                return fail("bad size " + v);
            if (a == "--frames" && !ParseCount(v, out.frames))
                return fail("bad frame count " + v);
            if (a == "--scene" && (!ParseCount(v, out.scene) || out.scene > 2))
                return fail("bad scene " + v + " (0 menu, 1 battle, 2 result)");
            if (a == "--join" && (!ParseCount(v, out.join) || out.join > 2))
                return fail("bad vehicle kind " + v + " (0 cannon, 1 tank, 2 man)");
            if (a == "--screenshot")
                out.screenshot = v;
        } else {
            return fail("unknown argument " + a);
        }
    }
    return true;
}
