#include "terrain/TerrainUtil.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TerrainFixture.h"
#include "platform/core/Log.h"
#include "platform/terrain/GridRect.h"

namespace {

using Index = TerrainUtil::Index;

constexpr float kInf = std::numeric_limits<float>::infinity();

// The bounding rectangle of the samples that differ, and how many do.
struct Change {
    GridRect rect;
    int count = 0;
};

Change Diff(const Grid<float>& before, const Grid<float>& after) {
    Change c;
    for (int r = 0; r < before.rows(); ++r) {
        for (int col = 0; col < before.columns(); ++col) {
            if (before(r, col) == after(r, col))
                continue;
            ++c.count;
            c.rect = GridRect::Union(c.rect, {col, r, 1, 1});
        }
    }
    return c;
}

TEST(TerrainUtilIndex, TruncatesTheScaledOffsetTowardZero) {
    struct Case {
        glm::vec3 terrainAt;
        glm::vec3 point;
        Index expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {100, 0, 50}, {64, 32}},    // 100 ÷ 200 × 129 = 64.5
        {{0, 0, 0}, {100, 999, 50}, {64, 32}},  // y plays no part
        {{0, 0, 0}, {200, 0, 0}, {129, 0}},     // the far edge gives R
        {{0, 0, 0}, {-10, 0, 250}, {-6, 161}},  // off the terrain: nothing clamped
        {{0, 0, 0}, {-1, 0, 0}, {0, 0}},        // -0.645 truncates to 0
        {{-50, 7, 30}, {50, 0, 80}, {64, 32}},  // measured from the terrain's position
        // Farther off than 2^24 samples, or not a number: 2^24 samples off, on the side it lies.
        {{0, 0, 0}, {1e30f, 0, -1e30f}, {1 << 24, -(1 << 24)}},
        {{0, 0, 0}, {kInf, 0, -kInf}, {1 << 24, -(1 << 24)}},
        {{0, 0, 0}, {std::nanf(""), 0, 1e10f}, {-(1 << 24), 1 << 24}},
    };
    for (const Case& c : cases) {
        TerrainFixture f(129, 0.0f, {200, 50, 200}, c.terrainAt);
        EXPECT_EQ(TerrainUtil::GetHeightmapIndex(*f.terrain, c.point), c.expected)
            << c.point.x << ", " << c.point.z << " on a terrain at " << c.terrainAt.x << ", "
            << c.terrainAt.z;
    }
}

TEST(TerrainUtilReads, BlocksPointsAndPositions) {
    TerrainFixture f(9, 0.0f, {80, 50, 80}, {10, 2, 20});
    Grid<float> ramp(9, 9);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c)
            ramp(r, c) = 0.01f * c + 0.1f * r;
    }
    TerrainUtil::SetHeights(*f.terrain, ramp);

    EXPECT_EQ(TerrainUtil::GetHeightMap(*f.terrain), ramp);
    const Grid<float> block = TerrainUtil::GetHeightMap(*f.terrain, 1, 2, 4, 2);
    ASSERT_EQ(block.rows(), 2);
    ASSERT_EQ(block.columns(), 4);
    EXPECT_FLOAT_EQ(block(0, 0), ramp(2, 1));
    EXPECT_FLOAT_EQ(block(1, 3), ramp(3, 4));

    // 40 and 52 units into the terrain: column 4 (40 ÷ 80 × 9 = 4.5), row 5 (5.85).
    const glm::vec3 point{50, 0, 72};
    EXPECT_FLOAT_EQ(TerrainUtil::GetPointHeight(*f.terrain, point, true), ramp(5, 4) * 50.0f);
    EXPECT_FLOAT_EQ(TerrainUtil::GetPointHeight(*f.terrain, point), f.terrain->SampleHeight(point));

    SceneObject* go = f.world.CreateObject("Shell");
    go->transform().SetPosition({15, 9, 26});
    const glm::vec3 relative = TerrainUtil::GetRelativePosition(*f.terrain, *go);
    EXPECT_FLOAT_EQ(relative.x, 5);
    EXPECT_FLOAT_EQ(relative.y, 7);
    EXPECT_FLOAT_EQ(relative.z, 6);
}

