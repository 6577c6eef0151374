#include "content/VehicleTemplates.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/Layers.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ExplosionLook.h"
#include "platform/render/GroundTilt.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicles/Bomb.h"
#include "vehicles/Explosion.h"
#include "vehicles/NetPlayer.h"
#include "vehicles/Player.h"
#include "vehicles/Robot.h"
#include "widgets/LookAtCamera.h"

namespace {

// Placeholder looks of shells and explosions: coloured boxes.
class Looks {
public:
    Looks() : cube_(std::make_shared<Mesh>()) {
        cube_->name = "cube";
        std::vector<glm::vec3> v;
        std::vector<int> t;
        const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const glm::vec3& f : n) {
            const glm::vec3 a = glm::abs(f.x) > 0.5f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
            const glm::vec3 b = glm::cross(f, a);
            const int base = static_cast<int>(v.size());
            for (const glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
                v.push_back(0.5f * (f + c.x * a + c.y * b));
            for (int i : {0, 1, 2, 0, 2, 3})
                t.push_back(base + i);
        }
        cube_->SetVertices(std::move(v));
        cube_->SetTriangles(std::move(t));
        cube_->RecalculateNormals();
        cube_->RecalculateBounds();
    }

    // A box of `size` at `position` in the parent's frame; it has no collider of its own.
    SceneObject* Box(World& world, SceneObject* parent, const std::string& name, const glm::vec3& position,
                     const glm::vec3& size, const glm::vec4& colour) {
        SceneObject* o = world.CreateObject(name, &parent->transform());
        o->transform().SetLocalPosition(position);
        o->transform().SetLocalScale(size);
        Dress(o, colour);
        return o;
    }

