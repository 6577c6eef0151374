/*
 * Builds small scenes, runs them in fixed steps and compares the outcome with hand-computed
 * results: who was told of a contact or trigger, where bodies ended and how many are still
 * simulated. The fixture tests take their world, physics, Box and stepping helpers from
 * PhysicsWorld, and a ContactLog on an object records the callbacks it gets. Changes made through
 * objects and components are checked by static Physics queries with no step in between, by
 * stepping, or by both.
 */
#include <gtest/gtest.h>

#include "PhysicsWorld.h"

namespace {

// Each TEST_F gets a fresh fixture and so an empty world. The test bodies derive from this class,
// so protected inheritance still lets them use world, physics and the helpers by name.
class ContactTest : public ::testing::Test, protected PhysicsWorld {};

TEST_F(ContactTest, ABeginningContactIsReportedOnceToBothObjects) {
    // Centre -0.5 and height 1 put the top at y = 0. With no mass given the floor gets no
    // Rigidbody, hence the null rigidbody expected below.
    SceneObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* floorLog = floor->AddComponent<ContactLog>();
    // The falling body's collider sits on a child: the body's object is the one told and named.
    SceneObject* crate = world.CreateObject("crate");
    crate->transform().SetPosition({0, 3, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    SceneObject* shell = world.CreateObject("hull", &crate->transform());
    auto* hull = shell->AddComponent<BoxCollider>();
    auto* crateLog = crate->AddComponent<ContactLog>();

    RaycastHit hit;
    // No step has run yet, so the query itself must see the new bodies. A hit names the object
    // that holds the collider, the child, whereas a Collision names the object that holds the
    // Rigidbody.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, hull);
    EXPECT_EQ(hit.gameObject, shell);
    EXPECT_EQ(hit.rigidbody, body);

    Seconds(3.0f);  // lands, bounces a little, rests
    ASSERT_EQ(crateLog->collisions.size(), 1u);
    ASSERT_EQ(floorLog->collisions.size(), 1u);
    const Collision& seenByCrate = crateLog->collisions[0];
    EXPECT_EQ(seenByCrate.gameObject, floor);
    EXPECT_EQ(seenByCrate.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(seenByCrate.rigidbody, nullptr);
    // The normal points from the other object towards the one being told: up for the crate on top,
    // down for the floor.
    EXPECT_NEAR(seenByCrate.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(seenByCrate.point.y, 0.0f, 0.15f);     // it may sink in by one step's fall
    EXPECT_LT(seenByCrate.relativeVelocity.y, -5.0f);  // it was falling at about 7 units/s
    const Collision& seenByFloor = floorLog->collisions[0];
    EXPECT_EQ(seenByFloor.gameObject, crate);
    EXPECT_EQ(seenByFloor.collider, hull);
    EXPECT_EQ(seenByFloor.rigidbody, body);
    EXPECT_NEAR(seenByFloor.normal.y, -1.0f, 1e-3f);

    // Lifted off and dropped again: a new contact begins.
    crate->transform().SetPosition({0, 2, 0});
    // Clears the motion left over, so the drop starts from rest. A fall of at most 2 units takes
    // under 0.64 s, well within the 2 s that follow.
    body->SetVelocity({0, 0, 0});
    Seconds(2.0f);
    EXPECT_EQ(crateLog->collisions.size(), 2u);
    EXPECT_EQ(floorLog->collisions.size(), 2u);
}

TEST_F(ContactTest, ATriggerReportsEntryToBothAndStopsNothing) {
    SceneObject* zone = world.CreateObject("zone");
    auto* sensor = zone->AddComponent<SphereCollider>();
    sensor->radius = 2.0f;
    sensor->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    SceneObject* ball = world.CreateObject("ball");
    ball->transform().SetPosition({0, 5, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    ball->AddComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<ContactLog>();

    // The ball falls about 0.5 * 9.81 * 2 * 2 = 19.6 units, from 5 to about -14.6. It overlaps the
    // zone for many steps on the way, yet each log must hold a single entry.
    Seconds(2.0f);
    EXPECT_LT(ball->transform().position().y, -5.0f);  // fell straight through
    EXPECT_EQ(zoneLog->triggers, std::vector<Collider*>{ball->GetComponent<SphereCollider>()});
    EXPECT_EQ(ballLog->triggers, std::vector<Collider*>{sensor});
    EXPECT_TRUE(zoneLog->collisions.empty());
    EXPECT_TRUE(ballLog->collisions.empty());
}

TEST_F(ContactTest, ABodySetMovingBeforeItJoinsKeepsItsVelocityAndFollowsItsObject) {
    SceneObject* shell = world.CreateObject("shell");
    shell->transform().SetPosition({0, 10, 0});
    shell->AddComponent<SphereCollider>()->radius = 0.1f;
    auto* rb = shell->AddComponent<Rigidbody>();
    // Set before the first step or query; a velocity lost when the body joins the simulation would
    // leave x near 0 instead of 20.
    rb->SetVelocity({20, 0, 0});
    Steps(50);  // one second of flight under gravity
    glm::vec3 p = shell->transform().position();
    EXPECT_NEAR(p.x, 20.0f, 0.05f);
    // The tolerance covers stepwise integration: updating velocity before position falls 9.81 *
    // 0.02 * 0.02 * (1 + ... + 50) = 5.00 units, against 4.905 by the formula.
    EXPECT_NEAR(p.y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01f);

    // Moving the object moves the body before the next step.
    shell->transform().SetPosition({-50, 100, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-50, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.gameObject, shell);
    Steps(1);
    // Placing the object must not cost the body its velocity: one step at 20 units/s carries it on
    // by 0.4, to -49.6.
    EXPECT_NEAR(shell->transform().position().x, -50.0f + 20.0f * 0.02f, 1e-3f);

    rb->useGravity = false;
    float vy = rb->velocity().y;
    Steps(10);
    EXPECT_FLOAT_EQ(rb->velocity().y, vy);
}

TEST_F(ContactTest, AKinematicBodyMovesOnlyWhereItIsToldAndPushesOthers) {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    // The pusher stands on the floor with its face at x = -2.5, two units short of the crate's
    // side at -0.5.
    SceneObject* pusher = Box("pusher", {-3, 1, 0}, {1, 2, 4}, 1.0f);
    auto* kin = pusher->GetComponent<Rigidbody>();
    kin->isKinematic = true;
    SceneObject* crate = Box("crate", {0, 0.5f, 0}, glm::vec3(1.0f), 1.0f);
    Seconds(0.5f);
    EXPECT_NEAR(pusher->transform().position().y, 1.0f, 1e-5f);  // no gravity on it

    for (int i = 0; i < 100; ++i) {  // 2 s at 3 units/s along +x
        // 0.06 units per 0.02 s step is 3 units/s, and 100 steps take the pusher from -3 to 3.
        kin->MovePosition(kin->position() + glm::vec3(0.06f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(pusher->transform().position().y, 1.0f, 1e-5f);
    // The pusher's face ends at 3.5, so a crate kept ahead of it has its centre at about 4 or
    // beyond; 3.4 leaves some slack.
    EXPECT_GT(crate->transform().position().x, 3.4f);  // shoved ahead of the pusher's face
}

TEST_F(ContactTest, MoveRotationsBeforeOneStepAddUpAndReachTheObject) {
    SceneObject* turret = Box("turret", {0, 5, 0}, glm::vec3(1.0f), 1.0f);
    auto* rb = turret->GetComponent<Rigidbody>();
    rb->isKinematic = true;
    glm::quat step = glm::angleAxis(glm::radians(3.0f), glm::vec3(0, 1, 0));
    for (int frame = 0; frame < 5; ++frame) {
        // rotation() has to include the turn already asked for: 5 * 3 = 15 degrees. If it gave the
        // last stepped rotation, each call would replace the one before and 3 degrees would
        // remain.
        rb->MoveRotation(rb->rotation() * step);  // several frames before a fixed step, as at 120 fps
    }
    Steps(1);
    float degrees = glm::degrees(glm::angle(turret->transform().rotation()));
    EXPECT_NEAR(degrees, 15.0f, 1e-3f);

    // A dynamic body is turned too, keeping its motion.
    SceneObject* crate = Box("crate", {10, 5, 0}, glm::vec3(1.0f), 1.0f);
    auto* dyn = crate->GetComponent<Rigidbody>();
    Steps(5);
    // After five steps of free fall this is about -0.98; the turn may not reset it, so one more
    // step must bring about -1.18.
    float vy = dyn->velocity().y;
    dyn->MoveRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Steps(1);
    EXPECT_NEAR(glm::degrees(glm::angle(crate->transform().rotation())), 90.0f, 0.01f);
    EXPECT_NEAR(dyn->velocity().y, vy - 9.81f * 0.02f, 1e-3f);
}

TEST_F(ContactTest, BodiesLeaveWhenDestroyedDeactivatedOrDisabled) {
    SceneObject* a = Box("a", {0, 0, 0}, glm::vec3(1.0f), 1.0f);
    SceneObject* b = Box("b", {5, 0, 0}, glm::vec3(1.0f));
    // The ray runs along x through a at 0 and then b at 5, so hiding a uncovers b. The falls of a
    // in these few steps are millimetres and keep it on the ray.
    auto hits = [] { return Physics::Raycast({-10, 0, 0}, {1, 0, 0}); };
    auto first = [] {
        RaycastHit hit;
        return Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit) ? hit.gameObject : nullptr;
    };
    Steps(1);
    ASSERT_EQ(physics.bodyCount(), 2u);

    a->SetActive(false);
    EXPECT_EQ(first(), b);
    EXPECT_EQ(physics.bodyCount(), 1u);
    a->SetActive(true);
    EXPECT_EQ(first(), a);
    EXPECT_EQ(physics.bodyCount(), 2u);

    // A plain field write with no call to tell the simulation, so the next step has to notice it.
    b->GetComponent<BoxCollider>()->enabled = false;
    Steps(1);
    EXPECT_EQ(physics.bodyCount(), 1u);

    // The collider of b is already off, so once a is gone the ray has nothing left to meet.
    world.Destroy(a);
    EXPECT_TRUE(hits());  // destruction waits for the end of the frame
    Steps(1);
    EXPECT_FALSE(hits());
    EXPECT_EQ(physics.bodyCount(), 0u);
}

}  // namespace

namespace {

TEST(PhysicsJoinTest, CopiesOfATemplateSimulateAloneAndEarlierObjectsAreFound) {
    World world;
    SceneObject* floor = world.CreateObject("floor");  // made before the simulation exists
    floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
    SceneObject* shell = world.CreateTemplate("shell");
    shell->AddComponent<SphereCollider>()->radius = 0.25f;
    shell->AddComponent<Rigidbody>();

    // Built without a world and joined through AddSystem, so it has to pick up the floor that
    // already exists.
    Physics physics;
    world.AddSystem(&physics);
    SceneObject* a = world.Instantiate(*shell, {0, 5, 0}, glm::quat(1, 0, 0, 0));
    SceneObject* b = world.Instantiate(*shell, {3, 5, 0}, glm::quat(1, 0, 0, 0));
    b->GetComponent<Rigidbody>()->SetVelocity({0, 5, 0});
    for (int i = 0; i < 100; ++i)
        world.Step(0.02f);

    EXPECT_EQ(physics.bodyCount(), 3u);  // the template takes no part
    // The floor's top is at 0.5 and the radius 0.25, so both rest at 0.75. The upward start of b
    // delays its landing to about 1.6 s, still within the 2 s run.
    EXPECT_NEAR(a->transform().position().y, 0.75f, 0.05f);
    EXPECT_NEAR(b->transform().position().y, 0.75f, 0.05f);
    EXPECT_NEAR(b->transform().position().x, 3.0f, 0.05f);
    EXPECT_FALSE(shell->GetComponent<Rigidbody>()->isSimulated());
    // physics is declared after world and so destroyed first; it is taken out while both are
    // alive.
    world.RemoveSystem(&physics);
}

}  // namespace

namespace {

TEST_F(ContactTest, AFastSmallShellWithContinuousDetectionMeetsAThinHullInItsPath) {
    // A shell crosses five times the hull's thickness in one step: a discrete one passes through.
    struct Case {
        CollisionDetectionMode mode;
        bool meets;
    };
    for (Case c :
         {Case{CollisionDetectionMode::Continuous, true}, Case{CollisionDetectionMode::Discrete, false}}) {
        SCOPED_TRACE(c.meets ? "continuous" : "discrete");
        SceneObject* hull = Box("hull", {0.0f, 0.0f, 0.0f}, {0.4f, 2.0f, 2.0f}, 300.0f);
        hull->GetComponent<Rigidbody>()->useGravity = false;
        SceneObject* shell = world.CreateObject("shell");
        // At 2 units a step the centre goes from -0.9 to 1.1 between the fifth and sixth steps,
        // skipping the span from -0.26 to 0.26 where the shell would touch the hull.
        shell->transform().SetPosition({-10.9f, 0.3f, 0.2f});
        shell->AddComponent<SphereCollider>()->radius = 0.06f;
        auto* rb = shell->AddComponent<Rigidbody>();
        rb->mass = 0.05f;
        rb->useGravity = false;
        rb->collisionDetectionMode = c.mode;
        rb->SetVelocity({100.0f, 0.0f, 0.0f});
        auto* log = shell->AddComponent<ContactLog>();
        Steps(10);
        // One comparison serves both modes; && keeps collisions[0] from being read when the log is
        // empty.
        EXPECT_EQ(log->collisions.size() == 1 && log->collisions[0].gameObject == hull, c.meets);
        EXPECT_EQ(shell->transform().position().x < 0.0f, c.meets) << shell->transform().position().x;
        world.Destroy(shell);
        world.Destroy(hull);
        // Destroy takes effect at the end of a step, so this clears the scene before the next
        // mode's shell and hull are made.
        Steps(1);
    }
}

TEST_F(ContactTest, BulletStepTimeGrowsWithStepsAndNotWithQueries) {
    Box("crate", {0, 3, 0}, glm::vec3(1.0f), 1.0f);
    Box("floor", {0, 0, 0}, {10, 1, 10});
    EXPECT_EQ(physics.bulletStepSeconds(), 0.0);
    Steps(10);
    const double stepped = physics.bulletStepSeconds();
    EXPECT_GT(stepped, 0.0);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    Physics::OverlapSphere({0, 0, 0}, 5.0f);
    // Exact equality is meant: the queries must add nothing at all to the total.
    EXPECT_EQ(physics.bulletStepSeconds(), stepped);
}

}  // namespace
