/*
 * Assembles the game's models from boxes, cylinders, cones and spheres when each is first asked
 * for, and hands out the same mesh from then on. A model is a list of paint and shape calls given
 * to Make, which runs it at three levels of detail and attaches the two coarser meshes to the
 * finest. Models with a team accent go through ByTeam, which keeps one mesh per team; the others
 * live in a static of their own function. Colour and transform apply to the shapes added after
 * them, so the order of calls matters.
 */
#include "content/looks/LookMeshes.h"

#include <array>
#include <functional>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/looks/LookMaterials.h"
#include "content/looks/MeshBuilder.h"

namespace LookMeshes {
namespace {

// A palette shared across models: changing kOlive, for instance, repaints the cannon, the tank and
// the plane together.
const glm::vec4 kOlive{0.34f, 0.39f, 0.22f, 1.0f};
const glm::vec4 kOliveDark{0.24f, 0.28f, 0.16f, 1.0f};
const glm::vec4 kSteel{0.25f, 0.26f, 0.27f, 1.0f};
const glm::vec4 kTrack{0.12f, 0.12f, 0.12f, 1.0f};
const glm::vec4 kRubber{0.1f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kHub{0.45f, 0.46f, 0.42f, 1.0f};
const glm::vec4 kWood{0.52f, 0.37f, 0.2f, 1.0f};
const glm::vec4 kWoodDark{0.36f, 0.24f, 0.12f, 1.0f};
const glm::vec4 kKhaki{0.46f, 0.46f, 0.3f, 1.0f};
const glm::vec4 kKhakiDark{0.36f, 0.36f, 0.24f, 1.0f};
const glm::vec4 kSkin{0.9f, 0.72f, 0.56f, 1.0f};
const glm::vec4 kBoot{0.16f, 0.12f, 0.1f, 1.0f};
const glm::vec4 kBark{0.4f, 0.27f, 0.15f, 1.0f};

// Round parts at half and a quarter of their segments stand in while a model spans fewer pixels of
// the picture's height than these (the sphere around its bounds): there the rims of a 16-sided
// wheel and of its 8- or 6-sided stand-in part by under a pixel.
constexpr float kHalfDetailBelow = 32.0f, kQuarterDetailBelow = 14.0f;

// Runs `parts` three times, each on a fresh builder, so the function must add the same shapes on
// every run and keep no state between runs.
std::shared_ptr<Mesh> Make(const std::string& name, const std::function<void(MeshBuilder&)>& parts) {
    auto level = [&](float share) {
        MeshBuilder b;
        // Set before the shapes are added, because the share decides how many segments the round
        // ones get.
        b.SetDetail(share);
        parts(b);
        return b.Build(name);
    };
    std::shared_ptr<Mesh> mesh = level(1.0f);
    // Listed from finer to coarser, each with the size below which it takes over: a model spanning
    // 20 pixels uses the half level, one spanning 10 the quarter level.
    mesh->SetCoarser({{level(0.5f), kHalfDetailBelow}, {level(0.25f), kQuarterDetailBelow}});
    return mesh;
}

// One mesh per team, its accents painted in the team's colour.
const std::shared_ptr<Mesh>& ByTeam(int team, const std::string& name,
                                    const std::function<void(MeshBuilder&, const glm::vec4&)>& parts) {
    // The name is the key, so two models must not share one: the second would get the first's
    // mesh. Map entries stay in place as others are added, which keeps the returned references
    // valid.
    static std::map<std::string, std::array<std::shared_ptr<Mesh>, 2>> made;
    // A first request creates an empty entry, filled below. Every team other than 0 shares slot 1,
    // just as TeamColor paints them all red.
    std::shared_ptr<Mesh>& mesh = made[name][team == 0 ? 0 : 1];
    if (!mesh) {
        const glm::vec4 paint = LookMaterials::TeamColor(team);
        mesh = Make(name + (team == 0 ? "0" : "1"), [&](MeshBuilder& b) { parts(b, paint); });
    }
    return mesh;
}

}  // namespace

// The trail bars run from z -1.0 to -2.3: they start inside the body, whose back is at -1.2, and
// end at the centre of the dark cross plate.
const std::shared_ptr<Mesh>& CannonCarriage() {
    static const std::shared_ptr<Mesh> mesh = Make("CannonCarriage", [](MeshBuilder& b) {
        b.SetColor(kOlive);
        b.AddBox({0, 0.72f, 0.1f}, {1.7f, 0.25f, 2.6f});
        for (float side : {-1.0f, 1.0f})
            b.AddBox({side * 0.35f, 0.6f, -1.65f}, {0.16f, 0.16f, 1.3f});
        b.SetColor(kOliveDark);
        b.AddBox({0, 0.45f, -2.3f}, {0.95f, 0.35f, 0.1f});
        b.SetColor(kSteel);
        // Two axles at z -1 and 1, each reaching 1.05 to either side at height 0.4.
        for (float z : {-1.0f, 1.0f})
            b.AddCylinder({-1.05f, 0.4f, z}, {1.05f, 0.4f, z}, 0.07f, 8);
        b.SetColor(kWood);
        b.AddBox({0, 0.98f, -0.6f}, {0.8f, 0.35f, 0.5f});
    });
    return mesh;
}

const std::shared_ptr<Mesh>& CannonShield(int team) {
    return ByTeam(team, "CannonShield", [](MeshBuilder& b, const glm::vec4& paint) {
        b.SetColor(kOlive);
        b.AddBox({0, 1.0f, 0.55f}, {0.55f, 0.35f, 0.9f});
        // Each plate is 0.72 wide and centred 0.5 from the middle, which leaves a slot 0.28 wide
        // between them; the barrel's main tube is 0.24 across.
        for (float side : {-1.0f, 1.0f})
            b.AddBox({side * 0.5f, 1.28f, 1.25f}, {0.72f, 0.9f, 0.07f});
        b.SetColor(paint);
        // The stripe starts at 1.71, just under the plates' top edge at 1.73, and is slightly
        // wider and thicker than they are, so it caps both and bridges the slot.
        b.AddBox({0, 1.76f, 1.25f}, {1.76f, 0.1f, 0.09f});
    });
}

const std::shared_ptr<Mesh>& CannonBarrel() {
    static const std::shared_ptr<Mesh> mesh = Make("CannonBarrel", [](MeshBuilder& b) {
        b.SetColor(kSteel);
        b.AddCylinder({0.35f, 0, 0}, {-2.2f, 0, 0}, 0.12f, 14);
        // The thicker sleeves overlap the main tube instead of adjoining it, so no gaps can open.
        // The muzzle ring runs to -2.25, past the tube's end at -2.2, and sets the barrel's full
        // length.
        b.AddCylinder({0.35f, 0, 0}, {-0.8f, 0, 0}, 0.17f, 14);
        b.AddCylinder({-1.95f, 0, 0}, {-2.25f, 0, 0}, 0.17f, 14);
        // Crosses the barrel at the mesh's origin, the point the gun node turns about.
        b.AddCylinder({0, -0.32f, 0}, {0, 0.32f, 0}, 0.09f, 10);
        b.SetColor(kOliveDark);
        b.AddBox({0.52f, 0, 0}, {0.35f, 0.34f, 0.34f});
        b.AddCylinder({0.3f, 0, -0.2f}, {-1.0f, 0, -0.2f}, 0.07f, 8);
    });
    return mesh;
}

const std::shared_ptr<Mesh>& TankHull(int team) {
    return ByTeam(team, "TankHull", [](MeshBuilder& b, const glm::vec4& paint) {
        b.SetColor(kOlive);
        b.AddBox({0, 0.7f, 0}, {2.0f, 0.55f, 3.3f});
        b.AddBox({0, 1.02f, -0.05f}, {2.9f, 0.12f, 3.2f});
        // The plate is tilted about its own centre first and then moved into place. Turning 40
        // degrees about x lowers its front edge: from y 0.93 at z 1.51 down to y 0.57 at z 1.93, a
        // sloping nose over the hull's front at z 1.65.
        b.SetTransform(glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0.75f, 1.72f}), glm::radians(40.0f),
                                   glm::vec3(1, 0, 0)));
        b.AddBox({0, 0, 0}, {2.0f, 0.06f, 0.55f});
        // Without this the remaining parts would be tilted and shifted too.
        b.ResetTransform();
        b.SetColor(kOliveDark);
        b.AddBox({0, 1.12f, -1.55f}, {1.2f, 0.16f, 0.2f});
        b.SetColor(kTrack);
        for (float side : {-1.0f, 1.0f}) {
            b.AddBox({side * 1.3f, 0.74f, 0}, {0.42f, 0.08f, 3.0f});
            // The lower track run spans y 0 to 0.06, so the tank rests on its root's ground level.
            // It is shorter than the upper run, and the space between the two stays open for the
            // wheels, which are separate nodes.
            b.AddBox({side * 1.3f, 0.03f, 0}, {0.42f, 0.06f, 2.2f});
            b.AddBox({side * 1.46f, 0.86f, 0}, {0.05f, 0.24f, 3.2f});
        }
        b.SetColor(paint);
        // The deck's top is at 1.08 and the strip's at 1.105; the small step keeps the two faces
        // from flickering in the same plane.
        b.AddBox({0, 1.09f, 1.2f}, {2.0f, 0.03f, 0.25f});
    });
}