    void Dress(SceneObject* o, const glm::vec4& colour) {
        o->AddComponent<MeshFilter>()->sharedMesh = cube_;
        auto material = std::make_shared<Material>();
        material->color = colour;
        o->AddComponent<MeshRenderer>()->sharedMaterial = material;
    }

private:
    std::shared_ptr<Mesh> cube_;
};

const glm::vec4 kDark{0.15f, 0.15f, 0.15f, 1.0f};

SceneObject* CannonExplosion(World& world) {
    SceneObject* root = world.CreateTemplate("CannonExplosion");
    root->tag = "Explosion";
    root->AddComponent<Explosion>();
    auto* body = root->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    root->AddComponent<SphereCollider>()->radius = 3.0f;
    // Fireball, smoke and sparks, drawn by the renderer.
    root->AddComponent<ExplosionLook>()->radius = 3.0f;
    return root;
}

// A bullet's burst only shows: it carries no collider and no tag, so it hurts nobody.
SceneObject* BulletExplosion(World& world) {
    SceneObject* root = world.CreateTemplate("BulletExplosion");
    root->AddComponent<Explosion>();
    root->AddComponent<ExplosionLook>()->radius = 0.5f;
    return root;
}

SceneObject* Shell(World& world, Looks& looks, const std::string& name, int type, float radius, float mass,
                   SceneObject* explosion) {
    SceneObject* root = world.CreateTemplate(name);
    root->tag = "Bullet";
    auto* bomb = root->AddComponent<Bomb>();
    bomb->type = type;
    bomb->explosionPrefab = explosion;
    auto* body = root->AddComponent<Rigidbody>();
    body->mass = mass;
    body->collisionDetectionMode = CollisionDetectionMode::Continuous;
    root->AddComponent<SphereCollider>()->radius = radius;
    looks.Box(world, root, "look", {0, 0, 0}, glm::vec3(2.0f * radius), kDark);
    return root;
}

struct Shells {
    SceneObject* cannon;
    SceneObject* bullet;
};

// The parts every vehicle root carries: controller, body and colliders. The body stands on the
// terrain by its height, so no move, push or crater can sink it into the ground. Spheres of
// `footRadius` at `feet` (x and z in the root's frame) have their lowest points at the root and
// stand it on the highest ground under them; the hull box starts above them, clear of level
// ground; shells and other vehicles meet both.
template <class Controller>
Controller* Chassis(SceneObject* root, int type, float mass, const glm::vec3& hull, SceneObject* shell,
                    std::initializer_list<glm::vec2> feet, float footRadius) {
    auto* car = root->AddComponent<Controller>();
    car->type = type;
    car->bombPrefab = shell;
    auto* body = root->AddComponent<Rigidbody>();
    body->mass = mass;
    body->freezeRotation = true;
    body->standsOnTerrain = true;
    auto* box = root->AddComponent<BoxCollider>();
    box->size = {hull.x, hull.y - footRadius, hull.z};
    box->center = {0.0f, (hull.y + footRadius) * 0.5f, 0.0f};
    for (const glm::vec2 foot : feet) {
        auto* sphere = root->AddComponent<SphereCollider>();
        sphere->radius = footRadius;
        sphere->center = {foot.x, footRadius, foot.y};
    }
    // The body stays upright; what a cannon or tank shows leans with the slope under it (a
    // soldier stands upright on any slope).
    if (type != 2)
        root->AddComponent<GroundTilt>()->halfFootprint = {hull.x * 0.5f, hull.z * 0.5f};
    return car;
}

// A node of a vehicle placed in its parent's frame. Each node is one part that a wreck throws
// off; its looks are drawn on the node itself (AttachVehicleLooks).
SceneObject* Part(World& world, SceneObject* parent, const std::string& name, const glm::vec3& position,
                  const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    SceneObject* o = world.CreateObject(name, &parent->transform());
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalRotation(rotation);
    return o;
}

// The point where shells appear: inactive, since it is only a place and no part of a wreck.
SceneObject* Muzzle(World& world, SceneObject* gun, const glm::vec3& position, const glm::quat& rotation) {
    SceneObject* muzzle = Part(world, gun, "muzzle", position, rotation);
    muzzle->SetActive(false);
    return muzzle;
}

// Kind 0. The gun turns about its own up axis, which the shield lays along the vehicle's left;
// its negative right axis is the barrel, level at angle 0 and lifted by positive turns.
template <class Controller>
SceneObject* Cannon(World& world, const std::string& name, SceneObject* shell) {
    SceneObject* root = world.CreateTemplate(name);
    auto* car = Chassis<Controller>(root, 0, 300.0f, {2.0f, 1.0f, 3.0f}, shell,
                                    {{-0.7f, 1.0f}, {0.7f, 1.0f}, {-0.7f, -1.0f}, {0.7f, -1.0f}}, 0.3f);
    SceneObject* shield =
        Part(world, root, "shield", {0.0f, 1.3f, 0.6f},
             glm::quat_cast(glm::mat3(glm::vec3(0, 0, -1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0))));
    SceneObject* gun = Part(world, shield, "gun", {0.0f, 0.0f, 0.0f});
    SceneObject* muzzle = Muzzle(world, gun, {-2.2f, 0.0f, 0.0f}, MathUtil::AngleAxis(-90.0f, {0, 1, 0}));
    car->gun = &gun->transform();
    car->muzzle = &muzzle->transform();
    // Axles along the vehicle's x: the wheels spin about their own down axis.
    const glm::quat axle = MathUtil::AngleAxis(-90.0f, {0, 0, 1});
    for (const glm::vec3 p : {glm::vec3(-1.15f, 0.4f, 1.0f), glm::vec3(1.15f, 0.4f, 1.0f),
                              glm::vec3(-1.15f, 0.4f, -1.0f), glm::vec3(1.15f, 0.4f, -1.0f)})
        car->wheels.push_back(&Part(world, root, "wheel", p, axle)->transform());
    return root;
}

// Kind 1. The gun, on the turret, turns about its left axis and fires along its forward axis.
template <class Controller>
SceneObject* Tank(World& world, const std::string& name, SceneObject* shell) {
    SceneObject* root = world.CreateTemplate(name);
    auto* car = Chassis<Controller>(root, 1, 500.0f, {2.4f, 1.1f, 3.4f}, shell,
                                    {{-0.9f, 1.2f}, {0.9f, 1.2f}, {-0.9f, -1.2f}, {0.9f, -1.2f}}, 0.3f);
    SceneObject* turret = Part(world, root, "turret", {0.0f, 1.35f, -0.25f});
    SceneObject* gun = Part(world, turret, "gun", {0.0f, 0.05f, 0.75f});
    SceneObject* muzzle = Muzzle(world, gun, {0.0f, 0.0f, 2.7f}, glm::quat(1, 0, 0, 0));
    car->gun = &gun->transform();
    car->muzzle = &muzzle->transform();
    for (const glm::vec3 p : {glm::vec3(-1.3f, 0.35f, 1.1f), glm::vec3(1.3f, 0.35f, 1.1f),
                              glm::vec3(-1.3f, 0.35f, -1.1f), glm::vec3(1.3f, 0.35f, -1.1f)})
        car->wheels.push_back(&Part(world, root, "wheel", p)->transform());
    return root;
}

// Kind 2. The arm (gun) turns about its forward axis, which points to the man's left; the
// rifle's muzzle looks along the arm's right axis, ahead of the man when level.
template <class Controller>
SceneObject* Man(World& world, const std::string& name, SceneObject* shell) {
    SceneObject* root = world.CreateTemplate(name);
    auto* car = Chassis<Controller>(root, 2, 80.0f, {0.6f, 1.8f, 0.6f}, shell, {{0.0f, 0.0f}}, 0.3f);
    root->AddComponent<Animator>();
    SceneObject* gun = Part(world, root, "gun", {0.25f, 1.35f, 0.2f}, MathUtil::AngleAxis(-90.0f, {0, 1, 0}));
    SceneObject* muzzle = Muzzle(world, gun, {0.9f, 0.0f, 0.0f}, MathUtil::AngleAxis(90.0f, {0, 1, 0}));
    car->gun = &gun->transform();
    car->muzzle = &muzzle->transform();
    return root;
}

// The player's chase camera: the last node of the vehicle, so a wreck keeps it in place.
SceneObject* WithChaseCamera(World& world, SceneObject* root) {
    root->layer = Layers::Player;
    SceneObject* eye = world.CreateObject("ChaseCamera", &root->transform());
    eye->transform().SetLocalPosition({0.0f, 4.0f, -8.0f});
    eye->transform().SetLocalRotation(MathUtil::AngleAxis(15.0f, {1, 0, 0}));
    auto* camera = eye->AddComponent<Camera>();
    camera->isMain = true;
    camera->depth = 10.0f;
    return root;
}

// The player's cannon starts with its gun raised: at the default power a level gun drops its
// first shell a few units ahead on rising ground, inside its own blast.
constexpr float kPlayerCannonElevation = 45.0f;

SceneObject* WithRaisedGun(SceneObject* root) {
    root->GetComponent<Car>()->gun->SetLocalRotation(MathUtil::AngleAxis(kPlayerCannonElevation, {0, 1, 0}));
    return root;
}

// The robots' label, in world units: the name over a framed health bar, above the vehicle.
SceneObject* Label(World& world) {
    SceneObject* root = world.CreateTemplate("RobotCanvas");
    root->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    root->AddComponent<RectTransform>()->sizeDelta = {3.0f, 1.0f};
    root->AddComponent<LookAtCamera>();
    SceneObject* name = world.CreateObject("Name", &root->transform());
    auto* nameRect = name->AddComponent<RectTransform>();
    nameRect->sizeDelta = {3.0f, 0.5f};
    nameRect->anchoredPosition = {0.0f, 3.6f};
    auto* text = name->AddComponent<Text>();
    text->alignment = Text::Alignment::MiddleCenter;
    // A dark rim keeps the team colour readable on grass and snow.
    text->outline = {0.0f, 0.0f, 0.0f, 0.8f};
    SceneObject* frame = world.CreateObject("HpFrame", &root->transform());
    auto* frameRect = frame->AddComponent<RectTransform>();
    frameRect->sizeDelta = {2.0f, 0.25f};
    frameRect->anchoredPosition = {0.0f, 3.1f};
    frame->AddComponent<Image>()->color = kDark;
    SceneObject* bar = world.CreateObject("Hp", &frame->transform());
    auto* barRect = bar->AddComponent<RectTransform>();
    barRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    barRect->sizeDelta = {0.0f, 0.0f};
    auto* hp = bar->AddComponent<Image>();
    hp->fillMethod = Image::FillMethod::Horizontal;
    return root;
}

}  // namespace

