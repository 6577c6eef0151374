#pragma once

#include <vector>

// The game's sound effects, each a mono buffer at Synth::kRate.
namespace Effects {
std::vector<float> Click1();          // a crisp tick: info and user buttons, leaving a screen
std::vector<float> Click2();          // a two-step confirm blip: map panel, starting a battle
std::vector<float> Switch();          // a quick falling chirp with a tick: changing a setting
std::vector<float> Win();             // a rising major arpeggio of bells
std::vector<float> Lose();            // a falling, wavering minor line
std::vector<float> CannonOpenfire();  // a deep boom with a sharp crack at its front
std::vector<float> TankOpenfire();    // a punchy, shorter bang with a hard crack
std::vector<float> ManOpenfire();     // a rifle's bright snap with a thin echo
std::vector<float> CannonHit();       // a long rumbling blast with crackle
std::vector<float> BulletHit();       // a short bright crack with a metallic ping
std::vector<float> Hit();             // a heavy clang on armour
}  // namespace Effects
