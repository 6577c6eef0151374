#pragma once

class SettingsPanel;
class Transform;
class World;

// The options panel, hidden until opened, over everything else on `canvas` (menu or battle).
SettingsPanel* BuildSettingsPanel(World& world, Transform& canvas);
