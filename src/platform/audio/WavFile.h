#pragma once

#include <string>
#include <vector>

// 16-bit PCM WAV files, for listening to and measuring what the game plays.
namespace WavFile {
// Writes interleaved float samples; false when the file cannot be written.
bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate, int channels);
}  // namespace WavFile
