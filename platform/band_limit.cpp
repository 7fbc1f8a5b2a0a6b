#include "platform/band_limit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace pc {
namespace {

constexpr int TAPS = 2 * BAND_LIMIT_REACH;
constexpr int PHASES = 512;         // kernel steps per sample; values between are interpolated
constexpr double CUTOFF = 0.45;     // half-amplitude point, in cycles per sample
constexpr double KAISER_BETA = 8.0; // about 80 dB side lobes

double bessel_i0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

// Kaiser-windowed sinc low-pass: row p holds the weights of the TAPS samples around a position
// p / PHASES past a sample, each row scaled to sum to 1 so a constant signal stays exact.
using Kernel = std::vector<std::array<float, TAPS>>;

Kernel make_kernel() {
    Kernel kernel(PHASES + 1);
    const double window_norm = bessel_i0(KAISER_BETA);
    for (int p = 0; p <= PHASES; ++p) {
        const double fraction = static_cast<double>(p) / PHASES;
        std::array<double, TAPS> weights{};
        double sum = 0;
        for (int j = 0; j < TAPS; ++j) {
            const double distance = fraction + BAND_LIMIT_REACH - 1 - j;
            const double x = 2 * CUTOFF * distance;
            const double sinc =
                x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double edge = distance / BAND_LIMIT_REACH;
            const double window =
                std::abs(edge) >= 1
                    ? 0
                    : bessel_i0(KAISER_BETA * std::sqrt(1 - edge * edge)) / window_norm;
            weights[j] = sinc * window;
            sum += weights[j];
        }
        for (int j = 0; j < TAPS; ++j)
            kernel[p][j] = static_cast<float>(weights[j] / sum);
    }
    return kernel;
}

} // namespace

float band_limited_at(std::span<const float> samples, double position) {
    static const Kernel kernel = make_kernel();
    const double whole = std::floor(position);
    const double phase = (position - whole) * PHASES;
    const int row = static_cast<int>(phase);
    const auto blend = static_cast<float>(phase - row);
    const auto& before = kernel[row];
    const auto& after = kernel[row + 1];
    // Tap j weighs sample whole - (REACH - 1) + j.
    const auto first = static_cast<long long>(whole) - (BAND_LIMIT_REACH - 1);
    const auto count = static_cast<long long>(samples.size());
    const auto from = static_cast<int>(std::clamp<long long>(-first, 0, TAPS));
    const auto to = static_cast<int>(std::clamp<long long>(count - first, 0, TAPS));
    float sum = 0;
    for (int j = from; j < to; ++j)
        sum +=
            samples[static_cast<size_t>(first + j)] * (before[j] + blend * (after[j] - before[j]));
    return sum;
}

} // namespace pc