TEST(TerrainUtilFlatten, SetsEverySampleToTheWorldHeight) {
    TerrainFixture f(17, 0.9f);
    TerrainUtil::Flatten(*f.terrain, 25);
    EXPECT_EQ(f.Heights(), Grid<float>(17, 17, 0.5f));
}

TEST(TerrainUtilSink, ThenSmoothLeavesAFlatPit) {
    TerrainFixture f(33, 0.4f);
    TerrainUtil::Sink(*f.terrain, Index{10, 20}, 3, 3, true);
    const Grid<float> sunk = f.Heights();
    for (int r = 0; r < 33; ++r) {
        for (int c = 0; c < 33; ++c) {
            const bool inside = c >= 9 && c <= 11 && r >= 19 && r <= 21;
            EXPECT_FLOAT_EQ(sunk(r, c), inside ? 0.4f - 0.06f : 0.4f) << "row " << r << ", column " << c;
        }
    }
    TerrainUtil::Smooth(*f.terrain, Index{10, 20}, 1, 3);
    EXPECT_EQ(f.Heights(), sunk);
}

TEST(TerrainUtilSink, OfSizeOneLeavesAOneSamplePit) {
    TerrainFixture f(33, 0.4f);
    const Grid<float> before = f.Heights();
    TerrainUtil::Sink(*f.terrain, Index{5, 7}, 1, 1, true);
    TerrainUtil::Smooth(*f.terrain, Index{5, 7}, 1, 1);
    const Grid<float> after = f.Heights();
    EXPECT_EQ(Diff(before, after).count, 1);
    EXPECT_FLOAT_EQ(after(7, 5), 0.4f - 1.0f / 50.0f);
}

// The weight of each sample of the window at (x0, z0), read back from one Smooth with opacity 1:
// the window holds 1 everywhere but its corners, which hold 0, 0, 0 and 0.4 (corner mean 0.1), so
// no sample starts at the mean and weight = (after − before) ÷ (mean − before).
using Table = std::vector<std::vector<float>>;

void ExpectWeights(int size, int x0, int z0, const Table& expected) {
    TerrainFixture f(33, 0.0f);
    const int h = static_cast<int>(expected.size()), w = static_cast<int>(expected[0].size());
    Grid<float> window(h, w, 1.0f);
    window(0, 0) = window(0, w - 1) = window(h - 1, 0) = 0.0f;
    window(h - 1, w - 1) = 0.4f;
    TerrainUtil::SetHeights(*f.terrain, window, x0, z0);
    TerrainUtil::Smooth(*f.terrain, Index{x0 + size / 2, z0 + size / 2}, 1, size);
    const Grid<float> after = TerrainUtil::GetHeightMap(*f.terrain, x0, z0, w, h);
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            const float weight = (after(i, j) - window(i, j)) / (0.1f - window(i, j));
            EXPECT_NEAR(weight, expected[i][j], 1e-5)
                << "size " << size << " at row " << i << ", column " << j;
        }
    }
}

TEST(TerrainUtilSmooth, WeighsTheUncutWindowsAsASquarePyramid) {
    const float t = 2.0f / 3.0f;
    ExpectWeights(3, 10, 10, {{0, 0, 0}, {0, 1, t}, {0, t, t}});
    ExpectWeights(5, 10, 10,
                  {{0, 0, 0, 0, 0},
                   {0, 0.4f, 0.4f, 0.4f, 0.4f},
                   {0, 0.4f, 1, 0.8f, 0.4f},
                   {0, 0.4f, 0.8f, 0.8f, 0.4f},
                   {0, 0.4f, 0.4f, 0.4f, 0.4f}});
}

