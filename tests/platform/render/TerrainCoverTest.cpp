#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderView.h"
#include "platform/render/TerrainCover.h"
#include "platform/terrain/TerrainData.h"

namespace {

constexpr int kWidth = 320, kHeight = 180, kStrips = 8;
const glm::vec3 kOrigin{-100.0f, 0.0f, -100.0f};

// A 200 × 200 tile of rolling hills up to 20 units high, higher towards one corner.
TerrainData Hills() {
    TerrainData data;
    const int r = 65;
    data.SetHeightmapResolution(r);
    data.SetSize({200.0f, 40.0f, 200.0f});
    Grid<float> heights(r, r);
    for (int row = 0; row < r; ++row)
        for (int column = 0; column < r; ++column)
            heights(row, column) = 0.25f + 0.15f * std::sin(0.31f * column) * std::cos(0.23f * row) +
                                   0.1f * static_cast<float>(column + row) / (2.0f * r);
    data.SetHeights(0, 0, heights);
    return data;
}

// Whether the ray from `eye` through screen pixel (x, y) meets the ground before it leaves the tile.
bool RayMeetsTheTile(const TerrainData& data, const RenderView& view, int x, int y) {
    const glm::mat4 inverse = glm::inverse(view.projection * view.view);
    const glm::vec2 ndc((x + 0.5f) / kWidth * 2.0f - 1.0f, (y + 0.5f) / kHeight * 2.0f - 1.0f);
    const glm::vec4 far = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 ray = glm::normalize(glm::vec3(far) / far.w - view.eye);
    for (float t = 0.0f; t < 2000.0f; t += 0.05f) {
        const glm::vec3 p = view.eye + ray * t - kOrigin;
        if (p.x < 0.0f || p.z < 0.0f || p.x > 200.0f || p.z > 200.0f)
            return false;
        if (p.y < data.GetInterpolatedHeight(p.x / 200.0f, p.z / 200.0f))
            return true;
    }
    return false;
}

RenderView View(glm::vec3 eye, glm::vec3 target, glm::vec3 up = {0, 1, 0}) {
    RenderView view = RenderView::LookAt(eye, target, 60.0f, kWidth, kHeight);
    view.view = glm::lookAt(eye, target, up);
    return view;
}

std::vector<int> Covered(const TerrainData& data, const RenderView& view) {
    return TerrainCover::CoveredRows(data, kOrigin, view.view, view.projection, view.eye, kWidth, kHeight,
                                     kStrips);
}

// Chase views from over the tile towards each edge and a corner: every pixel in a strip's covered
// rows looks at the tile's own ground, and the cover is more than nothing in most strips.
TEST(TerrainCoverTest, EveryCoveredPixelLooksAtTheTilesGround) {
    const TerrainData data = Hills();
    const auto ground = [&](float x, float z) {
        return data.GetInterpolatedHeight((x + 100) / 200, (z + 100) / 200);
    };
    struct Case {
        glm::vec2 at, towards;
        float above, pitch;  // eye height over the ground there; fall of the view ray per unit ahead
    };
    const Case cases[] = {{{0, 0}, {0, 1}, 6, 0.15f},
                          {{60, -20}, {1, 0.2f}, 4, 0.1f},
                          {{-80, 70}, {-1, 1}, 8, 0.3f},
                          {{20, 85}, {0.3f, 1}, 3, 0.05f},
                          {{-30, -90}, {0.2f, 1}, 12, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << "," << c.at.y);
        const glm::vec3 eye(c.at.x, ground(c.at.x, c.at.y) + c.above, c.at.y);
        const glm::vec2 d = glm::normalize(c.towards);
        const RenderView view = View(eye, eye + glm::vec3(d.x, -c.pitch, d.y));
        const std::vector<int> rows = Covered(data, view);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kStrips));
        int strips = 0;
        for (int s = 0; s < kStrips; ++s) {
            strips += rows[s] > 0;
            for (int x = s * kWidth / kStrips; x < (s + 1) * kWidth / kStrips; x += 3) {
                for (int y = rows[s] - 1; y >= 0 && y >= rows[s] - 12; --y)
                    ASSERT_TRUE(RayMeetsTheTile(data, view, x, y)) << "pixel " << x << "," << y;
            }
        }
        EXPECT_GE(strips, kStrips / 2);
    }
}

// Where the columns of the screen are not upright, the view looks up, or the eye is off the tile or
// under its ground, nothing is claimed.
TEST(TerrainCoverTest, NothingIsCertainForRolledOrUpwardViewsOrAnEyeOffTheGround) {
    const TerrainData data = Hills();
    const glm::vec3 over(0, 30, 0), ahead(0, 25, 50);
    const RenderView views[] = {View(over, ahead, {0.3f, 1, 0}), View(over, {0, 35, 50}),
                                View({0, 30, -130}, {0, 25, -80}), View({0, 1, 0}, {0, 0, 50})};
    for (const RenderView& view : views)
        EXPECT_EQ(Covered(data, view), std::vector<int>(kStrips, 0));
    EXPECT_NE(Covered(data, View(over, ahead)), std::vector<int>(kStrips, 0));
}

}  // namespace
