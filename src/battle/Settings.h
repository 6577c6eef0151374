#pragma once

// The player's options, kept in the persistent store beside the high score so they survive a
// relaunch. Every value reads its default until the player changes it, and the defaults leave
// the game exactly as it plays without options. Values are clamped to their ranges on the way in
// and on the way out, so a hand-edited store cannot push them outside.
class Settings {
public:
    enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };

    static constexpr float kMinSensitivity = 0.25f;
    static constexpr float kMaxSensitivity = 4.0f;
    // The aim sensitivities the slider offers, marked along it; a slide takes the nearest.
    static constexpr float kSensitivitySteps[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 4.0f};
    static float NearestSensitivityStep(float value);
    static constexpr float kMaxDeadZone = 0.3f;
    static constexpr float kMinRenderScale = 0.5f;
    static constexpr int kFrameCaps[] = {30, 60, 120};

    // Multiplies the aiming drag: degrees of turn per pixel.
    static float AimSensitivity();
    static void SetAimSensitivity(float value);
    // Dragging upwards lowers the gun.
    static bool InvertAim();
    static void SetInvertAim(bool on);
    // Share of the joystick's radius that reads as rest.
    static float DeadZone();
    static void SetDeadZone(float value);
    // Joystick and fire button swapped; the aiming half of the screen is the left one.
    static bool LeftHanded();
    static void SetLeftHanded(bool on);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float EffectsVolume();
    static void SetEffectsVolume(float value);
    static bool ShowFrameRate();
    static void SetShowFrameRate(bool on);
    // Share of the screen's width and height the 3D view is drawn at; the interface stays sharp.
    static float RenderScale();
    static void SetRenderScale(float value);
    // Frames per second the battle asks for: one of kFrameCaps.
    static int FrameCap();
    static void SetFrameCap(int fps);
    static Difficulty RobotDifficulty();
    static void SetRobotDifficulty(Difficulty difficulty);
};