TEST(TerrainUtilSmooth, WeighsAWindowCutAtTheHighEdgeBeyondOne) {
    // Size 4 centred at (32, 32) of 33 starts at 30 and is cut to 3 × 3; the last sample overshoots.
    const float t = 2.0f / 3.0f;
    ExpectWeights(4, 30, 30, {{0, 0, 0}, {0, 1, t}, {0, t, 4.0f / 3.0f}});
}

// Over many windows of random ground: every sample of an uncut window moves towards the mean of
// the window's corners and never past it, and nothing outside the window moves.
TEST(TerrainUtilSmooth, MovesUncutWindowsTowardsTheCornerMeanNeverPast) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> height(0.0f, 1.0f);
    const int R = 24;
    for (int size = 1; size <= 8; ++size) {
        for (float opacity : {0.05f, 0.3f, 0.75f, 1.0f}) {
            for (int trial = 0; trial < 6; ++trial) {
                TerrainFixture f(R);
                Grid<float> ground(R, R);
                for (int r = 0; r < R; ++r) {
                    for (int c = 0; c < R; ++c)
                        ground(r, c) = height(rng);
                }
                TerrainUtil::SetHeights(*f.terrain, ground);
                const int half = size / 2;
                const int c = half + static_cast<int>(rng() % (R - size + 1));
                const int r = half + static_cast<int>(rng() % (R - size + 1));
                const int x0 = c - half, z0 = r - half;
                const float mean = (ground(z0, x0) + ground(z0, x0 + size - 1) + ground(z0 + size - 1, x0) +
                                    ground(z0 + size - 1, x0 + size - 1)) *
                                   0.25f;
                TerrainUtil::Smooth(*f.terrain, Index{c, r}, opacity, size);
                const Grid<float> after = f.Heights();
                for (int row = 0; row < R; ++row) {
                    for (int col = 0; col < R; ++col) {
                        const float before = ground(row, col), now = after(row, col);
                        const bool inside = col >= x0 && col < x0 + size && row >= z0 && row < z0 + size;
                        if (!inside) {
                            ASSERT_EQ(now, before) << "outside the window at " << col << ", " << row;
                            continue;
                        }
                        ASSERT_LE(std::abs(now - mean), std::abs(before - mean) + 1e-6f)
                            << "size " << size << " opacity " << opacity;
                        ASSERT_GE((now - mean) * (before - mean), -1e-6f)
                            << "crossed the mean; size " << size << " opacity " << opacity;
                    }
                }
            }
        }
    }
}

TEST(TerrainUtilSmooth, GuardsItsOpacity) {
    const std::string message = "Smooth方法中的opacity参数的值应该介于 [0.05,1] 之间，强制将其设为：";
    struct Case {
        float opacity;
        float applied;
        const char* logged;  // null: no line
    };
    const Case cases[] = {
        {2.0f, 1.0f, "1"},     {0.0f, 0.05f, "0.05"}, {0.01f, 0.05f, "0.05"},  {-3.0f, 0.05f, "0.05"},
        {0.5f, 0.5f, nullptr}, {1.0f, 1.0f, nullptr}, {0.05f, 0.05f, nullptr},
    };
    for (const Case& c : cases) {
        TerrainFixture guarded(16, 0.2f), reference(16, 0.2f);
        for (TerrainFixture* f : {&guarded, &reference})
            f->data().SetHeights(7, 7, Grid<float>(1, 1, 0.9f));
        Log::Clear();
        TerrainUtil::Smooth(*guarded.terrain, Index{7, 7}, c.opacity, 3);
        const std::vector<std::string> lines = Log::Lines();
        if (c.logged) {
            ASSERT_EQ(lines.size(), 1u) << c.opacity;
            EXPECT_EQ(lines[0], message + c.logged);
        } else {
            EXPECT_TRUE(lines.empty()) << c.opacity;
        }
        TerrainUtil::Smooth(*reference.terrain, Index{7, 7}, c.applied, 3);
        EXPECT_EQ(guarded.Heights(), reference.Heights()) << c.opacity;
        EXPECT_NE(guarded.Heights(), Grid<float>(16, 16, 0.2f)) << "the call went on after the guard";
    }
}

