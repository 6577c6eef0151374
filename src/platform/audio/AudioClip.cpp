/*
 * Builds a clip and validates its format once, so that frames() and length() can divide without
 * checks.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <stdexcept>

namespace {
// Starts at 1, leaving 0 free for AudioSource to mean that no clip is bound.
std::atomic<std::uint64_t> nextId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate),
      channels_(channels),
      id_(nextId++) {
    if (sampleRate_ <= 0)
        throw std::invalid_argument("AudioClip: sample rate must be positive");
    // Must precede the modulo below, which would divide by zero for 0 channels.
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument("AudioClip: mono or stereo only");
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        throw std::invalid_argument("AudioClip: samples do not fill whole frames");
    }
}
