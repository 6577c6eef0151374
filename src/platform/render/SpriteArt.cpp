/*
 * Paints the interface's icons and panels in code, so they need no image files. Each sprite is a
 * function from a point in the unit square to a colour, built from signed distances that are
 * negative inside a shape: the smaller of two joins shapes, the larger with one negated cuts a
 * hole, and the absolute value less a width makes a ring. Cover turns the distance into a
 * soft-edged alpha, and Paint runs the function over the pixels. The whole set is built on first
 * use and kept, and Names and Get read from it.
 */
#include "platform/render/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Colour and coverage of one pixel at p (0 … 1 across, 0 … 1 up).
using Painter = std::function<glm::vec4(glm::vec2 p)>;

// 1 inside, 0 outside, smooth over about a pixel (`edge` in the same units as `distance`).
float Cover(float distance, float edge) {
    // The outline itself gets 0.5, and the ramp runs half an `edge` to either side of it.
    return std::clamp(0.5f - distance / edge, 0.0f, 1.0f);
}

// Signed distance to a box centred in the image. `half` is the full half size with the rounding
// included, so a radius equal to the smaller half size gives round ends. Callers move the box by
// shifting p the opposite way.
float RoundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p - glm::vec2(0.5f)) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

// Signed distance to a thick line with round ends: h is the nearest place along it, held between
// the two ends. `width` is half the thickness, and a and b must differ, or the division is by
// zero.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 ab = b - a;
    const float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - a - ab * h) - width;
}

// Signed distance (negative inside, roughly) to the triangle a, b, c given counter-clockwise.
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto side = [&p](glm::vec2 from, glm::vec2 to) {
        // This normal points to the right of the edge, which is outwards only for
        // counter-clockwise corners; clockwise ones would turn inside and outside round.
        const glm::vec2 n = glm::normalize(glm::vec2(to.y - from.y, from.x - to.x));
        return glm::dot(p - from, n);
    };
    return std::max({side(a, b), side(b, c), side(c, a)});
}

// A sight: a ring of radius `ring` with four ticks reaching out to `reach`, with a gap inside.
float Sight(glm::vec2 p, float ring, float gap, float reach, float width) {
    const glm::vec2 c(0.5f);
    // A ring radius of 0 means no ring: the distance of 1 is far enough out to draw nothing, and
    // the ticks then lower it.
    float d = ring > 0.0f ? std::abs(Circle(p, c, ring)) - width : 1.0f;
    for (glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
        d = std::min(d, Segment(p, c + dir * gap, c + dir * reach, width));
    return d;
}

// Samples at pixel centres, so 64 pixels run from about 0.008 to 0.992 and the image stays
// symmetrical. Row 0 is the bottom, because p.y grows upwards with y. Colours are clamped here, so
// a painter may overshoot.
std::shared_ptr<const Texture2D> Paint(const std::string& name, int w, int h, const Painter& painter) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->name = name;
    t->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, glm::clamp(painter({(x + 0.5f) / w, (y + 0.5f) / h}), 0.0f, 1.0f));
    }
    t->Apply();
    return t;
}

glm::vec4 White(float alpha) {
    return {1.0f, 1.0f, 1.0f, alpha};
}

// A white shape (signed distance `d`) inside a dark rim `rim` wide: it takes the image's colour
// and stays legible over snow and sky alike.
glm::vec4 Outlined(float d, float edge, float rim) {
    const float inside = Cover(d, edge);
    const float v = 0.08f + 0.92f * inside;
    // Inside, the alpha is 1 and the value 1; in the rim, 0.85 and 0.08; beyond the rim, nothing.
    // The rim lies outside the shape, so a painter must leave room for it before the image's
    // border.
    return {v, v, v, std::max(inside, 0.85f * Cover(d - rim, edge))};
}

// A panel: a white fill under a lighter rim and a soft shade towards the bottom.
glm::vec4 Panel(glm::vec2 p, float radius, float edge) {
    const float d = RoundedBox(p, glm::vec2(0.5f), radius);
    const float shade = 0.86f + 0.14f * p.y;
    // The light line lies between 0.015 and 0.045 inside the outline. Its extra 0.25 is capped at
    // 1, so it shows more near the bottom, where the shade starts at 0.86.
    const float rim = Cover(std::abs(d + 0.03f) - 0.015f, edge);
    const float v = std::min(1.0f, shade + 0.25f * rim);
    return {v, v, v, Cover(d, edge)};
}

