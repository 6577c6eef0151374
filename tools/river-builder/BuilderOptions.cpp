/*
 * Turns command-line arguments into checked settings for a river build, in two stages. Parsing
 * sorts the flags into paths and raw flag and value pairs; applying later runs each pair through a
 * table of setters that parse the value, check its range and store it in a river. The same table
 * decides which setting flags exist and what their error messages say. The limits arrive only with
 * the second stage, so the table holds functions of the limits and not fixed bounds. Both stages
 * report a failure through an error string.
 */
#include "BuilderOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "terrain/River.h"

namespace {

// A finite number; magnitudes beyond the limits' are refused by the callers' ranges.
bool ParseFloat(const std::string& text, float& out) {
    // from_chars stops at the first character it cannot use, so comparing its end with the text's
    // end refuses "1.5x". It also accepts "inf" and "nan", which is why the finite test is needed.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Refuses "3.0", where reading stops at the point, and a number too large for an int, which
// from_chars reports as an error.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Both ends are included.
bool Within(float v, float lo, float hi) {
    return v >= lo && v <= hi;
}

// Keeps empty parts, so that a stray separator changes the count and gets refused by the callers.
// Empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline gives nothing after a final separator, so "1,2," would look like two parts; this
    // adds the empty third.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// Needs exactly `count` numbers. On a wrong count `out` is left alone; on a bad number it is
// partly filled, so use it only on true.
bool ParseFloats(const std::string& text, std::size_t count, std::vector<float>& out) {
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != count)
        return false;
    out.assign(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        if (!ParseFloat(parts[i], out[i]))
            return false;
    }
    return true;
}

bool ParseVec2(const std::string& text, glm::vec2& out) {
    std::vector<float> v;
    if (!ParseFloats(text, 2, v))
        return false;
    out = glm::vec2(v[0], v[1]);
    return true;
}

// Keys "time:value" or "time:value:in:out", comma-separated. A key without tangents takes the
// slopes towards its neighbours, so "0:0,1:1" is the straight line.
bool ParseCurve(const std::string& text, float maxMagnitude, AnimationCurve& out) {
    // The two lists run in parallel: hasTangents[i] tells whether keys[i] came with its own
    // tangents and must keep them.
    std::vector<Keyframe> keys;
    std::vector<bool> hasTangents;
    for (const std::string& key : Split(text, ',')) {
        const std::vector<std::string> parts = Split(key, ':');
        if (parts.size() != 2 && parts.size() != 4)
            return false;
        Keyframe k;
        if (!ParseFloat(parts[0], k.time) || !ParseFloat(parts[1], k.value))
            return false;
        if (parts.size() == 4 && (!ParseFloat(parts[2], k.inTangent) || !ParseFloat(parts[3], k.outTangent)))
            return false;
        // A key without tangents is tested with the defaults of Keyframe for those two.
        for (float f : {k.time, k.value, k.inTangent, k.outTangent}) {
            if (std::abs(f) > maxMagnitude)
                return false;
        }
        // Times must rise strictly, because the slopes below divide by the difference between two
        // neighbouring times.
        if (!keys.empty() && k.time <= keys.back().time)
            return false;
        keys.push_back(k);
        hasTangents.push_back(parts.size() == 4);
    }
    if (keys.empty())
        return false;
    // The slope of the straight line from key a to key b.
    auto slope = [&](std::size_t a, std::size_t b) {
        return (keys[b].value - keys[a].value) / (keys[b].time - keys[a].time);
    };
    const std::size_t last = keys.size() - 1;
    // A single key has no neighbour to slope towards, so it keeps the tangents it has.
    for (std::size_t i = 0; i < keys.size() && last > 0; ++i) {
        if (hasTangents[i])
            continue;
        // An inner key takes the slope from the key before as its in tangent and the slope to the
        // key after as its out tangent. The first and last keys have one neighbour and use that
        // slope for both. In "0:0,1:1,3:2" the first key gets 1 and 1, the middle one 1 and 0.5,
        // and the last 0.5 and 0.5.
        keys[i].inTangent = slope(i > 0 ? i - 1 : 0, i > 0 ? i : 1);
        keys[i].outTangent = slope(i < last ? i : last - 1, i < last ? i + 1 : last);
    }
    out = AnimationCurve(std::move(keys));
    return true;
}

// Parses a value into the river; the message tells what the flag accepts.
struct Setter {
    // Returns false without changing the river when the value is refused, which the setters below
    // ensure by storing only after their checks.
    std::function<bool(River&, const std::string&, const BuildLimits&)> set;
    std::function<std::string(const BuildLimits&)> accepts;
};

std::string Range(double lo, double hi) {
    // A stream prints 5 as "5", where std::to_string would give "5.000000".
    auto text = [](double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    return "a finite number from " + text(lo) + " to " + text(hi);
}

// `lo` and `hi` of -1 stand for the limits' magnitude, below and above.
Setter Float(float River::*field, float lo, float hi) {
    // Worked out at each call, since the table of setters is built once and the limits are known
    // only when a value is applied. With bounds of 0 and -1 and the default limits, the range is 0
    // to 1000000. A real bound of -1 cannot be expressed this way.
    auto bounds = [lo, hi](const BuildLimits& l) {
        return std::pair<float, float>(lo == -1.0f ? -l.maxMagnitude : lo, hi == -1.0f ? l.maxMagnitude : hi);
    };
    return {[field, bounds](River& r, const std::string& v, const BuildLimits& l) {
                float f = 0.0f;
                if (!ParseFloat(v, f) || !Within(f, bounds(l).first, bounds(l).second))
                    return false;
                r.*field = f;
                return true;
            },
            [bounds](const BuildLimits& l) { return Range(bounds(l).first, bounds(l).second); }};
}

// Two components "x,y"; `positive` asks both to be above 0 (a spacing).
Setter Vec2(glm::vec2 River::*field, bool positive) {
    // The upper bound is on the magnitude, so without `positive` a component may be negative or 0.
    return {[field, positive](River& r, const std::string& v, const BuildLimits& l) {
                glm::vec2 out;
                if (!ParseVec2(v, out))
                    return false;
                for (int i = 0; i < 2; ++i) {
                    if (std::abs(out[i]) > l.maxMagnitude || (positive && !(out[i] >= 1e-3f)))
                        return false;
                }
                r.*field = out;
                return true;
            },
            [positive](const BuildLimits& l) {
                return std::string("two finite numbers 'x,y' ") +
                       (positive ? "from 0.001 to " + std::to_string(static_cast<long long>(l.maxMagnitude))
                                 : "of magnitude at most " +
                                       std::to_string(static_cast<long long>(l.maxMagnitude)));
            }};
}

// Takes the upper bound as a member of BuildLimits, so the check and the message read the same
// limit. The lowest value is 1, which keeps sizes and counts from being 0.
Setter Int(int River::*field, int BuildLimits::*max) {
    return {[field, max](River& r, const std::string& v, const BuildLimits& l) {
                int n = 0;
                if (!ParseInt(v, n) || n < 1 || n > l.*max)
                    return false;
                r.*field = n;
                return true;
            },
            [max](const BuildLimits& l) { return "a whole number from 1 to " + std::to_string(l.*max); }};
}

// The table is built on the first call and shared from then on. A flag added here is recognised by
// Parse and handled by ApplyTo without further changes; only the text in Usage has to be extended
// by hand.
const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> setters{
        {"--x-size", Int(&River::xSize, &BuildLimits::maxGridSide)},
        {"--y-size", Int(&River::ySize, &BuildLimits::maxGridSide)},
        {"--show-gizmos",
         {[](River& r, const std::string& v, const BuildLimits&) {
              if (v != "true" && v != "false")
                  return false;
              r.showGizmos = v == "true";
              return true;
          },
          [](const BuildLimits&) { return std::string("true or false"); }}},
        {"--offset-between-vert", Vec2(&River::offsetBetweenVert, true)},
        {"--river-width-whole-length-curve",
         {[](River& r, const std::string& v, const BuildLimits& l) {
              return ParseCurve(v, l.maxMagnitude, r.riverWidthWholeLengthCurve);
          },
          [](const BuildLimits&) {
              return std::string("keys T:V[:IN:OUT] of finite numbers, times rising");
          }}},
        {"--river-random-width-whole-length-scale",
         Float(&River::riverRandomWidthWholeLengthScale, 0.0f, 5.0f)},
        {"--river-random-radio", Vec2(&River::riverRandomRadio, false)},
        {"--max-river-width", Float(&River::maxRiverWidth, -1.0f, -1.0f)},
        {"--river-expand-width", Float(&River::riverExpandWidth, -1.0f, -1.0f)},
        {"--river-depth", Float(&River::riverDepth, -1.0f, -1.0f)},
        {"--river-sick-radio", Float(&River::riverSickRadio, -1.0f, -1.0f)},
        {"--repeat-length", Float(&River::repeatLength, 0.0f, -1.0f)},
        {"--amount-radio", Int(&River::amountRadio, &BuildLimits::maxAmountRadio)},
        {"--max-terrain-height", Float(&River::maxTerrainHeight, 0.0f, 1000.0f)},
        {"--river-mat",
         {[](River& r, const std::string& v, const BuildLimits&) {
              std::vector<float> c;
              // Tries four numbers, then three. A list of four with a bad number fails both, the
              // second time by its count.
              if (!ParseFloats(v, 4, c) && !ParseFloats(v, 3, c))
                  return false;
              for (float channel : c) {
                  if (!Within(channel, 0.0f, 1.0f))
                      return false;
              }
              // Made only after the channels have passed, so a refused colour leaves the river's
              // material as it was. Without a fourth number the alpha is 1.
              r.riverMat = std::make_shared<Material>();
              r.riverMat->name = "riverMat";
              r.riverMat->color = glm::vec4(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f);
              return true;
          },
          [](const BuildLimits&) { return std::string("R,G,B[,A] with each from 0 to 1"); }}},
    };
    return setters;
}

}  // namespace

