/*
 * Assembles a complete battle in a World: ground and kill boundary, overview camera, vehicle
 * templates, display, game, spawner, airdrop plane and music. Build creates the shared pieces
 * first, the templates and the BattleHud, and then passes their pointers to the components that
 * work with them. The options' display extends the canvas and the layout that BuildBattleHud has
 * already made, so it cannot come earlier. Button handlers capture Ref copies, as they run long
 * after the building functions have returned.
 */
#include "content/BattleScene.h"

#include <functional>

#include <glm/glm.hpp>

#include "battle/DeathNotice.h"
#include "battle/Game.h"
#include "battle/PlayerManager.h"
#include "content/AirdropContent.h"
#include "content/BattleHud.h"
#include "content/FeedbackHud.h"
#include "content/HandedLayout.h"
#include "content/PauseHud.h"
#include "content/ResponsiveLayout.h"
#include "content/SettingsHud.h"
#include "content/VehicleDressing.h"
#include "content/VehicleTemplates.h"
#include "content/looks/GroundTextures.h"
#include "content/looks/PropLooks.h"
#include "platform/camera/Camera.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/terrain/TerrainLayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "terrain/TerrainChunk.h"
#include "terrain/TerrainSurround.h"
#include "vehicles/GameSound.h"
#include "widgets/LabelDeclutter.h"
#include "widgets/PauseMenu.h"
#include "widgets/PlayOnStart.h"
#include "widgets/SettingsPanel.h"

