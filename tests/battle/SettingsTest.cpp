/*
 * Checks that player options survive storage, stay inside their ranges and reach the parts of the
 * game that use them. The cases write through Settings or straight into the integer store, then
 * read back through Settings, through a scene run frame by frame, or through a second process.
 * Every case works on a scratch store, which has to be in place before options are set or a scene
 * is loaded. Battle cases share a fixture that owns the world and the store, while menu cases
 * build a world of their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "battle/BattleSceneWorld.h"
#include "battle/Settings.h"
#include "content/GameScenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/IntStore.h"
#include "platform/core/Pause.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/ScratchStore.h"
#include "vehicles/Player.h"
#include "widgets/AudioManager.h"
#include "widgets/PauseMenu.h"
#include "widgets/SettingsPanel.h"

namespace {

TEST(SettingsTest, DefaultsOnAnEmptyStoreAndValuesClampedToTheirRanges) {
    ScratchStore store("settings-defaults");
    EXPECT_EQ(Settings::AimSensitivity(), 1.0f);
    EXPECT_FALSE(Settings::InvertAim());
    EXPECT_EQ(Settings::DeadZone(), 0.0f);
    EXPECT_FALSE(Settings::LeftHanded());
    EXPECT_EQ(Settings::MusicVolume(), 1.0f);
    EXPECT_EQ(Settings::EffectsVolume(), 1.0f);
    EXPECT_TRUE(Settings::ShowFrameRate());
    EXPECT_EQ(Settings::RenderScale(), 1.0f);
    EXPECT_EQ(Settings::FrameCap(), 120);
    EXPECT_EQ(Settings::RobotDifficulty(), Settings::Difficulty::Normal);
    // Reading defaults writes nothing.
    EXPECT_FALSE(std::filesystem::exists(IntStore::Default().file()));

    // The setters take out-of-range values and the getters return the nearest end of the range: 9
    // reads back as 4, 0 as 0.25.
    Settings::SetAimSensitivity(9.0f);
    EXPECT_EQ(Settings::AimSensitivity(), 4.0f);
    Settings::SetAimSensitivity(0.0f);
    EXPECT_EQ(Settings::AimSensitivity(), 0.25f);
    Settings::SetDeadZone(0.5f);
    EXPECT_FLOAT_EQ(Settings::DeadZone(), 0.3f);
    Settings::SetRenderScale(0.1f);
    EXPECT_EQ(Settings::RenderScale(), 0.5f);
    Settings::SetMusicVolume(-1.0f);
    EXPECT_EQ(Settings::MusicVolume(), 0.0f);
    // A frame cap that is not offered is refused.
    Settings::SetFrameCap(45);
    // The cap was still the default 120 before the call, so a refused 45 leaves 120 in force.
    EXPECT_EQ(Settings::FrameCap(), 120);
    // A hand-edited store cannot push a value outside its range.
    IntStore::Default().SetInt("opt_aim_sensitivity", 100000);
    // SetInt goes around the setters, so the getters have to check for themselves. The cap falls
    // back to the default 120, as 7 is not an offered value, while the difficulty is clamped, so
    // -4 becomes the lowest level.
    IntStore::Default().SetInt("opt_frame_cap", 7);
    IntStore::Default().SetInt("opt_robot_difficulty", -4);
    EXPECT_EQ(Settings::AimSensitivity(), 4.0f);
    EXPECT_EQ(Settings::FrameCap(), 120);
    EXPECT_EQ(Settings::RobotDifficulty(), Settings::Difficulty::Easy);
}

// A hand-edited store cannot push an option out of its range: each reads back clamped, and the
// menu's music plays at full volume, no louder.
TEST(SettingsTest, AHandEditedStoreReadsBackInsideEachRange) {
    ScratchStore store("settings-hand-edited");
    // An output stream does not create missing folders; without this the write below would fail
    // silently and the getters would return defaults.
    std::filesystem::create_directories(store.folder());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store is reopened.
    std::ofstream(store.folder() / "store.txt") << "tank-battle-store 1\nopt_music_volume 200\n"
                                                   "opt_effects_volume -50\nopt_dead_zone 90\n"
                                                   "opt_render_scale 10\nopt_aim_sensitivity 1\n";
    // The file was written behind the store's back, so the store has to read it again.
    store.Reopen();
    struct Case {
        const char* name;
        float (*read)();
        float expected;
    };
    const Case cases[] = {
        {"music volume", Settings::MusicVolume, 1.0f},
        {"effects volume", Settings::EffectsVolume, 0.0f},
        {"dead zone", Settings::DeadZone, 0.3f},
        {"render scale", Settings::RenderScale, 0.5f},
        {"aim sensitivity", Settings::AimSensitivity, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.read(), c.expected) << c.name;

    Log::SetEcho(false);
    World world;
    GameScenes::RegisterAll(world);
    world.LoadSceneNow(GameScenes::Menu);
    world.Step(0.01f);
    ASSERT_NE(AudioManager::instance, nullptr);
    AudioManager::instance->Play("bgm1");
    SceneObject* music = world.Find("Sound_bgm1");
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->GetComponent<AudioSource>()->volume, 1.0f);  // the entry's own volume
}

// One launch of the game that changes every option, and one that reads them back; each runs in a
// child process started by the test below, which names the store's folder.
// Returns the robot difficulty the menu's settings object carries into the battle.
int Launch() {
    // Both callers skip when the variable is unset, so getenv does not return null here. The
    // folder is set before the world exists, because the menu's objects read their settings while
    // starting up.
    IntStore::SetFolder(std::getenv("TB_SETTINGS_STORE"));
    Log::SetEcho(false);
    World world;
    GameScenes::RegisterAll(world);
    world.LoadSceneNow(GameScenes::Menu);
    world.Step(0.01f);
    // The number is copied out before the local world, and the object holding it, are destroyed.
    return DataManager::instance->robotDifficulty;
}

// In an ordinary run the variable is unset and the test skips, so it writes no options outside the
// folder the parent test names.
TEST(SettingsRelaunchChild, Change) {
    if (!std::getenv("TB_SETTINGS_STORE"))
        GTEST_SKIP() << "runs as a child of EveryOptionSurvivesARelaunch";
    // Has to come first: it points the store at the shared folder, and the setters below write
    // there.
    Launch();
    // Each value differs from its default, so an option that was lost would show up in ReadBack.
    // The 2.5 also shows that the setter itself does not snap to the panel's marked steps.
    Settings::SetAimSensitivity(2.5f);
    Settings::SetInvertAim(true);
    Settings::SetDeadZone(0.2f);
    Settings::SetLeftHanded(true);
    Settings::SetMusicVolume(0.3f);
    Settings::SetEffectsVolume(0.6f);
    Settings::SetShowFrameRate(false);
    Settings::SetRenderScale(0.5f);
    Settings::SetFrameCap(30);
    Settings::SetRobotDifficulty(Settings::Difficulty::Hard);
}

TEST(SettingsRelaunchChild, ReadBack) {
    if (!std::getenv("TB_SETTINGS_STORE"))
        GTEST_SKIP() << "runs as a child of EveryOptionSurvivesARelaunch";
    // 2 is the number the settings object holds for Hard. It is picked up during the menu's
    // start-up in a fresh process, so it can only have come from disk.
    EXPECT_EQ(Launch(), 2);
    EXPECT_EQ(Settings::AimSensitivity(), 2.5f);
    EXPECT_TRUE(Settings::InvertAim());
    // 0.2, 0.3 and 0.6 have no exact binary form and are compared with a tolerance; 2.5 and 0.5
    // are exact and are compared directly.
    EXPECT_FLOAT_EQ(Settings::DeadZone(), 0.2f);
    EXPECT_TRUE(Settings::LeftHanded());
    EXPECT_FLOAT_EQ(Settings::MusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Settings::EffectsVolume(), 0.6f);
    EXPECT_FALSE(Settings::ShowFrameRate());
    EXPECT_EQ(Settings::RenderScale(), 0.5f);
    EXPECT_EQ(Settings::FrameCap(), 30);
    EXPECT_EQ(Settings::RobotDifficulty(), Settings::Difficulty::Hard);
}

// Real processes are used because reopening the store within one process would leave other static
// state, such as the singletons, alive.
TEST(SettingsTest, EveryOptionSurvivesARelaunch) {
    ScratchStore store("settings-relaunch");
    auto launch = [&](const char* child) {
        // The process id is written out because /proc/self, resolved inside the shell that
        // system() starts, would name the shell instead of this test binary. The filter limits the
        // child to one test, so it does not start children itself.
        std::string command = "TB_SETTINGS_STORE='" + store.folder().string() + "' /proc/" +
                              std::to_string(::getpid()) + "/exe --gtest_filter=SettingsRelaunchChild." +
                              child + " > /dev/null 2>&1";
        // The child's output is discarded, so its exit status is the only result: zero when its
        // test did not fail.
        return std::system(command.c_str());
    };
    // An assertion, since reading back means nothing if the options were not written.
    ASSERT_EQ(launch("Change"), 0);
    EXPECT_EQ(launch("ReadBack"), 0);
}

// The battle hands the stored options to the player's vehicle, its joystick and the robots.
class BattleOptionsTest : public BattleSceneWorld {
protected:
    BattleOptionsTest() {
        // Leaving a battle loads scene 0, so an empty scene stands in for the menu.
        world.RegisterScene(0, [](World&) {});
    }
    ScratchStore store{"settings-battle"};
};

TEST_F(BattleOptionsTest, TheSpawnerHandsTheOptionsToThePlayerAndTheRobots) {
    Settings::SetAimSensitivity(3.0f);
    Settings::SetInvertAim(true);
    Settings::SetLeftHanded(true);
    Settings::SetDeadZone(0.25f);
    Settings::SetRobotDifficulty(Settings::Difficulty::Easy);
    // The settings object reads the difficulty at start-up, as the menu's would.
    world.DestroyImmediate(&DataManager::instance->gameObject());
    // The fixture's settings object started before Easy was stored, so a new one takes its place.
    // The step lets it start up before the battle loads.
    world.CreateObject("DataManager")->AddComponent<DataManager>();
    world.Step(kFrame);
    Load(6);
    spawner().JoinMatch(1);
    Frames(1);
    Player* p = world.FindObjectOfType<Player>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->aimSensitivity, 3.0f);
    EXPECT_TRUE(p->invertAim);
    EXPECT_TRUE(p->leftHanded);
    for (Robot* r : world.FindObjectsOfType<Robot>())
        EXPECT_EQ(r->difficulty.searchRadius, RobotDifficulty::Easy().searchRadius);

    // The dead zone swallows a small push on the stick and passes a larger one.
    Joystick* stick = p->joystick.Get();
    const Rect area = stick->GetComponent<RectTransform>()->ScreenRect();
    // Half the stick's area is a full push, so the moves below are pushes of 0.2 and 0.3, on
    // either side of the 0.25 dead zone.
    const glm::vec2 radius = area.size() * 0.5f;
    input.Down(5, area.center());
    input.Move(5, area.center() + glm::vec2(radius.x * 0.2f, 0.0f));
    Frames(1);
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    input.Move(5, area.center() + glm::vec2(radius.x * 0.3f, 0.0f));
    Frames(1);
    // Past the dead zone the push is reported unscaled: 0.3 stays 0.3, where stretching the
    // remaining range would give (0.3 - 0.25) / 0.75, about 0.07.
    EXPECT_NEAR(stick->Horizontal(), 0.3f, 1e-3f);
    input.Up(5, area.center());
    Frames(1);
}

TEST_F(BattleOptionsTest, DefaultsLeaveTheBattleAsItWas) {
    Load(6);
    spawner().JoinMatch(0);
    Frames(1);
    Player* p = world.FindObjectOfType<Player>();
    EXPECT_EQ(p->aimSensitivity, 1.0f);
    EXPECT_FALSE(p->invertAim);
    EXPECT_FALSE(p->leftHanded);
    EXPECT_EQ(p->joystick->deadZone, 0.0f);
    // Normal difficulty has to equal these neutral values: the robot's own search radius, no aim
    // error and no leading of the target.
    for (Robot* r : world.FindObjectsOfType<Robot>()) {
        EXPECT_EQ(r->difficulty.searchRadius, Robot::kSearchRadius);
        EXPECT_EQ(r->difficulty.reactionTime, 1.0f);
        EXPECT_EQ(r->difficulty.aimError, 0.0f);
        EXPECT_FALSE(r->difficulty.leadTarget);
    }
    EXPECT_EQ(Time::targetFrameRate(), 120);
}

TEST_F(BattleOptionsTest, LeftHandedMirrorsTheControlsAndBack) {
    Load(6);
    spawner().JoinMatch(0);  // the cannon shows the power slider
    Frames(1);
    // Looks the control up on every call, so it measures the layout as it stands at that moment.
    auto centre = [&](const char* name) {
        return world.Find(name)->GetComponent<RectTransform>()->ScreenRect().center().x;
    };
    const float half = static_cast<float>(input.screenWidth()) / 2.0f;
    const float stick = centre("joystick"), fire = centre("fire"), power = centre("power");
    // The controls must start on opposite sides of the middle, since one lying on the middle would
    // mirror onto itself and prove nothing.
    ASSERT_LT(stick, half);
    ASSERT_GT(fire, half);
    Settings::SetLeftHanded(true);
    Frames(1);
    // Mirroring maps x to width - x: on a screen 1000 wide, a stick centred at 150 moves to 850.
    EXPECT_NEAR(centre("joystick"), 2.0f * half - stick, 1.0f);
    EXPECT_NEAR(centre("fire"), 2.0f * half - fire, 1.0f);
    EXPECT_NEAR(centre("power"), 2.0f * half - power, 1.0f);
    Settings::SetLeftHanded(false);
    Frames(1);
    EXPECT_NEAR(centre("joystick"), stick, 1e-3f);
    EXPECT_NEAR(centre("fire"), fire, 1e-3f);
}

TEST_F(BattleOptionsTest, PauseStopsTheBattleUntilResumedAndLeavingGoesHome) {
    Load(6);
    spawner().JoinMatch(1);
    Frames(1);
    PauseMenu* pause = world.FindObjectOfType<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    // Find returns null while a panel is closed, so the null checks in this test read as closed
    // and the others as open.
    SceneObject* panel = world.Find("PausePanel");
    EXPECT_EQ(panel, nullptr) << "the panel is hidden while the battle runs";

    // The pause button opens the panel and time stands still.
    world.Find("pause")->GetComponent<Button>()->onClick.Invoke();
    Frames(1);
    ASSERT_NE(world.Find("PausePanel"), nullptr);
    const double before = world.clock().time;
    Frames(30);
    // Exact equality holds because a time scale of zero adds nothing to the clock over the 30
    // frames.
    EXPECT_EQ(world.clock().time, before);
    // Settings opens over it; resuming closes both and time runs again.
    world.Find("Settings")->GetComponent<Button>()->onClick.Invoke();
    Frames(1);
    EXPECT_NE(world.Find("SettingsPanel"), nullptr);
    world.Find("Resume")->GetComponent<Button>()->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(world.Find("PausePanel"), nullptr);
    EXPECT_EQ(world.Find("SettingsPanel"), nullptr);
    EXPECT_GT(world.clock().time, before);

    // Losing the window's focus opens the panel, and it stays open when the focus comes back.
    Pause::Hold(Pause::Reason::Focus);
    // A frame has to run between hold and release, or the menu would have no chance to see that
    // the focus was lost.
    Frames(1);
    Pause::Release(Pause::Reason::Focus);
    Frames(1);
    EXPECT_TRUE(pause->IsOpen());
    // The focus hold is already released, so it is the open panel that keeps time stopped.
    EXPECT_EQ(world.clock().timeScale, 0.0f);

    // Leaving asks as the home button does; staying comes back to the pause.
    world.Find("Leave")->GetComponent<Button>()->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(world.Find("PausePanel"), nullptr);
    ASSERT_NE(world.Find("home_confirm"), nullptr);
    world.Find("stay")->GetComponent<Button>()->onClick.Invoke();
    Frames(1);
    EXPECT_NE(world.Find("PausePanel"), nullptr);
    EXPECT_EQ(world.clock().timeScale, 0.0f);
    // Leaving for good: the menu's time runs.
    world.Find("Leave")->GetComponent<Button>()->onClick.Invoke();
    Frames(1);
    // Lower-case "leave" is the button on the confirmation, a different object from "Leave" on the
    // pause panel.
    world.Find("leave")->GetComponent<Button>()->onClick.Invoke();
    // The load is only requested by the click; the scene changes during the next frame.
    EXPECT_TRUE(world.sceneLoadPending());
    Frames(1);
    EXPECT_EQ(world.activeScene(), 0);
    // The pause must not outlast the battle, or the next scene would start frozen.
    EXPECT_EQ(world.clock().timeScale, 1.0f);
}

TEST_F(BattleOptionsTest, ChangesInThePausedSettingsPanelAreStoredAndTakeEffectAtOnce) {
    Load(6);
    spawner().JoinMatch(1);
    Frames(1);
    PauseMenu* pause = world.FindObjectOfType<PauseMenu>();
    pause->Open();
    pause->OpenSettings();
    Frames(1);
    SettingsPanel* panel = world.FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    // The panel shows what is stored.
    EXPECT_EQ(panel->sensitivity->value(), 1.0f);
    EXPECT_EQ(panel->values[0]->text, "1.00×");
    // No frame is run between these changes and the checks on the player, so the panel's callbacks
    // must store and apply each one immediately.
    panel->sensitivity->SetValue(2.0f);
    panel->deadZone->SetValue(0.15f);
    panel->invertAim->SetIsOn(true);
    panel->showFrameRate->SetIsOn(false);
    panel->frameCaps[1]->onClick.Invoke();
    Player* p = world.FindObjectOfType<Player>();
    EXPECT_EQ(p->aimSensitivity, 2.0f);
    EXPECT_TRUE(p->invertAim);
    EXPECT_FLOAT_EQ(p->joystick->deadZone, 0.15f);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_EQ(world.Find("fps"), nullptr) << "the frame rate label is hidden";
    EXPECT_EQ(panel->values[0]->text, "2.00×");
    // Drops what is held in memory, so the reads below come from the file.
    store.Reopen();
    EXPECT_EQ(Settings::AimSensitivity(), 2.0f);
    EXPECT_EQ(Settings::FrameCap(), 60);
    EXPECT_FALSE(Settings::ShowFrameRate());
}

// The menu after its first frame, with the settings panel its settings button opens.
void OpenMenuSettings(World& world) {
    // The caller creates its scratch store first, because the menu reads the options as it loads.
    Log::SetEcho(false);
    GameScenes::RegisterAll(world);
    world.LoadSceneNow(GameScenes::Menu);
    world.Step(0.01f);
    world.Find("Settings")->GetComponent<Button>()->onClick.Invoke();
    world.Step(0.01f);
}

TEST(MenuDifficultyTest, TheMenusChoiceIsStoredMarkedAndCarriedIntoTheBattle) {
    ScratchStore store("menu-difficulty");
    World world;
    // The difficulty is chosen on the settings panel the menu's settings button opens.
    OpenMenuSettings(world);
    // The mark is judged by comparing button colours with each other, so the test does not depend
    // on the actual shades.
    auto colour = [&](const char* name) { return world.Find(name)->GetComponent<Image>()->color; };
    EXPECT_NE(colour("Level1"), colour("Level0")) << "normal is marked at first";
    world.Find("Level2")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(Settings::RobotDifficulty(), Settings::Difficulty::Hard);
    EXPECT_EQ(DataManager::instance->robotDifficulty, 2);
    EXPECT_NE(colour("Level2"), colour("Level1"));
    // The mark has moved rather than spread: Level1 looks unselected again, just like Level0.
    EXPECT_EQ(colour("Level0"), colour("Level1"));
}

}  // namespace

// A slide of the aim sensitivity ends on the nearest marked step, so 1.00× is found again.
TEST(MenuSettingsTest, TheAimSensitivitySnapsToItsMarkedSteps) {
    ScratchStore store("menu-sensitivity");
    World world;
    OpenMenuSettings(world);
    SettingsPanel* panel = world.FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    struct Case {
        float slid;
        float kept;
        const char* shown;
    };
    // 2.6 lies 0.4 from the step at 3 and 0.6 from the one at 2, so it goes up. The slides to 1.03
    // and 0.93 both end on 1, so the second leaves the stored value unchanged and the handle must
    // still be moved back.
    for (const Case& c : {Case{1.8f, 2.0f, "2.00×"}, Case{1.03f, 1.0f, "1.00×"}, Case{0.93f, 1.0f, "1.00×"},
                          Case{0.3f, 0.25f, "0.25×"}, Case{2.6f, 3.0f, "3.00×"}, Case{3.6f, 4.0f, "4.00×"}}) {
        SCOPED_TRACE(c.slid);
        panel->sensitivity->SetValue(c.slid);
        EXPECT_FLOAT_EQ(Settings::AimSensitivity(), c.kept);
        EXPECT_FLOAT_EQ(panel->sensitivity->value(), c.kept) << "the handle sits on the step";
        EXPECT_EQ(panel->values[0]->text, c.shown);
    }
    // Each step is marked under the slider, where the handle stands at that value.
    const RectTransform& bar = *panel->sensitivity->GetComponent<RectTransform>();
    for (std::size_t i = 0; i < std::size(Settings::kSensitivitySteps); ++i) {
        const Transform* tick = bar.transform().Find("Step" + std::to_string(i));
        ASSERT_NE(tick, nullptr) << i;
        const float at = tick->gameObject().GetComponent<RectTransform>()->anchorMin.x;
        // The slider runs from 0.25 to 4, a span of 3.75, so the step at 1 sits at 0.75 / 3.75 =
        // 0.2 of the bar's width and the step at 4 at its right end.
        EXPECT_FLOAT_EQ(at, (Settings::kSensitivitySteps[i] - 0.25f) / 3.75f);
    }
}