const std::shared_ptr<Mesh>& TankTurret(int team) {
    return ByTeam(team, "TankTurret", [](MeshBuilder& b, const glm::vec4& paint) {
        b.SetColor(kOlive);
        b.AddBox({0, 1.35f, -0.25f}, {1.5f, 0.5f, 1.7f});
        b.SetColor(kOliveDark);
        b.AddCylinder({0.4f, 1.55f, -0.55f}, {0.4f, 1.75f, -0.55f}, 0.22f, 12);
        b.SetColor(kSteel);
        b.AddCylinder({-0.55f, 1.55f, -0.9f}, {-0.55f, 2.7f, -0.9f}, 0.015f, 4);
        b.SetColor(paint);
        // The band is 0.04 larger than the turret box in x and z, so it stands out 0.02 on each
        // side and reads as a painted ring.
        b.AddBox({0, 1.45f, -0.25f}, {1.54f, 0.1f, 1.74f});
    });
}

const std::shared_ptr<Mesh>& TankBarrel() {
    static const std::shared_ptr<Mesh> mesh = Make("TankBarrel", [](MeshBuilder& b) {
        b.SetColor(kOliveDark);
        b.AddBox({0, 0, 0.15f}, {0.7f, 0.4f, 0.3f});
        b.SetColor(kOlive);
        b.AddCylinder({0, 0, 0.3f}, {0, 0, 2.7f}, 0.09f, 12);
        b.AddCylinder({0, 0, 1.4f}, {0, 0, 1.8f}, 0.13f, 12);
        b.SetColor(kSteel);
        // The ring ends at 2.72, a little beyond the tube's 2.7, and so covers its end face.
        b.AddCylinder({0, 0, 2.5f}, {0, 0, 2.72f}, 0.12f, 12);
    });
    return mesh;
}

