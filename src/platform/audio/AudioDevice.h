#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class AudioClip;

// An open OpenAL device with its context. The newest open device is Current(); sources and
// the audio system use it, and play nothing while there is none.
class AudioDevice {
public:
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Frees every source and buffer made on this device.
    ~AudioDevice();

    // The system's default output. Null, after one log line, when none opens: the game then
    // runs silent.
    static std::unique_ptr<AudioDevice> OpenDefault();
    // Mixes into memory on demand (stereo float frames) instead of a sound card; null when the
    // library lacks the loopback extension.
    static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate = 44100);
    static AudioDevice* Current();

    bool isLoopback() const { return loopback_; }
    int sampleRate() const { return sampleRate_; }
    // Loopback only: mixes the next `frames` frames, interleaved left, right.
    std::vector<float> Render(int frames);

    // Unique for the life of the process, so a source can tell a later device from this one.
    std::uint64_t id() const { return id_; }
    // The OpenAL buffer holding `clip`, uploaded on the first call.
    unsigned BufferOf(const AudioClip& clip);
    unsigned NewSource();
    void DeleteSource(unsigned source);

private:
    AudioDevice(void* device, void* context, bool loopback, int sampleRate);
    static std::unique_ptr<AudioDevice> Adopt(void* device, bool loopback, const int* attributes);

    void* device_;
    void* context_;
    bool loopback_;
    int sampleRate_;
    std::uint64_t id_;
    std::map<std::uint64_t, unsigned> buffers_;
    std::set<unsigned> sources_;
};