namespace BattleScene {
namespace {

// The tile covers x and z from 0 to 200 and heights from 0 to 50.
constexpr float kTileSize = 200.0f;
constexpr float kTileHeight = 50.0f;
// How far the kill boundary stands off the tile's base and edges, and its walls' thickness.
constexpr float kDeadLineGap = 1.0f;
constexpr float kWallThickness = 10.0f;

// The kill boundary hugs the battlefield, so whatever leaves it dies at once: a floor just under
// the terrain's base (no crater digs below it) reaching far beyond the tile, and walls standing
// just outside the tile's four edges from the floor to well above the highest ground.
void BuildDeadLine(World& world) {
    SceneObject* deadLine = world.CreateObject("DeadLine");
    // The floor and the four walls are colliders on this one object, so a single tag covers them
    // all.
    deadLine->tag = "DeadLine";
    // The object stands at the tile's centre, so each collider's centre below is an offset from
    // (100, 0, 100).
    deadLine->transform().SetPosition({kTileSize / 2, 0.0f, kTileSize / 2});
    auto* floor = deadLine->AddComponent<BoxCollider>();
    floor->size = {kTileSize * 3, 10.0f, kTileSize * 3};
    // The floor is 10 thick and centred at -6, so it spans -11 to -1, one unit below the terrain's
    // base.
    floor->center = {0.0f, -kDeadLineGap - 5.0f, 0.0f};
    // The walls start at the floor's underside, -11, and rise to 100, which leaves no gap between
    // floor and wall.
    const float bottom = -kDeadLineGap - 10.0f, top = kTileHeight * 2.0f;
    // Half a wall's length: 100 + 1 + 10 = 111. Each wall is thus 222 long and overlaps its
    // neighbours, which closes the corners.
    const float reach = kTileSize / 2 + kDeadLineGap + kWallThickness;
    for (const glm::vec2 side : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
        auto* wall = deadLine->AddComponent<BoxCollider>();
        const float along = 2.0f * reach;
        // The wall is thin along the axis it faces and long along the other: side (1, 0) gives 10
        // by 111 by 222.
        wall->size = {side.x != 0.0f ? kWallThickness : along, top - bottom,
                      side.y != 0.0f ? kWallThickness : along};
        // Distance to the middle of the wall: 106, so its inner face stands at 101, one unit
        // outside the edge.
        const float out = kTileSize / 2 + kDeadLineGap + kWallThickness / 2;
        wall->center = {side.x * out, (top + bottom) / 2, side.y * out};
    }
}

void BuildWorldObjects(World& world, const Options& options) {
    SceneObject* sun = world.CreateObject("Sun");
    sun->transform().SetRotation(MathUtil::Euler(50.0f, 30.0f, 0.0f));
    sun->AddComponent<Light>();

    auto* chunk = world.CreateObject("TerrainChunk")->AddComponent<TerrainChunk>();
    chunk->seed = options.terrainSeed;
    for (const char* name : {"grass", "desert", "snow"}) {
        TerrainLayer layer;
        layer.name = name;
        // Taken before the push, so the id equals the layer's index: grass 0, desert 1, snow 2.
        layer.textureId = static_cast<int>(chunk->layers.size());
        chunk->layers.push_back(layer);
    }
    for (SceneObject* tree : PropLooks::BuildTreeTemplates(world))
        chunk->treesPrefab.emplace_back(tree);

    auto* surround = world.CreateObject("TerrainSurround")->AddComponent<TerrainSurround>();
    // Walks the chunk's own layers, so the surround's materials keep their order and index. The
    // layers must be filled by now, or the surround would get no materials.
    for (const TerrainLayer& layer : chunk->layers) {
        auto ground = std::make_shared<Material>();
        ground->name = "surround_" + layer.name;
        ground->mainTexture = GroundTextures::ForLayer(layer);
        surround->materials.push_back(ground);
    }

    BuildDeadLine(world);
}

SceneObject* BuildOverviewCamera(World& world) {
    SceneObject* cam = world.CreateObject("BeginCamera");
    cam->transform().SetPosition({kTileSize / 2, 120.0f, -60.0f});
    // Turned only after it is placed, since the direction depends on the position: from 60 units
    // outside the near edge, 120 up, towards the tile's centre.
    cam->transform().LookAt({kTileSize / 2, 0.0f, kTileSize / 2});
    Camera* camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    camera->depth = -1.0f;  // a vehicle's chase camera wins while both exist
    return cam;
}

Game* BuildGame(World& world, const BattleHud& hud) {
    Game* game = world.CreateObject("Game")->AddComponent<Game>();
    game->FPS_Text = hud.fps;
    game->score_text = hud.score;
    game->item_score_1 = hud.team0Score;
    game->item_score_2 = hud.team1Score;
    // Home asks first; only "leave" goes back to the menu.
    const Ref<SceneObject> confirm(hud.homeConfirm);
    hud.home->onClick.AddListener(game, [confirm] {
        GameSound::Play("click1");
        confirm->SetActive(true);
    });
    // Staying only hides the question again; neither this handler nor the one for home pauses the
    // battle.
    hud.stay->onClick.AddListener(game, [confirm] { confirm->SetActive(false); });
    hud.leave->onClick.AddListener(game, &Game::BackHome);

    // The component gets an object of its own, apart from the panel, which starts inactive.
    auto* notice = world.CreateObject("DeathNotice")->AddComponent<DeathNotice>();
    notice->panel = hud.deathNotice;
    notice->killer = hud.killer;
    notice->countdown = hud.rebirthCountdown;
    return game;
}

void BuildSpawner(World& world, const BattleHud& hud, const VehicleTemplates& templates,
                  SceneObject* beginCam) {
    PlayerManager* pm = world.CreateObject("PlayerManager")->AddComponent<PlayerManager>();
    pm->joystick = hud.joystick;
    pm->hp_img = hud.health;
    // Copied in order, so the index stays the vehicle kind.
    for (Transform* c : hud.crosshairs)
        pm->crosshairs.emplace_back(c);
    pm->power_slider = hud.power;
    pm->openFire = hud.fire;
    for (SceneObject* t : templates.player)
        pm->player.emplace_back(t);
    for (SceneObject* t : templates.cannons)
        pm->cannons.emplace_back(t);
    for (SceneObject* t : templates.tanks)
        pm->tanks.emplace_back(t);
    for (SceneObject* t : templates.mans)
        pm->mans.emplace_back(t);
    pm->netCannons.assign(templates.netCannons.begin(), templates.netCannons.end());
    pm->netTanks.assign(templates.netTanks.begin(), templates.netTanks.end());
    pm->netMans.assign(templates.netMans.begin(), templates.netMans.end());
    pm->canvasPrefab = &templates.canvasPrefab->transform();
    world.CreateObject("LabelDeclutter")->AddComponent<LabelDeclutter>();
    pm->chooseCarPannel = hud.choicePanel;
    pm->beginCam = beginCam;
    // Each button captures its own copy of kind, so the tank's card, index 1, calls JoinMatch(1)
    // after the loop has ended.
    for (int kind = 0; kind < 3; ++kind) {
        const Ref<PlayerManager> spawner(pm);
        hud.choose[static_cast<std::size_t>(kind)]->onClick.AddListener(
            pm, std::function<void()>([spawner, kind] { spawner->JoinMatch(kind); }));
    }
}

// The options' pieces of the battle's display, over the rest of it: feedback marks, the mirrored
// layout for a left hand, the pause button and panel, and the settings panel over all.
void BuildOptionsHud(World& world, const BattleHud& hud) {
    // The canvas is reached as home's parent, so the home button must stay a direct child of it.
    Transform& canvas = *hud.home->transform().parent();
    BuildFeedbackHud(world, canvas);
    PauseMenu* pause = BuildPauseHud(world, canvas, hud.home, hud.homeConfirm, nullptr);
    auto* layout = canvas.gameObject().GetComponent<ResponsiveLayout>();
    pause->settings = BuildSettingsPanel(world, canvas, layout->elements);
    // Found by object name, so this works only after BuildPauseHud has created the pause button.
    layout->elements["pause"] = world.Find("pause")->GetComponent<RectTransform>();
    // The layout table places the box, not the full-screen shade around it. The box is taken as
    // the shade's first child, so nothing may be inserted before it.
    const auto body = [](SceneObject* shade) {
        return shade->transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
    };
    layout->elements["pause_panel"] = body(pause->panel.Get());
    layout->elements["home_confirm"] = body(hud.homeConfirm);
    // The death notice has no shade, so its own rectangle is entered.
    layout->elements["death_notice"] = hud.deathNotice->GetComponent<RectTransform>();
    // Comes last, when the elements above are already in the layout's map.
    canvas.gameObject().AddComponent<HandedLayout>()->Follow(layout);
}

}  // namespace

void Build(World& world) {
    Build(world, Options{});
}

void Build(World& world, const Options& options) {
    BuildWorldObjects(world, options);
    SceneObject* beginCam = BuildOverviewCamera(world);
    const VehicleTemplates templates = BuildVehicleTemplates(world);
    // The looks go on before the spawner receives the templates.
    DressVehicleTemplates(world, templates);
    const BattleHud hud = BuildBattleHud(world);
    BuildOptionsHud(world, hud);
    BuildGame(world, hud);
    // hud and templates are locals of this function; the spawner keeps the pointers it copies from
    // them, not the structs.
    BuildSpawner(world, hud, templates, beginCam);
    AirdropContent::BuildPlane(world);
    world.CreateObject("Music")->AddComponent<PlayOnStart>()->soundName = "bgm1";
}

}  // namespace BattleScene