const std::shared_ptr<Mesh>& Wheel() {
    static const std::shared_ptr<Mesh> mesh = Make("Wheel", [](MeshBuilder& b) {
        b.SetColor(kRubber);
        b.AddCylinder({-0.5f, 0, 0}, {0.5f, 0, 0}, 1.0f, 16);
        b.SetColor(kHub);
        // Each inner disc is narrower but longer than the one around it (half-lengths 0.5, 0.56
        // and 0.64), so hub and cap show in front of the tyre on both faces.
        b.AddCylinder({-0.56f, 0, 0}, {0.56f, 0, 0}, 0.68f, 16);
        b.SetColor(kSteel);
        b.AddCylinder({-0.64f, 0, 0}, {0.64f, 0, 0}, 0.22f, 10);
        // Spokes on both faces make the turning visible.
        for (float side : {-1.0f, 1.0f}) {
            // Spokes reach out to 0.61, proud of the hub face at 0.56 but behind the cap at 0.64.
            // At 0.65 from the centre they also stay within the hub's radius of 0.68.
            b.AddBox({side * 0.58f, 0, 0}, {0.06f, 1.3f, 0.16f});
            b.AddBox({side * 0.58f, 0, 0}, {0.06f, 0.16f, 1.3f});
        }
    });
    return mesh;
}

