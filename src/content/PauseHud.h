#pragma once

class Button;
class PauseMenu;
class SettingsPanel;
class Transform;
class World;

// The battle's pause button (top right) and its panel: resume, settings, leave. Leaving goes
// through `home`, as the home button does.
PauseMenu* BuildPauseHud(World& world, Transform& canvas, Button* home, SettingsPanel* settings);
