/*
 * Checks how a robot's difficulty level shapes its search: how far and how soon it looks, how
 * widely its aim misses, how the miss shrinks with shots, and how it leads a moving target. Still
 * lets a robot start and then switches off its frame step, so the repeated search acts alone; the
 * shrinking test needs real shots, so it runs a complete robot on a floor. Targets are bare boxes
 * on the enemy layer, and outcomes are read through FoundEnemy and GetAim.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/physics/Rigidbody.h"
#include "vehicles/Robot.h"

namespace {

class RobotDifficultyTest : public VehicleWorld {
protected:
    Robot* Make(SceneObject* templ, const RobotDifficulty& level, const glm::vec3& position) {
        Robot* r = Spawn<Robot>(templ, position, 0, "bot_1");
        r->difficulty = level;
        return r;
    }
    // A robot hanging still in the air: only its searches act.
    Robot* Still(const RobotDifficulty& level) {
        // One frame lets the start run with the level already set and gravity off; only then is
        // the frame step switched off.
        Robot* r = Make(templates.tanks[0], level, at);
        r->GetComponent<Rigidbody>()->useGravity = false;
        Frames(1);
        r->enabled = false;
        return r;
    }
    SceneObject* Enemy(const glm::vec3& position) {
        SceneObject* e = world.CreateObject("target");
        e->layer = Layers::Enemy;
        e->AddComponent<BoxCollider>();
        e->transform().SetPosition(position);
        return e;
    }
    // Height is left out, because the aim error is measured on the ground plane.
    static float Ground(const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }

    glm::vec3 at{100.0f, 50.0f, 100.0f};
};

TEST_F(RobotDifficultyTest, SearchRadiusAndReactionTimeFollowTheLevel) {
    struct Case {
        const char* level;
        RobotDifficulty difficulty;
        float distance;
        float seconds;  // from the start
        bool found;
    };
    // The rows bracket each limit: easy sees 25 but not 35, normal 35 but not 50. Easy has not
    // looked at 1.95 s but has by 2.05 s, and hard first looks between 0.45 and 0.55 s.
    const Case cases[] = {
        {"normal", RobotDifficulty::Normal(), 35.0f, 1.05f, true},
        {"easy", RobotDifficulty::Easy(), 35.0f, 2.05f, false},
        {"easy", RobotDifficulty::Easy(), 25.0f, 1.95f, false},  // not looked yet
        {"easy", RobotDifficulty::Easy(), 25.0f, 2.05f, true},
        {"normal", RobotDifficulty::Normal(), 50.0f, 1.05f, false},
        {"hard", RobotDifficulty::Hard(), 50.0f, 0.55f, true},
        {"hard", RobotDifficulty::Hard(), 50.0f, 0.45f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " at " + std::to_string(c.distance));
        Robot* r = Still(c.difficulty);
        SceneObject* e = Enemy(at + glm::vec3(0, 0, c.distance));
        // Still has already run one frame, which is taken off so that the seconds count from the
        // start.
        Seconds(c.seconds - kFrame);
        EXPECT_EQ(r->FoundEnemy(), c.found);
        world.DestroyImmediate(&r->gameObject());
        world.DestroyImmediate(e);
    }
}

TEST_F(RobotDifficultyTest, NormalAimsTrueAndEasyMissesByTheFirstError) {
    Robot* normal = Still(RobotDifficulty::Normal());
    SceneObject* e = Enemy(at + glm::vec3(0, 0, 20));
    Seconds(1.0f);
    EXPECT_EQ(normal->GetAim(), e->transform().position());
    world.DestroyImmediate(&normal->gameObject());

    // The same target, 20 units off, is inside the easy radius too. No shot has been fired yet, so
    // the miss is the full aimError.
    Robot* easy = Still(RobotDifficulty::Easy());
    Seconds(2.0f);
    ASSERT_TRUE(easy->FoundEnemy());
    EXPECT_NEAR(Ground(easy->GetAim(), e->transform().position()), RobotDifficulty::Easy().aimError, 1e-3f);
}

TEST_F(RobotDifficultyTest, EasyErrorShrinksWithEachShotAtTheSameTarget) {
    Floor();
    Robot* r = Make(templates.tanks[0], RobotDifficulty::Easy(), {100.0f, 0.05f, 100.0f});
    SceneObject* e = Enemy({100.0f, 1.0f, 122.0f});
    const RobotDifficulty easy = RobotDifficulty::Easy();
    // Each search aims anew, with the error the shots so far have left.
    std::vector<std::pair<int, float>> searches;
    glm::vec3 aim = r->GetAim();
    const glm::vec3 stand = r->transform().position();
    for (int frame = 0; frame < 16 * 120; ++frame) {
        Frames(1);
        // Held on its spot, so it neither closes in nor drives off.
        r->transform().SetPosition({stand.x, r->transform().position().y, stand.z});
        // The target stands still, so a changed aim means a new search with a new error. Aims
        // taken without a target are passed over.
        if (!r->FoundEnemy() || r->GetAim() == aim)
            continue;
        aim = r->GetAim();
        searches.emplace_back(r->GetShotsAtTarget(), Ground(aim, e->transform().position()));
    }
    ASSERT_GE(searches.size(), 3u);
    // With no shots the expected miss is aimError itself; after two it is aimError times
    // aimErrorShrink squared.
    for (const auto& [shots, error] : searches)
        EXPECT_NEAR(error, easy.aimError * std::pow(easy.aimErrorShrink, static_cast<float>(shots)), 1e-3f);
    // Without any shots the formula above would hold with a constant error, so the count has to
    // rise as well.
    EXPECT_GT(searches.back().first, searches.front().first) << "the robot never fired at its target";
    EXPECT_LT(searches.back().second, searches.front().second);
}

TEST_F(RobotDifficultyTest, HardLeadsAMovingTarget) {
    Robot* hard = Still(RobotDifficulty::Hard());
    SceneObject* e = Enemy(at + glm::vec3(0, 0, 30));
    const glm::vec3 drift{4.0f, 0.0f, 0.0f};  // units a second, across the line of fire
    glm::vec3 seenAt{0.0f};
    int searches = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // The target moves before the frame runs, so its position afterwards is the one a search
        // in that frame saw.
        e->transform().SetPosition(e->transform().position() + drift * kFrame);
        const glm::vec3 aim = hard->GetAim();
        Frames(1);
        if (hard->GetAim() != aim) {
            seenAt = e->transform().position();
            ++searches;
        }
    }
    ASSERT_EQ(searches, 2);
    // Ahead of where the second search saw the target, by the drift over the straight shot's flight from the
    // muzzle.
    const glm::vec3 ahead = hard->GetAim() - seenAt;
    EXPECT_GT(ahead.x, 0.0f);
    // A flight of 0.5 s, for example, would put the aim 4 * 0.5 = 2 units ahead in x. The drift
    // has no z part, so z must not shift.
    const float flight = Ground(hard->muzzle->position(), seenAt) / Car::kStraightShotSpeed;
    EXPECT_NEAR(ahead.x, drift.x * flight, 0.02f);
    EXPECT_NEAR(ahead.z, 0.0f, 1e-4f);
}

}  // namespace
