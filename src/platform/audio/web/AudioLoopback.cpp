#include "platform/audio/AudioDevice.h"

// The browser's OpenAL (on Web Audio) has no loopback device: there is nothing to mix into memory.

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int) {
    return nullptr;
}

std::vector<float> AudioDevice::Render(int frames) {
    return std::vector<float>(static_cast<std::size_t>(frames > 0 ? frames : 0) * 2, 0.0f);
}
