/*
 * Opens OpenAL devices and owns the sources and buffers made on them. Adopt turns a raw device
 * into an AudioDevice, makes its context current and records it as the current device in place of
 * an earlier one. Clips are converted to 16-bit and uploaded once per device, while sources are
 * tracked in a set so the destructor can free those still left.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace {
AudioDevice* current = nullptr;
std::atomic<std::uint64_t> nextId{1};

ALCdevice* AsDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}

std::vector<short> ToPcm16(const std::vector<float>& samples) {
    std::vector<short> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        // Clamping comes first so that loud samples do not overflow a short: 1.5 becomes 32767,
        // and -1 becomes -32767.
        return static_cast<short>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}
}  // namespace

AudioDevice::AudioDevice(void* device, void* context, bool loopback, int sampleRate)
    : device_(device), context_(context), loopback_(loopback), sampleRate_(sampleRate), id_(nextId++) {}

AudioDevice::~AudioDevice() {
    // The delete calls below act on the current context, which may belong to a newer device.
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (unsigned s : sources_)
        alDeleteSources(1, &s);
    for (auto& [clip, buffer] : buffers_)
        alDeleteBuffers(1, &buffer);
    if (current == this)
        current = nullptr;
    // A context should not be current when it is destroyed, so the newer device's context, or
    // none, takes its place first.
    alcMakeContextCurrent(current ? static_cast<ALCcontext*>(current->context_) : nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(AsDevice(device_));
}

std::unique_ptr<AudioDevice> AudioDevice::Adopt(void* device, bool loopback, const int* attributes) {
    ALCcontext* context = alcCreateContext(AsDevice(device), attributes);
    // Adopt owns the raw device from the start and closes it on failure, so callers must not close
    // it themselves.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(AsDevice(device));
        return nullptr;
    }
    // Asks for the rate the device really runs at, which can differ from the one requested.
    ALCint rate = 0;
    alcGetIntegerv(AsDevice(device), ALC_FREQUENCY, 1, &rate);
    std::unique_ptr<AudioDevice> opened(new AudioDevice(device, context, loopback, rate));
    current = opened.get();
    return opened;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    std::unique_ptr<AudioDevice> opened = device ? Adopt(device, false, nullptr) : nullptr;
    if (!opened)
        Log::Write("Audio: no output device could be opened; the game runs without sound");
    return opened;
}

AudioDevice* AudioDevice::Current() {
    return current;
}

unsigned AudioDevice::BufferOf(const AudioClip& clip) {
    // Keyed by id and not by address, since a new clip may reuse the address of a freed one.
    auto found = buffers_.find(clip.id());
    if (found != buffers_.end())
        return found->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const std::vector<short> pcm = ToPcm16(clip.samples());
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(short)), clip.sampleRate());
    buffers_[clip.id()] = buffer;
    return buffer;
}

unsigned AudioDevice::NewSource() {
    ALuint source = 0;
    alGenSources(1, &source);
    sources_.insert(source);
    return source;
}

void AudioDevice::DeleteSource(unsigned source) {
    // Names this device does not hold, such as one already deleted, are ignored.
    if (sources_.erase(source) == 0)
        return;
    alDeleteSources(1, &source);
}
