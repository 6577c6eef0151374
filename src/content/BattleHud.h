#pragma once

#include <array>
#include <vector>

class Button;
class Image;
class Joystick;
class SceneObject;
class Slider;
class Text;
class Transform;
class World;

// The battle's on-screen display, laid out for a phone held in landscape (1920 x 1080 units):
// health bar top-left, scores top-centre, kill feed top-right, joystick bottom-left, fire button
// bottom-right with the power slider beside it, crosshairs and the vehicle choice panel.
struct BattleHud {
    Text* fps = nullptr;
    Text* score = nullptr;
    Text* team0Score = nullptr;
    Text* team1Score = nullptr;
    Image* health = nullptr;
    Button* home = nullptr;
    // The container "count_lines" holding the row templates "count_line_1" and "count_line_2".
    SceneObject* killFeed = nullptr;
    Joystick* joystick = nullptr;
    // Carries a ButtonExtension; its third image is the cooldown indicator.
    Button* fire = nullptr;
    Slider* power = nullptr;
    // Index = vehicle kind; each sits two levels below the screen canvas.
    std::vector<Transform*> crosshairs;
    SceneObject* choicePanel = nullptr;
    // Index = vehicle kind.
    std::array<Button*, 3> choose{};
    // Asked when home is tapped: leave the battle or stay in it.
    SceneObject* homeConfirm = nullptr;
    Button* leave = nullptr;
    Button* stay = nullptr;
    // Shown while the player's vehicle lies wrecked: who destroyed it, the seconds to the choice.
    SceneObject* deathNotice = nullptr;
    Text* killer = nullptr;
    Text* rebirthCountdown = nullptr;
};

BattleHud BuildBattleHud(World& world);
