/*
 * Builds a WAV file in memory, a 44-byte header followed by the samples, and passes it to
 * write_file() in one piece. The two writers differ in how they bring samples to bytes and share
 * the rest. measure_levels() is independent of them and reports peak and RMS in decibels.
 */
#include "wav_write.h"
#include "sheet.h"

#include <cmath>

namespace asset_io {
namespace {

void put_le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

bool write_wav(const std::string& path, int rate_hz, int channels, int bits,
               const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // 36 is the header without its first eight bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the head of the data chunk.
    put_le(out, uint32_t(36 + data.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_le(out, 16, 4);
    put_le(out, 1, 2); // PCM
    put_le(out, uint32_t(channels), 2);
    put_le(out, uint32_t(rate_hz), 4);
    const int block = channels * bits / 8;
    // Bytes per second: 16-bit stereo at 44100 Hz has blocks of 4 bytes, so 176400.
    put_le(out, uint32_t(rate_hz * block), 4);
    put_le(out, uint32_t(block), 2);
    put_le(out, uint32_t(bits), 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_le(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return write_file(path, out);
}

double to_db(double v) {
    // Zero has no logarithm, so silence gets the same floor as the defaults in Levels.
    return v > 0 ? 20 * std::log10(v) : -200;
}

} // namespace

bool write_wav_s16(const std::string& path, int rate_hz, int channels,
                   const std::vector<int16_t>& samples) {
    std::vector<uint8_t> data;
    data.reserve(samples.size() * 2);
    for (int16_t s : samples)
        put_le(data, uint16_t(s), 2);
    return write_wav(path, rate_hz, channels, 16, data);
}

bool write_wav_u8(const std::string& path, int rate_hz, const std::vector<uint8_t>& samples) {
    return write_wav(path, rate_hz, 1, 8, samples);
}

Levels measure_levels(const std::vector<double>& samples) {
    double peak = 0, sum = 0;
    for (double s : samples) {
        peak = std::max(peak, std::fabs(s));
        sum += s * s;
    }
    Levels levels;
    levels.peak_db = to_db(peak);
    if (!samples.empty())
        levels.rms_db = to_db(std::sqrt(sum / double(samples.size())));
    return levels;
}

} // namespace asset_io
