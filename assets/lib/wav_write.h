#pragma once
// WAV writer and level meter for the sound previews.

#include <cstdint>
#include <string>
#include <vector>

namespace asset_io {

// Writes 16-bit signed PCM; channels 1 (mono) or 2 (interleaved stereo).
bool write_wav_s16(const std::string& path, int rate_hz, int channels,
                   const std::vector<int16_t>& samples);

// Writes 8-bit unsigned mono PCM, the game's own sample format.
bool write_wav_u8(const std::string& path, int rate_hz, const std::vector<uint8_t>& samples);

struct Levels {
    double peak_db = -200; // relative to full scale
    double rms_db = -200;
};

// Levels of samples given in -1..1.
Levels measure_levels(const std::vector<double>& samples);

} // namespace asset_io