// With amass false a step applies in full to samples short of initHeight ± step and to no other.
TEST(TerrainUtilBrush, WithoutAmassStepsOnlySamplesShortOfTheTarget) {
    struct Case {
        bool rise;
        float sample;  // the neighbour's height; the centre stands at 0.4, the step is 0.1
        float expected;
    };
    const Case cases[] = {
        {true, 0.5f, 0.5f},                          // at the target: stays
        {true, 0.7f, 0.7f},                          // above: stays
        {true, 0.49f, 0.59f},                        // just below: the full step, past the target
        {true, 0.2f, 0.3f},    {false, 0.3f, 0.3f},  // at the target: stays
        {false, 0.1f, 0.1f},                         // below: stays
        {false, 0.31f, 0.21f},                       // just above: the full step down
        {false, 0.9f, 0.8f},
    };
    for (const Case& c : cases) {
        TerrainFixture f(16, 0.4f);
        f.data().SetHeights(6, 5, Grid<float>(1, 1, c.sample));
        const Index centre{5, 5};
        if (c.rise) {
            TerrainUtil::Rise(*f.terrain, centre, 5, 3, false);
        } else {
            TerrainUtil::Sink(*f.terrain, centre, 5, 3, false);
        }
        const Grid<float> after = f.Heights();
        EXPECT_NEAR(after(5, 6), c.expected, 1e-6) << (c.rise ? "rise " : "sink ") << c.sample;
        EXPECT_NEAR(after(5, 5), c.rise ? 0.5f : 0.3f, 1e-6) << "the centre itself is short of its target";
    }
}

TEST(TerrainUtilBrush, AmassStepsEverySampleOfTheWindow) {
    TerrainFixture f(16, 0.4f);
    f.data().SetHeights(6, 5, Grid<float>(1, 1, 0.85f));
    TerrainUtil::Rise(*f.terrain, Index{5, 5}, 5, 3);
    const Grid<float> after = f.Heights();
    EXPECT_NEAR(after(5, 6), 0.95f, 1e-6) << "a sample already past the target steps too";
    EXPECT_NEAR(after(4, 4), 0.5f, 1e-6);
}

// Which samples a 3-wide rise touches for a centre at the edges of, or off, a 16 × 16 map.
TEST(TerrainUtilBrush, WindowStaysOnTheMap) {
    const int R = 16;
    struct Case {
        Index centre;
        GridRect touched;  // empty: nothing
    };
    const Case cases[] = {
        {{5, 5}, {4, 4, 3, 3}},
        {{0, 0}, {0, 0, 3, 3}},  // moved inwards at the low edges
        {{0, 8}, {0, 7, 3, 3}},
        {{R - 1, R - 1}, {R - 2, R - 2, 2, 2}},  // cut at the high edges
        {{R, 8}, {R - 1, 7, 1, 3}},              // on the far edge: the column inside only
        {{8, R}, {7, R - 1, 3, 1}},
        {{R + 1, 8}, {}},         // entirely off the map
        {{-1, 8}, {0, 7, 1, 3}},  // the part of the window that reaches onto the map
        {{-2, 8}, {}},
        {{-40, -40}, {}},
        {{8, 400}, {}},
    };
    for (const Case& c : cases) {
        TerrainFixture f(R, 0.4f);
        const Grid<float> before = f.Heights();
        TerrainUtil::Rise(*f.terrain, c.centre, 5, 3);
        const Change change = Diff(before, f.Heights());
        EXPECT_EQ(change.rect, c.touched) << "centre " << c.centre[0] << ", " << c.centre[1];
        EXPECT_EQ(change.count, c.touched.width * c.touched.height)
            << "centre " << c.centre[0] << ", " << c.centre[1];
    }
}

