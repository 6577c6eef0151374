#pragma once

#include <vector>

// The battle music, a mono buffer at Synth::kRate that loops without a seam.
namespace Music {
// Eight seconds at 120 beats a minute: C, A minor, F, G, one bar each, with pad, bass,
// an arpeggio and light drums. Tails of the last bar ring on into the first.
std::vector<float> Bgm1();
}  // namespace Music