std::map<std::string, SpriteArt::Sprite> Build() {
    std::map<std::string, SpriteArt::Sprite> s;
    // Edges are 1.5 pixels wide. The width is a fraction of the image, so the 128-pixel sprites
    // need their own constant, half as large; using this one there would blur them over 3 pixels.
    constexpr float e = 1.5f / 64.0f;
    s["rounded"] = {Paint("rounded", 64, 64,
                          [](glm::vec2 p) { return White(Cover(RoundedBox(p, glm::vec2(0.5f), 0.25f), e)); }),
                    0.3f};
    s["ui_card"] = {Paint("ui_card", 64, 64, [](glm::vec2 p) { return Panel(p, 0.25f, e); }), 0.3f};
    s["ui_bar"] = {Paint("ui_bar", 64, 64, [](glm::vec2 p) { return Panel(p, 0.4f, e); }), 0.45f};
    s["ui_slider"] = {Paint("ui_slider", 64, 64,
                            [](glm::vec2 p) {
                                // The radius equals the half height, which makes a capsule from
                                // 0.2 to 0.8 up the image with clear space above and below.
                                const float d = RoundedBox(p, glm::vec2(0.5f, 0.3f), 0.3f);
                                return White(Cover(d, e));
                            }),
                      0.45f};
    // White on snow needs the icons' dark rim to show where the power stands.
    s["ui_slider_handle"] = {
        Paint("ui_slider_handle", 64, 64,
              [](glm::vec2 p) { return Outlined(RoundedBox(p, glm::vec2(0.4f), 0.2f), e, 0.09f); }),
        0.4f};
    s["ui_toggle"] = {Paint("ui_toggle", 64, 64,
                            [](glm::vec2 p) {
                                const float d = RoundedBox(p, glm::vec2(0.46f), 0.2f);
                                // A box with a strong rim and a faint fill.
                                const float rim = Cover(std::abs(d + 0.05f) - 0.05f, e);
                                // The larger of the two, not their sum, keeps the rim at full
                                // strength without adding the fill to it.
                                return White(std::max(rim, 0.25f * Cover(d, e)));
                            }),
                      0.3f};
    s["ui_check"] = {Paint("ui_check", 64, 64, [](glm::vec2 p) {
        // Both strokes use the point (0.42, 0.28), so their round ends close the corner of the
        // tick.
        const float d = std::min(Segment(p, {0.2f, 0.52f}, {0.42f, 0.28f}, 0.07f),
                                 Segment(p, {0.42f, 0.28f}, {0.82f, 0.76f}, 0.07f));
        return White(Cover(d, e));
    })};
    s["ui_fire"] = {Paint("ui_fire", 128, 128, [](glm::vec2 p) {
        constexpr float f = 1.5f / 128.0f;
        const glm::vec2 c(0.5f);
        const float disc = Circle(p, c, 0.48f);
        const float ring = std::abs(Circle(p, c, 0.4f)) - 0.025f;
        // A crosshair: a small ring and four ticks.
        const float sight = std::abs(Circle(p, c, 0.16f)) - 0.02f;
        // Starts farther out than any tick reaches, so the first minimum replaces it wherever a
        // tick is drawn.
        float ticks = 1.0f;
        for (glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
            ticks = std::min(ticks, Segment(p, c + dir * 0.08f, c + dir * 0.3f, 0.022f));
        // White marks on a dark glassy disc with a light rim: seen on snow and on grass.
        const float mark = Cover(std::min({ring, sight, ticks}), f);
        const float body = Cover(disc, f);
        const float rim = Cover(std::abs(disc + 0.012f) - 0.012f, f);
        const float v = std::max({0.16f + 0.08f * p.y, mark, rim * 0.9f});
        // The glass is 70% opaque, while the marks and the rim are fully so.
        return glm::vec4(v, v, v, std::max(body * 0.7f, std::max(mark, rim)));
    })};
    s["ui_joystick"] = {Paint("ui_joystick", 128, 128, [](glm::vec2 p) {
        constexpr float f = 1.5f / 128.0f;
        const float d = Circle(p, glm::vec2(0.5f), 0.47f);
        // A white ring on a dark band around a dark pad: the ring shows on dark ground, the band
        // on snow.
        const float band = Cover(std::abs(d + 0.04f) - 0.04f, f);
        // Shares the band's centre line but is 0.028 wide against 0.08, which leaves 0.026 of dark
        // on either side.
        const float ring = Cover(std::abs(d + 0.04f) - 0.014f, f);
        const float pad = 0.35f * Cover(d, f);
        const float v = 0.06f + 0.94f * ring;
        return glm::vec4(v, v, v, std::max({ring, 0.85f * band, pad}));
    })};
    // A thin white circle edged in dark, tinted by its image.
    s["ui_ring"] = {Paint("ui_ring", 128, 128, [](glm::vec2 p) {
        constexpr float f = 1.5f / 128.0f;
        // The ring reaches 0.472 from the centre and its rim 0.484, just inside the image's border
        // at 0.5.
        return Outlined(std::abs(Circle(p, glm::vec2(0.5f), 0.45f)) - 0.022f, f, 0.012f);
    })};
    s["ui_joystick_handle"] = {Paint("ui_joystick_handle", 64, 64, [](glm::vec2 p) {
        const float d = Circle(p, glm::vec2(0.5f), 0.46f);
        // Brightest at a point up and to the left of the centre, falling by 0.02 for each 0.1 away
        // from it.
        const float light = 0.8f + 0.2f * (1.0f - glm::length(p - glm::vec2(0.4f, 0.62f)));
        // A broad dark rim, so the white knob stands out on snow too.
        const glm::vec4 o = Outlined(d + 0.1f, e, 0.1f);
        // Only the white part takes the shading; the rim keeps its dark value. The added 0.1 above
        // shrinks the white to a radius of 0.36, and the rim brings it back to 0.46.
        return glm::vec4(glm::vec3(o.r > 0.5f ? light : o.r), o.a);
    })};
    s["ui_close"] = {Paint("ui_close", 64, 64, [](glm::vec2 p) {
        const float disc = Circle(p, glm::vec2(0.5f), 0.47f);
        const float cross = std::min(Segment(p, {0.32f, 0.32f}, {0.68f, 0.68f}, 0.05f),
                                     Segment(p, {0.32f, 0.68f}, {0.68f, 0.32f}, 0.05f));
        // The disc is grey at 0.25 and partly clear; the cross over it is white and opaque.
        const float v = 0.25f + 0.75f * Cover(cross, e);
        return glm::vec4(v, v, v, std::max(0.7f * Cover(disc, e), Cover(cross, e)));
    })};
    s["ui_bar_frame"] = {Paint("ui_bar_frame", 64, 64, [](glm::vec2 p) { return Panel(p, 0.45f, e); }),
                         0.45f};
    s["ui_home"] = {Paint("ui_home", 64, 64, [](glm::vec2 p) {
        // A pitched roof over the walls, a door to the ground.
        const float roof = Triangle(p, {0.12f, 0.52f}, {0.88f, 0.52f}, {0.5f, 0.86f});
        // Adding 0.16 to p lowers the walls' centre to 0.34, so they span 0.14 to 0.54 and overlap
        // the roof's base at 0.52 without a seam.
        const float walls = RoundedBox(p + glm::vec2(0.0f, 0.16f), glm::vec2(0.26f, 0.2f), 0.03f);
        const float door = RoundedBox(p + glm::vec2(0.0f, 0.24f), glm::vec2(0.07f, 0.12f), 0.02f);
        // The negated door cuts an opening out of the joined roof and walls, and the dark rim then
        // runs round the inside of it too.
        return Outlined(std::max(std::min(roof, walls), -door), e, 0.05f);
    })};
    s["ui_fire_icon"] = {Paint("ui_fire_icon", 64, 64, [](glm::vec2 p) {
        // A round standing on its case: a pointed head over a body over a rim.
        const float head = Triangle(p, {0.36f, 0.58f}, {0.64f, 0.58f}, {0.5f, 0.9f});
        // Its top comes to 0.58, the height of the head's base, so the two meet.
        const float body = RoundedBox(p + glm::vec2(0.0f, 0.14f), glm::vec2(0.14f, 0.22f), 0.03f);
        const float rim = RoundedBox(p + glm::vec2(0.0f, 0.36f), glm::vec2(0.17f, 0.035f), 0.01f);
        return Outlined(std::min({head, body, rim}), e, 0.05f);
    })};
    constexpr float g = 1.5f / 128.0f;
    s["ui_crosshair_0"] = {Paint("ui_crosshair_0", 128, 128, [](glm::vec2 p) {
        // The ticks run from 0.18 to 0.44 and so cross the ring at 0.3; the dot sits alone in the
        // gap.
        return Outlined(std::min(Sight(p, 0.3f, 0.18f, 0.44f, 0.02f), Circle(p, glm::vec2(0.5f), 0.035f)), g,
                        0.055f);
    })};
    s["ui_crosshair_1"] = {Paint("ui_crosshair_1", 128, 128, [](glm::vec2 p) {
        // No ring here, only the four ticks, which are slightly thicker.
        return Outlined(Sight(p, 0.0f, 0.1f, 0.44f, 0.024f), g, 0.055f);
    })};
    s["ui_crosshair_2"] = {Paint("ui_crosshair_2", 128, 128, [](glm::vec2 p) {
        return Outlined(std::min(Sight(p, 0.2f, 0.06f, 0.32f, 0.02f), Circle(p, glm::vec2(0.5f), 0.03f)), g,
                        0.055f);
    })};
    s["feed_shell"] = {Paint("feed_shell", 64, 64, [](glm::vec2 p) {
        const float head = Triangle(p, {0.6f, 0.36f}, {0.92f, 0.5f}, {0.6f, 0.64f});
        // Centred at 0.4 across, the body ends at 0.62, just past the head's base at 0.6.
        const float body = RoundedBox(p - glm::vec2(-0.1f, 0.0f), glm::vec2(0.22f, 0.14f), 0.03f);
        return White(Cover(std::min(head, body), e));
    })};
    s["feed_blast"] = {Paint("feed_blast", 64, 64, [](glm::vec2 p) {
        // A star of eight points.
        const glm::vec2 d = p - glm::vec2(0.5f);
        const float angle = std::atan2(d.y, d.x);
        // The cosine peaks eight times in a full turn, taking the radius between 0.16 and 0.44.
        // Eight being whole, the jump of atan2 from π to -π leaves no seam.
        const float radius = 0.3f + 0.14f * std::cos(angle * 8.0f);
        return glm::vec4(1.0f, 0.8f, 0.3f, Cover(glm::length(d) - radius, e));
    })};
    s["ui_kind_cannon"] = {Paint("ui_kind_cannon", 128, 128, [](glm::vec2 p) {
        constexpr float f = 1.5f / 128.0f;
        const float barrel = Segment(p, {0.3f, 0.42f}, {0.88f, 0.72f}, 0.055f);
        const float carriage = Triangle(p, {0.14f, 0.3f}, {0.56f, 0.3f}, {0.36f, 0.52f});
        const float wheel = std::abs(Circle(p, {0.4f, 0.3f}, 0.15f)) - 0.035f;
        const float hub = Circle(p, {0.4f, 0.3f}, 0.04f);
        return glm::vec4(0.2f, 0.26f, 0.2f, Cover(std::min({barrel, carriage, wheel, hub}), f));
    })};
    s["ui_kind_tank"] = {Paint("ui_kind_tank", 128, 128, [](glm::vec2 p) {
        constexpr float f = 1.5f / 128.0f;
        const float tracks = RoundedBox(p + glm::vec2(0.0f, 0.2f), glm::vec2(0.38f, 0.09f), 0.09f);
        const float hull = RoundedBox(p + glm::vec2(0.0f, 0.06f), glm::vec2(0.32f, 0.08f), 0.02f);
        const float turret = RoundedBox(p - glm::vec2(-0.04f, 0.08f), glm::vec2(0.15f, 0.08f), 0.05f);
        const float barrel = Segment(p, {0.5f, 0.58f}, {0.9f, 0.6f}, 0.03f);
        float wheels = 1.0f;
        // The five wheels are joined first, then cut out of the tracks as holes. Hull, turret and
        // barrel are added after the cut, so they stay whole.
        for (float x : {0.2f, 0.35f, 0.5f, 0.65f, 0.8f})
            wheels = std::min(wheels, Circle(p, {x, 0.3f}, 0.05f));
        const float shape = std::min({std::max(tracks, -wheels), hull, turret, barrel});
        return glm::vec4(0.2f, 0.26f, 0.2f, Cover(shape, f));
    })};
    s["ui_kind_man"] = {Paint("ui_kind_man", 128, 128, [](glm::vec2 p) {
        constexpr float f = 1.5f / 128.0f;
        const float head = Circle(p, {0.5f, 0.8f}, 0.08f);
        const float body = Segment(p, {0.5f, 0.66f}, {0.5f, 0.42f}, 0.075f);
        // Both legs start at the body's lower end, so the hips join without a gap.
        const float legs = std::min(Segment(p, {0.5f, 0.42f}, {0.38f, 0.12f}, 0.05f),
                                    Segment(p, {0.5f, 0.42f}, {0.62f, 0.12f}, 0.05f));
        const float arm = Segment(p, {0.5f, 0.62f}, {0.72f, 0.52f}, 0.04f);
        const float rifle = Segment(p, {0.56f, 0.5f}, {0.9f, 0.62f}, 0.025f);
        return glm::vec4(0.2f, 0.26f, 0.2f, Cover(std::min({head, body, legs, arm, rifle}), f));
    })};
    return s;
}

const std::map<std::string, SpriteArt::Sprite>& All() {
    // Painted once, on the first call, which therefore costs more than later ones. The map is not
    // changed afterwards, so references into it stay good.
    static const std::map<std::string, SpriteArt::Sprite> sprites = Build();
    return sprites;
}

}  // namespace

// The names come in the map's sorted order, not the order of painting.
std::vector<std::string> SpriteArt::Names() {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : All())
        names.push_back(name);
    return names;
}

const SpriteArt::Sprite& SpriteArt::Get(const std::string& name) {
    const std::map<std::string, Sprite>& sprites = All();
    // An unknown name gets this one shared, default-made sprite instead of an error, so a misspelt
    // name passes silently unless the caller checks.
    static const Sprite none;
    const auto it = sprites.find(name);
    return it == sprites.end() ? none : it->second;
}
