#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Immutable PCM sound data: interleaved float samples in [-1, 1].
// Sources share clips; a device uploads each clip once, on first use.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels = 1);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
    // Unique for the life of the process; keys a device's uploads.
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    int channels_;
    std::uint64_t id_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;
