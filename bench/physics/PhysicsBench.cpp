// The engine's own work around Bullet, on a field shaped like a crowded battle: 80 vehicles of
// seven colliders each (a box hull, a turret box on a child object, four wheels and a gun) on two
// team layers, driving over a floor among 200 standing crates, and 100 pieces of debris asleep.
// A search costs the sync that brings its layer up to date plus the sphere test, after a frame in
// which every vehicle moved; a step costs the sync, Bullet's step and the write-back. Standing
// and sleeping bodies are most of the field, so their cost shows at once.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "FigureReporter.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

constexpr int kVehicles = 80;
constexpr int kCrates = 200;
constexpr int kDebris = 100;
constexpr int kTeamLayers[2] = {8, 9};

struct Field {
    World world;
    Physics physics{world};
    std::vector<Rigidbody*> vehicles;

    Field() {
        SceneObject* floor = world.CreateObject("Floor");
        floor->transform().SetPosition({100.0f, -0.5f, 100.0f});
        floor->AddComponent<BoxCollider>()->size = {400.0f, 1.0f, 400.0f};
        for (int i = 0; i < kCrates; ++i) {
            SceneObject* crate = world.CreateObject("Crate");
            crate->transform().SetPosition(
                {static_cast<float>(i % 20) * 10.0f, 1.0f, static_cast<float>(i / 20) * 20.0f});
            crate->AddComponent<BoxCollider>()->size = {2.0f, 2.0f, 2.0f};
        }
        for (int i = 0; i < kDebris; ++i) {
            SceneObject* part = world.CreateObject("Debris");
            part->transform().SetPosition({static_cast<float>(i % 10) * 20.0f + 5.0f, 0.25f,
                                           static_cast<float>(i / 10) * 20.0f + 5.0f});
            part->AddComponent<BoxCollider>()->size = {1.0f, 0.5f, 0.5f};
            part->AddComponent<Rigidbody>()->mass = 0.5f;
        }
        for (int i = 0; i < kVehicles; ++i) {
            SceneObject* car = world.CreateObject("Vehicle");
            car->layer = kTeamLayers[i % 2];
            car->transform().SetPosition({static_cast<float>(i % 10) * 20.0f + 2.0f, 1.0f,
                                          static_cast<float>(i / 10) * 25.0f + 12.0f});
            car->AddComponent<BoxCollider>()->size = {2.0f, 0.8f, 3.0f};
            SceneObject* turret = world.CreateObject("Turret", &car->transform());
            turret->transform().SetLocalPosition({0.0f, 0.7f, 0.0f});
            turret->AddComponent<BoxCollider>()->size = {1.2f, 0.6f, 1.2f};
            SceneObject* gun = world.CreateObject("Gun", &turret->transform());
            gun->transform().SetLocalPosition({0.0f, 0.0f, 1.2f});
            gun->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 1.5f};
            for (int w = 0; w < 4; ++w) {
                auto* wheel = car->AddComponent<SphereCollider>();
                wheel->center = {w % 2 ? 1.0f : -1.0f, -0.4f, w / 2 ? 1.2f : -1.2f};
                wheel->radius = 0.4f;
            }
            auto* body = car->AddComponent<Rigidbody>();
            body->mass = 20.0f;
            body->freezeRotation = true;
            vehicles.push_back(body);
        }
        world.Step(0.02f);
        // Let the debris fall asleep.
        for (int i = 0; i < 100; ++i)
            world.Step(0.02f);
    }

    // What a frame of driving does: every vehicle moves and turns its turret.
    void Drive(int frame) {
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            Transform& t = vehicles[i]->transform();
            t.SetPosition(t.position() +
                          glm::vec3(0.01f * ((frame + static_cast<int>(i)) % 3 - 1), 0.0f, 0.01f));
            t.GetChild(0)->SetLocalRotation(
                glm::angleAxis(0.01f * static_cast<float>(frame), glm::vec3(0, 1, 0)));
        }
    }
};

void BM_SearchAmongVehicles(benchmark::State& state) {
    Field field;
    const unsigned enemies = 1u << kTeamLayers[1];
    int frame = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.Drive(++frame);
        state.ResumeTiming();
        const glm::vec3 at =
            field.vehicles[static_cast<std::size_t>(frame % kVehicles)]->transform().position();
        found += field.physics.Overlap(at, 40.0f, enemies).size();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_SearchAmongVehicles)->Unit(benchmark::kMicrosecond);

void BM_StepAmongVehicles(benchmark::State& state) {
    Field field;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.Drive(++frame);
        state.ResumeTiming();
        field.physics.FixedStep(field.world, 0.02f);
    }
}
BENCHMARK(BM_StepAmongVehicles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWithFigures(argc, argv,
                          {{"BM_SearchAmongVehicles", "physics.search_us_80_vehicles", 1000.0},
                           {"BM_StepAmongVehicles", "physics.step_us_80_vehicles", 1000.0}});
}
