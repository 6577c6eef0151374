#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/VehicleTemplates.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/Car.h"
#include "widgets/AudioManager.h"

// A headless world with physics, touch input and every vehicle template, stepped at 120 frames
// per second (fixed steps of 0.02 s).
class VehicleWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 120.0f;

    VehicleWorld() {
        world.AddSystem(&input);
        templates = BuildVehicleTemplates(world);
        Log::Clear();
        Random::InitState(12345);
    }
    ~VehicleWorld() override { world.RemoveSystem(&input); }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            world.Step(dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // A flat static floor with its top at y = 0, on the terrain layer.
    SceneObject* Floor(const std::string& tag = "Untagged") {
        SceneObject* floor = world.CreateObject("Floor");
        floor->layer = Layers::Terrain;
        floor->tag = tag;
        auto* box = floor->AddComponent<BoxCollider>();
        box->size = {1000.0f, 1.0f, 1000.0f};
        box->center = {0.0f, -0.5f, 0.0f};
        return floor;
    }

    // A robot as the spawner makes one: placed, on its team's layer, labelled, named and seated.
    template <class T = Car>
    T* Spawn(SceneObject* templ, const glm::vec3& at, int team, const std::string& name, float yaw = 0.0f) {
        SceneObject* o = world.Instantiate(*templ, at, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        o->layer = team == 0 ? Layers::Player : Layers::Enemy;
        SceneObject* label = world.Instantiate(*templates.canvasPrefab, &o->transform());
        label->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        T* car = o->GetComponent<T>();
        car->seat = ++lastSeat_;
        car->InitCanvas(&label->transform(), name, team);
        return car;
    }

    // A crosshair image two levels below a screen canvas of 1920 x 1080 units.
    Transform* Crosshair() {
        RectTransform* canvas = RectTransform::Create(world, "Screen");
        canvas->gameObject().AddComponent<Canvas>();
        RectTransform* panel = RectTransform::Create(world, "Crosshairs", &canvas->transform());
        RectTransform* mark = RectTransform::Create(world, "Crosshair", &panel->transform());
        RectTransform* dot = RectTransform::Create(world, "Dot", &mark->transform());
        dot->gameObject().AddComponent<Image>();
        return &mark->transform();
    }

    // A sound registry whose clips last 10 s, so a sound once started still plays when read.
    AudioManager* Sounds() {
        std::vector<Sound> sounds;
        auto clip = std::make_shared<AudioClip>("tone", std::vector<float>(441000, 0.0f), 44100);
        for (const char* n : {"hit", "cannonHit", "bulletHit", "cannonOpenfire"}) {
            Sound s;
            s.name = n;
            s.clip = clip;
            sounds.push_back(s);
        }
        return world.CreateObject("AudioManager")->AddComponent<AudioManager>(sounds);
    }
    // The registry's sounds playing now.
    std::vector<std::string> Playing() const;
    bool IsPlaying(const std::string& name) const {
        const std::vector<std::string> now = Playing();
        return std::find(now.begin(), now.end(), name) != now.end();
    }

    InputSystem input;
    World world;
    Physics physics{world};
    VehicleTemplates templates;
    // The seats handed out by Spawn; the player's seat (0) is never one of them.
    int lastSeat_ = Car::kPlayerSeat;
};
