/*
 * Checks a helper that runs a smooth curve through control points: sampling it into way points,
 * measuring it and drawing it. The curve needs an extra phantom point at each end, so tests that
 * evaluate it directly first extend the points and then interpolate over the extended list. The
 * log and the debug line list are shared between tests, so those that read them clear them first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/debug/DebugDraw.h"
#include "terrain/PathHelper.h"

// Opens the two inner steps to the tests. Extend returns the points with one phantom added at each
// end, and Interp expects such an extended list, with t running from 0 at the first real point to
// 1 at the last.
struct PathHelperAccess {
    static std::vector<glm::vec3> Extend(const std::vector<glm::vec3>& p) {
        return PathHelper::PathControlPointGenerator(p);
    }
    static glm::vec3 Interp(const std::vector<glm::vec3>& p, float t) { return PathHelper::Interp(p, t); }
};

namespace {

void ExpectNear(const glm::vec3& expected, const glm::vec3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST(PathHelperSampling, TwoPointsGiveEvenlySpacedSamplesOnTheSegment) {
    const glm::vec3 a(1, 2, 3), b(7, -4, 12);
    std::vector<glm::vec3> samples;
    // The start point is left out and the end point included, so a ratio of 3 gives samples at one
    // third, two thirds and the end. The first is (1, 2, 3) + (6, -6, 9) / 3 = (3, 0, 6).
    PathHelper::GetWayPoints({a, b}, 3, samples);
    ASSERT_EQ(samples.size(), 3u);
    ExpectNear(a + (b - a) / 3.0f, samples[0]);
    ExpectNear(a + 2.0f * (b - a) / 3.0f, samples[1]);
    ExpectNear(b, samples[2]);
}

TEST(PathHelperSampling, ThreePointsSampleTheMiddlePointAtHalf) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {4, 1, 2}, {5, 0, 9}};
    std::vector<glm::vec3> samples;
    PathHelper::GetWayPoints(points, 2, samples);
    // Two segments times a ratio of 2 give four samples at t = 0.25, 0.5, 0.75 and 1, so index 1
    // is the middle point and index 3 the last.
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples[1], points[1]);
    ExpectNear(points[2], samples[3]);
    // Off the control points the curve bends away from the straight chords.
    EXPECT_GT(glm::distance(samples[0], 0.5f * (points[0] + points[1])), 0.01f);
}

TEST(PathHelperSampling, FewerThanTwoPointsLogAndKeepTheList) {
    for (const std::vector<glm::vec3>& points :
         {std::vector<glm::vec3>{}, std::vector<glm::vec3>{{1, 1, 1}}}) {
        // Cleared on each pass, or the message logged for the empty list would also satisfy the
        // check for the single point.
        Log::Clear();
        // Filled beforehand so that a call which emptied or changed the list would be noticed.
        std::vector<glm::vec3> samples{{9, 9, 9}, {8, 8, 8}};
        PathHelper::GetWayPoints(points, 3, samples);
        EXPECT_TRUE(Log::Contains("points is empty!"));
        EXPECT_EQ(samples, (std::vector<glm::vec3>{{9, 9, 9}, {8, 8, 8}}));
    }
}

TEST(PathHelperSampling, RefillsAndNonPositiveRatioEmptiesTheList) {
    std::vector<glm::vec3> samples{{9, 9, 9}};
    // Two segments at a ratio of 1 give two samples; a count of 3 would mean that the old entry
    // had survived.
    PathHelper::GetWayPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1, samples);
    EXPECT_EQ(samples.size(), 2u);
    // Unlike a list with too few points, a ratio of 0 does clear the earlier samples.
    PathHelper::GetWayPoints({{0, 0, 0}, {1, 0, 0}}, 0, samples);
    EXPECT_TRUE(samples.empty());
}

TEST(PathHelperExtension, OpenPathMirrorsTheNeighboursThroughTheEnds) {
    const glm::vec3 a(1, 0, 2), b(4, 1, 6), c(9, 0, 3);
    const std::vector<glm::vec3> p = PathHelperAccess::Extend({a, b, c});
    ASSERT_EQ(p.size(), 5u);
    // Mirroring b through a gives 2a - b = (-2, -1, -2), and at the other end 2c - b = (14, -1,
    // 0).
    EXPECT_EQ(p[0], 2.0f * a - b);
    EXPECT_EQ(p[4], 2.0f * c - b);
    EXPECT_EQ(p[1], a);
    EXPECT_EQ(p[3], c);
}

TEST(PathHelperExtension, ClosedLoopTakesPhantomsFromTheOtherEnd) {
    // The first and last points are equal, which is what makes the path a closed loop.
    const std::vector<glm::vec3> loop{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}};
    const std::vector<glm::vec3> p = PathHelperAccess::Extend(loop);
    ASSERT_EQ(p.size(), 7u);
    // The phantom before the start is the point just ahead of the joint, and the one after the end
    // is the point just past it. Using the repeated point itself would add no direction.
    EXPECT_EQ(p[0], loop[3]);
    EXPECT_EQ(p[6], loop[1]);

    // The direction is continuous through the joint: leaving the start equals arriving at the end.
    const float h = 1e-3f;
    // Short differences of equal step at both ends stand in for the tangents. Normalising compares
    // direction alone, and the wide tolerance allows for the curve bending within the step.
    const glm::vec3 leaving = PathHelperAccess::Interp(p, h) - PathHelperAccess::Interp(p, 0.0f);
    const glm::vec3 arriving = PathHelperAccess::Interp(p, 1.0f) - PathHelperAccess::Interp(p, 1.0f - h);
    // (An open path would leave along +x and arrive along -z.)
    ExpectNear(glm::normalize(arriving), glm::normalize(leaving), 0.05f);
}

TEST(PathHelperEvaluation, EndsOfTheParameterHitTheEndPoints) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {3, 2, 1}, {6, 0, 5}, {2, 4, 8}};
    const std::vector<glm::vec3> p = PathHelperAccess::Extend(points);
    EXPECT_EQ(PathHelperAccess::Interp(p, 0.0f), points.front());
    ExpectNear(points.back(), PathHelperAccess::Interp(p, 1.0f));
    // Control point j lies at t = j / (n - 1).
    ExpectNear(points[1], PathHelperAccess::Interp(p, 1.0f / 3.0f));
}

TEST(PathHelperLength, TwoPointPathIsTheSegmentLength) {
    // With two points the curve is straight: the difference (8, 6, -6) has length sqrt(136), about
    // 11.66.
    const glm::vec3 a(-3, 1, 2), b(5, 7, -4);
    EXPECT_NEAR(PathHelper::PathLength({a, b}), glm::distance(a, b), 1e-4f);
}

TEST(PathHelperLength, CurvedPathIsLongerThanItsChords) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    // The two straight legs of 10 each; the curve must be longer, but by less than a fifth.
    const float chords = 20.0f;
    const float length = PathHelper::PathLength(points);
    EXPECT_GT(length, chords);
    EXPECT_LT(length, chords * 1.2f);
}

TEST(PathHelperDrawing, DrawsTheLengthPolylineInTheGivenColour) {
    DebugDraw::Clear();
    const std::vector<glm::vec3> points{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    const glm::vec4 color(0.2f, 0.4f, 0.6f, 1.0f);
    PathHelper::DrawPathHelper(points, color);
    const std::vector<DebugLine>& lines = DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 60u);
    float total = 0.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].color, color);
        if (i > 0) {
            EXPECT_EQ(lines[i].to, lines[i - 1].from);  // each segment runs from the new sample back
        }
        total += glm::distance(lines[i].from, lines[i].to);
    }
    // As each segment runs backwards, the path's start is the `to` end of the first line.
    EXPECT_EQ(lines.front().to, points.front());
    // The drawn pieces must add up to the measured length, so a change to the sampling in just one
    // of the two could break this.
    EXPECT_NEAR(total, PathHelper::PathLength(points), 1e-3f);
    // Leaves the shared list empty for whichever test runs next.
    DebugDraw::Clear();
}

}  // namespace