// Checks the form of the command line only; values of settings are kept as text and are not looked
// at until ApplyTo. The caller passes an empty `error`, because the end of this function takes any
// text in it as a failure.
std::optional<BuilderOptions> BuilderOptions::Parse(const std::vector<std::string>& args,
                                                    std::string& error) {
    BuilderOptions options;
    // Maps each path flag to the member it fills, so the four paths share one branch below.
    const std::map<std::string, std::string*> paths{{"--height", &options.heightPath},
                                                    {"--points", &options.pointsPath},
                                                    {"--screen-points", &options.screenPointsPath},
                                                    {"--out", &options.outDir}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        const bool known = paths.count(flag) || Setters().count(flag);
        if (!known) {
            error = "unknown argument '" + flag + "'";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // Whatever follows a flag is its value, even when it begins with dashes, as a negative
        // number does.
        const std::string& value = args[++i];
        // A path given twice keeps the last value. A setting given twice is stored twice, in
        // order, so the last one wins but the earlier one must be valid too.
        if (auto it = paths.find(flag); it != paths.end()) {
            *it->second = value;
        } else {
            options.settings.emplace_back(flag, value);
        }
    }
    // An empty value counts as not given. The two point flags are compared by whether they are
    // empty, which refuses both together as well as neither.
    if (options.heightPath.empty())
        error = "--height is required";
    else if (options.pointsPath.empty() == options.screenPointsPath.empty())
        error = "give exactly one of --points and --screen-points";
    else if (options.outDir.empty())
        error = "--out is required";
    if (!error.empty())
        return std::nullopt;
    return options;
}

// Changes the river setting by setting, so after a failure the earlier ones are already in place;
// a river for which this returned false should not be built.
bool BuilderOptions::ApplyTo(River& river, const BuildLimits& limits, std::string& error) const {
    for (const auto& [flag, value] : settings) {
        // at() finds its entry, because Parse stores a setting only when its flag is in this
        // table.
        const Setter& setter = Setters().at(flag);
        if (!setter.set(river, value, limits)) {
            // At most 80 characters of the value are quoted, which keeps the message short for a
            // very long argument.
            error = "bad value '" + value.substr(0, 80) + "' for " + flag + ": expected " +
                    setter.accepts(limits);
            return false;
        }
    }
    // The setter's range includes 0, so this is where 0 is refused. It also catches a river whose
    // length was never set.
    if (river.repeatLength <= 0.0f) {
        error = "--repeat-length must be above 0 (the texture repeats once over that length)";
        return false;
    }
    // A grid has one more vertex than cells along each side: 100 by 100 cells make 101 × 101 =
    // 10201. The sides are widened first, so the product is not computed in int.
    const long long vertices =
        (static_cast<long long>(river.xSize) + 1) * (static_cast<long long>(river.ySize) + 1);
    // Needed besides the limit on each side: with the defaults, 2048 by 2048 cells pass the
    // setters but make 4198401 vertices, while 1023 by 1023 make 1048576 and just fit.
    if (vertices > limits.maxGridVertices) {
        error = "--x-size and --y-size give a preview grid of " + std::to_string(vertices) +
                " vertices; at most " + std::to_string(limits.maxGridVertices);
        return false;
    }
    return true;
}

// The defaults in brackets are plain text and are not read from River, so a changed default has to
// be changed here as well.
std::string BuilderOptions::Usage() {
    return "usage: river-builder --height PNG (--points FILE | --screen-points FILE) --out DIR [settings]\n"
           "  --points: one 'x y z' control point a line (world units)\n"
           "  --screen-points: one 'x y' pixel position a line on the preview image (origin top left),\n"
           "                   picked by a ray straight down onto the preview grid\n"
           "settings (defaults in brackets):\n"
           "  --x-size [100] --y-size [100] --show-gizmos true|false [true]\n"
           "  --offset-between-vert X,Y [0.1,0.1] --river-width-whole-length-curve T:V[:IN:OUT],... "
           "[0:0,1:1]\n"
           "  --river-random-width-whole-length-scale [1] --river-random-radio X,Y [1,1]\n"
           "  --max-river-width [0] --river-expand-width [2] --river-depth [1] --river-sick-radio [0.3]\n"
           "  --repeat-length [0; must be above 0] --amount-radio [3] --max-terrain-height [500]\n"
           "  --river-mat R,G,B[,A] [none]\n"
           "every number must be finite; sizes, counts and magnitudes have limits, named when exceeded\n"
           "outputs in DIR: river.obj (with river.mtl when --river-mat is given), heightmap.png (16-bit "
           "grey),\n"
           "  preview.png; only these are replaced, each in one step, and DIR's other files stay\n";
}