const std::shared_ptr<Mesh>& SoldierBody() {
    static const std::shared_ptr<Mesh> mesh = Make("SoldierBody", [](MeshBuilder& b) {
        b.SetColor(kKhaki);
        b.AddBox({0, 1.15f, 0}, {0.44f, 0.58f, 0.26f});
        b.AddBox({0, 0.84f, 0}, {0.4f, 0.14f, 0.24f});
        for (float side : {-1.0f, 1.0f})
            b.AddSphere({side * 0.25f, 1.38f, 0}, glm::vec3(0.1f), 5, 8);
        b.SetColor(kKhakiDark);
        b.AddBox({0, 0.92f, 0}, {0.46f, 0.07f, 0.28f});
        // The pack sits on the -z side, since the soldier faces +z; it sinks 0.01 into the back of
        // the torso.
        b.AddBox({0, 1.17f, -0.2f}, {0.34f, 0.4f, 0.16f});
        b.SetColor(kSkin);
        b.AddCylinder({0, 1.42f, 0}, {0, 1.52f, 0}, 0.06f, 8);
        b.AddSphere({0, 1.6f, 0.01f}, {0.12f, 0.14f, 0.13f}, 8, 12);
    });
    return mesh;
}

// The sole ends at y -0.86, so the hip node has to be 0.86 above the ground for the foot to touch
// it. The boot is shifted towards +z to give the toe its direction.
const std::shared_ptr<Mesh>& SoldierLeg() {
    static const std::shared_ptr<Mesh> mesh = Make("SoldierLeg", [](MeshBuilder& b) {
        b.SetColor(kKhakiDark);
        b.AddBox({0, -0.38f, 0}, {0.17f, 0.76f, 0.2f});
        b.SetColor(kBoot);
        b.AddBox({0, -0.8f, 0.04f}, {0.18f, 0.12f, 0.28f});
    });
    return mesh;
}

const std::shared_ptr<Mesh>& SoldierRifle() {
    static const std::shared_ptr<Mesh> mesh = Make("SoldierRifle", [](MeshBuilder& b) {
        b.SetColor(kWoodDark);
        b.AddBox({-0.06f, -0.03f, 0}, {0.3f, 0.12f, 0.06f});
        b.SetColor(kSteel);
        b.AddBox({0.3f, 0, 0}, {0.5f, 0.09f, 0.06f});
        b.AddBox({0.3f, -0.1f, 0}, {0.06f, 0.14f, 0.05f});
        b.AddCylinder({0.55f, 0.02f, 0}, {0.9f, 0.02f, 0}, 0.02f, 6);
        b.SetColor(kKhaki);
        // The arms belong to this mesh, not to the body, so they follow the gun as it turns. They
        // start 0.52 apart in z, close to the 0.5 between the body's shoulder balls, and end near
        // the two hands; moving the gun node relative to the body pulls them off the shoulders.
        b.AddCylinder({-0.2f, 0.05f, -0.01f}, {0.05f, -0.06f, 0}, 0.05f, 8);
        b.AddCylinder({-0.2f, 0.05f, 0.51f}, {0.35f, -0.05f, 0.04f}, 0.05f, 8);
        b.SetColor(kSkin);
        b.AddSphere({0.07f, -0.06f, 0}, glm::vec3(0.05f), 4, 6);
        b.AddSphere({0.37f, -0.05f, 0.03f}, glm::vec3(0.05f), 4, 6);
    });
    return mesh;
}

