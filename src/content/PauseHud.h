#pragma once

class Button;
class PauseMenu;
class SceneObject;
class SettingsPanel;
class Transform;
class World;

// The battle's pause button (beside the health bar) and its panel: resume, settings, leave.
// Leaving goes through `home`, so it asks `homeConfirm`'s leave / stay as the home button does.
PauseMenu* BuildPauseHud(World& world, Transform& canvas, Button* home, SceneObject* homeConfirm,
                         SettingsPanel* settings);