// A shell bursting far off the map, or at a position that is not a number, digs nothing.
TEST(TerrainUtilBrush, PointsFarOffOrNotNumbersDigNothing) {
    const glm::vec3 points[] = {{1e30f, 0, 50}, {50, 0, -1e30f},        {kInf, 0, kInf},
                                {-kInf, 0, 50}, {std::nanf(""), 0, 50}, {50, 0, std::nanf("")}};
    for (const glm::vec3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
        TerrainFixture f(129, 0.4f, {200, 50, 200});
        const Grid<float> before = f.Heights();
        TerrainUtil::Sink(*f.terrain, p, 3.0f, 3);
        TerrainUtil::Smooth(*f.terrain, p, 1.0f, 3);
        TerrainUtil::Rise(*f.terrain, p, 3.0f, 1 << 20);
        EXPECT_EQ(Diff(before, f.Heights()).count, 0);
        EXPECT_FLOAT_EQ(TerrainUtil::GetPointHeight(*f.terrain, p, true), 0.4f * 50.0f);
    }
}

// The reference height is the sample at the index (the nearest one for an index off the map),
// not the window's centre; a sink without amass stops 0.1 below it.
TEST(TerrainUtilBrush, TakesItsReferenceFromTheIndexSample) {
    struct Case {
        Index centre;
        Index reference;  // raised to 0.6 on ground at 0.4
        Index probe;      // a window sample raised to 0.65
    };
    const Case cases[] = {
        {{0, 5}, {0, 5}, {2, 6}},     // at the low edge the window's centre (1, 5) stays at 0.4
        {{16, 8}, {15, 8}, {15, 9}},  // off the far edge: the nearest sample inside
    };
    for (const Case& c : cases) {
        TerrainFixture f(16, 0.4f);
        f.data().SetHeights(c.reference[0], c.reference[1], Grid<float>(1, 1, 0.6f));
        f.data().SetHeights(c.probe[0], c.probe[1], Grid<float>(1, 1, 0.65f));
        TerrainUtil::Sink(*f.terrain, c.centre, 5, 3, false);
        const Grid<float> after = f.Heights();
        const std::string at = std::to_string(c.centre[0]) + ", " + std::to_string(c.centre[1]);
        EXPECT_NEAR(after(c.reference[1], c.reference[0]), 0.5f, 1e-6) << at;
        EXPECT_NEAR(after(c.probe[1], c.probe[0]), 0.55f, 1e-6) << at;
        EXPECT_EQ(after(c.centre[1] == 16 ? 7 : 4, c.reference[0]), 0.4f)
            << at << ": already below the target";
    }
}

TEST(TerrainUtilBrush, PointFormsDigWhereTheShellStrikes) {
    struct Case {
        glm::vec3 point;
        GridRect touched;
    };
    const Case cases[] = {
        {{100, 5, 100}, {63, 63, 3, 3}},
        {{200, 5, 100}, {127, 63, 1, 3}},  // the far edge gives column R: only the last column
        {{250, 5, 100}, {}},
        {{-30, 5, -30}, {}},
    };
    for (const Case& c : cases) {
        TerrainFixture f(128, 0.4f);
        const Grid<float> before = f.Heights();
        TerrainUtil::Sink(*f.terrain, c.point, 3, 3);
        TerrainUtil::Smooth(*f.terrain, c.point, 0.5f, 3);
        const Grid<float> after = f.Heights();
        const Change change = Diff(before, after);
        EXPECT_EQ(change.rect, c.touched) << c.point.x << ", " << c.point.z;
        EXPECT_EQ(change.count, c.touched.width * c.touched.height) << c.point.x << ", " << c.point.z;
        if (!change.rect.empty()) {
            EXPECT_FLOAT_EQ(after(c.touched.y, c.touched.x), 0.34f);
        }
    }
}

}  // namespace
