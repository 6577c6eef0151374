#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderView.h"
#include "platform/render/SkyArea.h"

namespace {

// Whether `p` lies inside the convex polygon (either winding).
bool Inside(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    if (polygon.size() < 3)
        return false;
    int sign = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::abs(cross) < 1e-6f)
            continue;
        const int s = cross > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

// The height of the view ray through screen point `p`, as the sky's shader finds it.
float RayUp(const RenderView& view, glm::vec2 p) {
    const glm::mat4 inverse = glm::inverse(view.projection * view.view);
    const glm::vec4 far = inverse * glm::vec4(p, 1.0f, 1.0f), near = inverse * glm::vec4(p, -1.0f, 1.0f);
    return glm::normalize(glm::vec3(far) / far.w - glm::vec3(near) / near.w).y;
}

// Every pixel whose ray points up is inside the sky's polygon, and every pixel whose ray points
// down by more than a few pixels' worth is outside it, over cameras looking up, level, down and
// rolled; a view of nothing but ground draws no sky, one of nothing but sky the whole screen.
TEST(SkyAreaTest, ThePolygonHoldsThePixelsAboveTheHorizonAndNoneWellBelow) {
    constexpr int kWidth = 320, kHeight = 180;
    struct Case {
        glm::vec3 eye, target, up;
        int expectCorners;  // -1: any
    };
    const Case cases[] = {
        {{0, 30, 0}, {0, 25, 100}, {0, 1, 0}, -1},      // chase camera, slightly down
        {{0, 5, 0}, {0, 5, 100}, {0, 1, 0}, -1},        // level
        {{0, 5, 0}, {0, 40, 100}, {0, 1, 0}, -1},       // up
        {{10, 50, 10}, {60, 0, 80}, {0.3f, 1, 0}, -1},  // down, rolled
        {{0, 80, 0}, {0, 0, 1}, {0, 0, 1}, 0},          // straight down
        {{0, 5, 0}, {0, 100, 1}, {0, 0, 1}, 4},         // straight up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "eye " << c.eye.x << "," << c.eye.y << " target " << c.target.y);
        RenderView view = RenderView::LookAt(c.eye, c.target, 60.0f, kWidth, kHeight);
        view.view = glm::lookAt(c.eye, c.target, c.up);
        const std::vector<glm::vec2> polygon =
            SkyArea::AboveHorizon(view.projection * view.view, view.eye, kWidth, kHeight);
        if (c.expectCorners >= 0) {
            EXPECT_EQ(static_cast<int>(polygon.size()), c.expectCorners);
        }
        // A ray's height changes by about this much from one pixel to the next near the horizon.
        const float perPixel = glm::radians(60.0f) / kHeight;
        int above = 0, wellBelow = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const glm::vec2 p((x + 0.5f) / kWidth * 2.0f - 1.0f, (y + 0.5f) / kHeight * 2.0f - 1.0f);
                const float up = RayUp(view, p);
                if (up >= 0.0f) {
                    ++above;
                    ASSERT_TRUE(Inside(polygon, p)) << "pixel " << x << "," << y << " looks up";
                } else if (up < -6.0f * perPixel) {
                    ++wellBelow;
                    ASSERT_FALSE(Inside(polygon, p)) << "pixel " << x << "," << y << " looks down";
                }
            }
        }
        EXPECT_GT(above + wellBelow, kWidth * kHeight * 9 / 10);
    }
}

TEST(SkyAreaTest, ASunLowEnoughToGlowBelowTheHorizonKeepsTheWholeSky) {
    // The battle's sun, 50 degrees up, and one a few degrees over the horizon; one under it.
    auto fromElevation = [](float degrees) {
        const float e = glm::radians(degrees);
        return -glm::vec3(0.0f, std::sin(e), std::cos(e));
    };
    EXPECT_TRUE(SkyArea::SunClearOfHorizon(fromElevation(50.0f)));
    EXPECT_TRUE(SkyArea::SunClearOfHorizon(fromElevation(80.0f)));
    EXPECT_FALSE(SkyArea::SunClearOfHorizon(fromElevation(10.0f)));
    EXPECT_FALSE(SkyArea::SunClearOfHorizon(fromElevation(-20.0f)));
}

}  // namespace
