/*
 * Supplies the in-memory side of AudioDevice through extension functions looked up at run time.
 * OpenLoopback fixes the output format and passes the device to Adopt; Render then pulls frames in
 * that same format.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

// OpenAL Soft's loopback device: mixes into memory instead of a sound card, for tests.

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    // Extension functions are fetched by name, as a library need not export them for linking.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device)
        return nullptr;
    // No HRTF and no limiter, so what is rendered is exactly the sources' gains.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              sampleRate,
                              ALC_HRTF_SOFT,
                              ALC_FALSE,
                              ALC_OUTPUT_LIMITER_SOFT,
                              ALC_FALSE,
                              0};
    return Adopt(device, true, attributes);
}

std::vector<float> AudioDevice::Render(int frames) {
    // Two floats per frame, matching the stereo float format set in OpenLoopback: 512 frames need
    // 1024 floats. A negative count gives an empty result.
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
    // A device with a real output returns silence of the requested length.
    if (!loopback_ || frames <= 0)
        return out;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(static_cast<ALCdevice*>(device_), "alcRenderSamplesSOFT"));
    // Playback on a loopback device advances only by the frames rendered here, so successive calls
    // continue one another.
    render(static_cast<ALCdevice*>(device_), out.data(), frames);
    return out;
}