const std::shared_ptr<Mesh>& Helmet() {
    static const std::shared_ptr<Mesh> mesh = Make("Helmet", [](MeshBuilder& b) {
        // Built in the body's frame, around the top of the head: it is 0.04 wider than the skull
        // on each side and rises to 1.79, above the head's 1.74. No paint is set, because the team
        // material brings the colour.
        b.AddSphere({0, 1.69f, 0}, {0.16f, 0.1f, 0.17f}, 6, 12);
        b.AddBox({0, 1.64f, 0}, {0.34f, 0.025f, 0.36f});
    });
    return mesh;
}

const std::shared_ptr<Mesh>& CannonShell() {
    static const std::shared_ptr<Mesh> mesh = Make("CannonShell", [](MeshBuilder& b) {
        b.SetColor({0.2f, 0.19f, 0.17f, 1.0f});
        b.AddSphere({0, 0, 0}, glm::vec3(1.0f), 6, 10);
    });
    return mesh;
}

const std::shared_ptr<Mesh>& Tracer() {
    static const std::shared_ptr<Mesh> mesh = Make("Tracer", [](MeshBuilder& b) {
        // Unpainted as well: the glow material supplies the colour. Few segments are enough for
        // something this small and fast.
        b.AddSphere({0, 0, 0}, glm::vec3(1.0f), 4, 8);
    });
    return mesh;
}

const std::shared_ptr<Mesh>& Crate() {
    static const std::shared_ptr<Mesh> mesh = Make("Crate", [](MeshBuilder& b) {
        b.SetColor(kWood);
        b.AddBox({0, 0, 0}, glm::vec3(1.5f));
        b.SetColor(kWoodDark);
        // `e` is half the box's 1.5, so bars are centred on its edges. They reach 0.82 outwards,
        // while their ends stop at 0.81, just inside the crossing bars, so no two faces coincide
        // at the corners.
        const float e = 0.75f, t = 0.14f, l = 1.62f;
        // The four sign pairs, used once for each axis, give the cube's twelve edges. `x` and `y`
        // are only offsets here: the second bar uses `y` as its z, and the third uses `x` as its
        // y.
        for (float x : {-e, e}) {
            for (float y : {-e, e}) {
                b.AddBox({x, y, 0}, {t, t, l});
                b.AddBox({x, 0, y}, {t, l, t});
                b.AddBox({0, x, y}, {l, t, t});
            }
        }
        b.SetColor({0.85f, 0.75f, 0.2f, 1.0f});
        // Stands 0.01 out from the box but stays behind the corner bars.
        b.AddBox({0, 0, 0}, {1.52f, 0.22f, 1.52f});
    });
    return mesh;
}

