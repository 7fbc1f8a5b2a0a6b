#pragma once
// Building blocks for synthesising the sound effects: buffers of samples in -1..1 at the game's
// rate, oscillators, noise, filters, envelopes and the final 8-bit conversion.

#include <cstdint>
#include <vector>

namespace effects {

constexpr int RATE_HZ = 11025;
constexpr double PI = 3.14159265358979323846;

using Buffer = std::vector<double>;

Buffer silence(double seconds);
int samples_for(double seconds);

// Deterministic white noise in -1..1 (a fixed-seed generator, so every build is identical).
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double next();

  private:
    uint32_t state_;
};

// Second-order filter (band-pass, low-pass or high-pass) with the usual biquad formulas.
class Biquad {
  public:
    static Biquad band_pass(double centre_hz, double q);
    static Biquad low_pass(double cutoff_hz, double q);
    static Biquad high_pass(double cutoff_hz, double q);
    double process(double x);

  private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
    static Biquad design(double hz, double q, int kind);

    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A struck, decaying tone made of partials (frequency ratio, amplitude, decay time in seconds),
// added into the buffer from start_s on.
struct Partial {
    double ratio, amplitude, decay_s;
};
void add_struck(Buffer& buffer, double start_s, double base_hz, double gain,
                const std::vector<Partial>& partials);

// A held note made of harmonics (amplitude of harmonic n + 1 at index n), with linear attack
// and release, a gentle vibrato, and a pitch that glides by glide_ratio over the note.
struct Tone {
    double start_s, length_s, hz;
    std::vector<double> harmonics;
    double attack_s = 0.01, release_s = 0.05, vibrato = 0.0, glide_ratio = 1.0;
};
void add_tone(Buffer& buffer, double gain, const Tone& tone);

// Multiplies the buffer by a linear ramp from 0 over fade_in_s and to 0 over the last fade_out_s.
void fade_edges(Buffer& buffer, double fade_in_s, double fade_out_s);

// Scales the buffer so its loudest 300 ms (or all of it when shorter) reach rms_target, without
// letting the peak pass peak_limit.
void normalise(Buffer& buffer, double rms_target, double peak_limit);

// 8-bit unsigned samples, 128 for silence.
std::vector<uint8_t> to_unsigned8(const Buffer& buffer);

} // namespace effects
