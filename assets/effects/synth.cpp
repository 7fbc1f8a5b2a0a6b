/*
 * Builds sounds by addition: silence makes a zeroed buffer, add_struck and add_tone mix into it,
 * and fade_edges and normalise then rescale it in place before to_unsigned8 turns it into bytes.
 * Times in seconds become sample counts through samples_for. Noise and Biquad keep state between
 * calls, so each call to next or process stands for one sample, taken in time order.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace effects {

int samples_for(double seconds) {
    return int(std::lround(seconds * RATE_HZ));
}

Buffer silence(double seconds) {
    return Buffer(size_t(samples_for(seconds)), 0.0);
}

double Noise::next() {
    // The product wraps modulo 2^32. The next line drops the low 8 bits, which repeat soonest in
    // such a generator, and maps the remaining 0..2^24-1 to -1 up to just below 1.
    state_ = state_ * 1664525u + 1013904223u;
    return double(state_ >> 8) / double(1u << 23) - 1.0;
}

// kind 0: band-pass with 0 dB peak, 1: low-pass, 2: high-pass.
Biquad Biquad::design(double hz, double q, int kind) {
    const double w = 2 * PI * hz / RATE_HZ, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    if (kind == 0)
        return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha);
    // The low-pass coefficients sum to 2(1 - cw), as do the feedback terms, so a constant input
    // passes at gain 1. The high-pass ones sum to zero and block it.
    const double edge = kind == 1 ? (1 - cw) / 2 : (1 + cw) / 2;
    const double middle = kind == 1 ? 1 - cw : -(1 + cw);
    return Biquad(edge, middle, edge, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::band_pass(double centre_hz, double q) {
    return design(centre_hz, q, 0);
}
Biquad Biquad::low_pass(double cutoff_hz, double q) {
    return design(cutoff_hz, q, 1);
}
Biquad Biquad::high_pass(double cutoff_hz, double q) {
    return design(cutoff_hz, q, 2);
}

double Biquad::process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must be moved first, or x1_ and y1_ would be overwritten before they are
    // copied.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

void add_struck(Buffer& buffer, double start_s, double base_hz, double gain,
                const std::vector<Partial>& partials) {
    const int start = samples_for(start_s);
    const int attack = samples_for(0.002);
    // A negative start skips the samples before the buffer, but t still counts from the strike, so
    // the sound is cut rather than shifted.
    for (int i = std::max(0, start); i < int(buffer.size()); ++i) {
        const double t = double(i - start) / RATE_HZ;
        double v = 0;
        for (const Partial& p : partials) {
            const double hz = base_hz * p.ratio;
            // Partials from 5512.5 Hz up would alias to false lower pitches. With a base of 1480,
            // ratio 2.32 gives 3434 Hz and sounds, while 3.86 gives 5713 Hz and is left out.
            if (hz < RATE_HZ / 2.0)
                v += p.amplitude * std::exp(-t / p.decay_s) * std::sin(2 * PI * hz * t);
        }
        const double ramp = i - start < attack ? double(i - start) / attack : 1.0;
        buffer[size_t(i)] += gain * ramp * v;
    }
}

void add_tone(Buffer& buffer, double gain, const Tone& tone) {
    const int start = samples_for(tone.start_s), length = samples_for(tone.length_s);
    // At least one sample each, because the envelope divides by both.
    const int attack = std::max(1, samples_for(tone.attack_s));
    const int release = std::max(1, samples_for(tone.release_s));
    double phase = 0;
    for (int i = 0; i < length && start + i < int(buffer.size()); ++i) {
        const double t = double(i) / RATE_HZ;
        const double glide = std::pow(tone.glide_ratio, double(i) / length);
        const double hz = tone.hz * glide * (1 + tone.vibrato * std::sin(2 * PI * 5.5 * t));
        // Summing the phase step by step keeps the wave continuous while glide and vibrato change
        // hz.
        phase += 2 * PI * hz / RATE_HZ;
        double v = 0;
        for (size_t n = 0; n < tone.harmonics.size(); ++n)
            if (hz * double(n + 1) < RATE_HZ / 2.0)
                v += tone.harmonics[n] * std::sin(phase * double(n + 1));
        const double env = std::min({1.0, double(i) / attack, double(length - i) / release});
        if (start + i >= 0)
            buffer[size_t(start + i)] += gain * env * v;
    }
}

void fade_edges(Buffer& buffer, double fade_in_s, double fade_out_s) {
    const int n = int(buffer.size()), in = samples_for(fade_in_s), out = samples_for(fade_out_s);
    for (int i = 0; i < n; ++i) {
        double g = 1;
        if (i < in)
            g = std::min(g, double(i) / in);
        // The last sample gets exactly 0. Where the two fades overlap, the smaller factor wins.
        if (n - 1 - i < out)
            g = std::min(g, double(n - 1 - i) / out);
        buffer[size_t(i)] *= g;
    }
}

void normalise(Buffer& buffer, double rms_target, double peak_limit) {
    const int window = std::min(samples_for(0.3), std::max(1, int(buffer.size())));
    double loudest = 0, peak = 0, sum = 0;
    for (int i = 0; i < int(buffer.size()); ++i) {
        sum += buffer[size_t(i)] * buffer[size_t(i)];
        if (i >= window)
            sum -= buffer[size_t(i - window)] * buffer[size_t(i - window)];
        // Rounding in the running subtraction can leave sum slightly below zero, which sqrt would
        // turn into NaN.
        loudest = std::max(loudest, std::sqrt(std::max(0.0, sum) / window));
        peak = std::max(peak, std::fabs(buffer[size_t(i)]));
    }
    // A silent buffer stays as it is, since both divisions below would be by zero.
    if (loudest <= 0)
        return;
    // With loudest 0.1, peak 0.6 and limits 0.20 and 0.89, the choice is between 2 and 1.48, and
    // the peak limit wins.
    const double gain = std::min(rms_target / loudest, peak_limit / peak);
    for (double& s : buffer)
        s *= gain;
}

std::vector<uint8_t> to_unsigned8(const Buffer& buffer) {
    std::vector<uint8_t> out;
    out.reserve(buffer.size());
    for (double s : buffer)
        out.push_back(uint8_t(std::clamp(std::lround(128 + 127 * s), 1L, 255L)));
    // The range is 1..255, with -1 giving 1, 0 giving 128 and 1 giving 255.
    return out;
}

} // namespace effects