const std::shared_ptr<Mesh>& Plane() {
    static const std::shared_ptr<Mesh> mesh = Make("Plane", [](MeshBuilder& b) {
        // A twin-engined transport: fuselage along +z, high wings, a tail fin and tailplane.
        b.SetColor(kOlive);
        b.AddCylinder({0, 0, -5.5f}, {0, 0, 4.0f}, 1.0f, 14);
        // Nose and tail start with the fuselage's own radius and number of sides, so the rims meet
        // at every level of detail. Their tips lie off the axis: the nose dips by 0.2 and the tail
        // rises by 0.5.
        b.AddCone({0, 0, 4.0f}, {0, -0.2f, 6.2f}, 1.0f, 14);
        b.AddCone({0, 0, -5.5f}, {0, 0.5f, -8.5f}, 1.0f, 14);
        b.SetColor(kOliveDark);
        b.AddBox({0, 0.8f, 0.8f}, {16.0f, 0.25f, 2.4f});
        b.AddBox({0, 1.9f, -7.6f}, {0.25f, 2.6f, 1.6f});
        b.AddBox({0, 0.6f, -7.8f}, {5.6f, 0.2f, 1.3f});
        b.SetColor(kSteel);
        for (float x : {-3.6f, 3.6f}) {
            b.AddCylinder({x, 0.35f, -0.6f}, {x, 0.35f, 2.6f}, 0.55f, 10);
            // Propeller blades, a disc's worth of blur in dark grey.
            b.SetColor(kTrack);
            b.AddBox({x, 0.35f, 2.75f}, {2.6f, 0.18f, 0.08f});
            b.AddBox({x, 0.35f, 2.75f}, {0.18f, 2.6f, 0.08f});
            // Back to steel for the second engine, since the blades have just changed the
            // builder's colour.
            b.SetColor(kSteel);
        }
        // Cockpit glass and a pale underside stripe, so it reads against the sky.
        b.SetColor({0.55f, 0.7f, 0.8f, 1.0f});
        b.AddBox({0, 0.75f, 4.0f}, {1.2f, 0.5f, 1.2f});
        b.SetColor({0.85f, 0.85f, 0.78f, 1.0f});
        // Two flat discs, 1.6 across, near the wing tips. The wing's upper face is at 0.925 and
        // they rise to 1.0, so only their upper part shows.
        for (float x : {-5.5f, 5.5f})
            b.AddSphere({x, 0.95f, 0.8f}, {0.8f, 0.05f, 0.8f}, 4, 10);
    });
    return mesh;
}

const std::shared_ptr<Mesh>& Pine() {
    static const std::shared_ptr<Mesh> mesh = Make("Pine", [](MeshBuilder& b) {
        b.SetColor(kBark);
        b.AddCylinder({0, 0, 0}, {0, 1.5f, 0}, 0.18f, 8);
        const glm::vec4 greens[3] = {
            {0.13f, 0.33f, 0.15f, 1.0f}, {0.16f, 0.39f, 0.17f, 1.0f}, {0.2f, 0.45f, 0.2f, 1.0f}};
        const float bases[3] = {1.0f, 2.1f, 3.1f}, radii[3] = {1.5f, 1.15f, 0.8f},
                    tips[3] = {3.2f, 4.1f, 5.0f};
        // Each tier begins below the tip of the one beneath it, so no trunk shows between them. At
        // 2.1, where the second starts with radius 1.15, the first has narrowed to 0.75, which
        // leaves the overhanging step of a pine.
        for (int i = 0; i < 3; ++i) {
            b.SetColor(greens[i]);
            b.AddCone({0, bases[i], 0}, {0, tips[i], 0}, radii[i], 10);
        }
    });
    return mesh;
}

const std::shared_ptr<Mesh>& Broadleaf() {
    static const std::shared_ptr<Mesh> mesh = Make("Broadleaf", [](MeshBuilder& b) {
        b.SetColor(kBark);
        b.AddCylinder({0, 0, 0}, {0, 2.2f, 0}, 0.22f, 8);
        // The branch ends inside the main crown, as does the trunk, whose top at 2.2 is above the
        // crown's underside at 1.75; neither shows a cut end.
        b.AddCylinder({0, 1.6f, 0}, {0.6f, 2.6f, 0.3f}, 0.1f, 6);
        b.SetColor({0.27f, 0.5f, 0.18f, 1.0f});
        b.AddSphere({0, 2.9f, 0}, {1.4f, 1.15f, 1.4f}, 7, 10);
        b.SetColor({0.33f, 0.56f, 0.2f, 1.0f});
        // Two smaller, differently tinted balls break up the round outline; this one reaches 4.35
        // and sets the tree's height.
        b.AddSphere({0.6f, 3.5f, 0.35f}, glm::vec3(0.85f), 6, 9);
        b.SetColor({0.23f, 0.45f, 0.16f, 1.0f});
        b.AddSphere({-0.6f, 3.3f, -0.45f}, glm::vec3(0.9f), 6, 9);
    });
    return mesh;
}

}  // namespace LookMeshes