VehicleTemplates BuildVehicleTemplates(World& world) {
    Looks looks;
    const Shells shells{Shell(world, looks, "CannonShell", 0, 0.15f, 1.0f, CannonExplosion(world)),
                        Shell(world, looks, "Bullet", 1, 0.06f, 0.05f, BulletExplosion(world))};
    VehicleTemplates t;
    t.player = {WithChaseCamera(world, WithRaisedGun(Cannon<Player>(world, "PlayerCannon", shells.cannon))),
                WithChaseCamera(world, Tank<Player>(world, "PlayerTank", shells.bullet)),
                WithChaseCamera(world, Man<Player>(world, "PlayerMan", shells.bullet))};
    t.cannons = {Cannon<Robot>(world, "Cannon", shells.cannon)};
    t.tanks = {Tank<Robot>(world, "TankGreen", shells.bullet), Tank<Robot>(world, "TankGrey", shells.bullet)};
    t.mans = {Man<Robot>(world, "Man", shells.bullet)};
    t.netCannons = {Cannon<NetPlayer>(world, "Cannon", shells.cannon)};
    t.netTanks = {Tank<NetPlayer>(world, "TankGreen", shells.bullet),
                  Tank<NetPlayer>(world, "TankGrey", shells.bullet)};
    t.netMans = {Man<NetPlayer>(world, "Man", shells.bullet)};
    t.canvasPrefab = Label(world);
    return t;
}
