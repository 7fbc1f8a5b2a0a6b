/*
 * Turns samples into a picture in two passes over the columns. The first draws a vertical bar from
 * the lowest to the highest sample of the column's time slice. The second cuts a 1024-sample frame
 * around the column's time, windows it, runs fft() on it in place and colours the rows through
 * heat() by the level of their frequency bin. An empty sound leaves just the strip's background
 * and centre line.
 */
#include "sound_picture.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace asset_io {
namespace {

constexpr double PI = 3.14159265358979323846;

// In-place radix-2 FFT; the size is a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Reorders the input by bit-reversed index, which the butterflies below need; j follows i with
    // its bits mirrored, so for n = 8, i = 1 gives j = 4 and i = 3 gives j = 6.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Dark blue through orange to pale yellow as the level rises from -80 dB to 0 dB.
Rgb heat(double db) {
    const double t = std::clamp((db + 80) / 80, 0.0, 1.0);
    const auto mix = [t](double a, double b, double c) {
        return uint8_t(t < 0.5 ? a + (b - a) * t * 2 : b + (c - b) * (t - 0.5) * 2);
    };
    return {mix(10, 200, 255), mix(10, 80, 240), mix(40, 40, 160)};
}

} // namespace

void draw_sound(Canvas& canvas, int x, int y, int w, int h, const std::vector<double>& samples,
                int rate_hz, double max_hz) {
    const int wave_h = h / 4, spec_h = h - wave_h;
    canvas.fill_rect(x, y, w, wave_h, {20, 24, 30});
    canvas.fill_rect(x, y + wave_h / 2, w, 1, {60, 70, 80});
    const size_t n = samples.size();
    if (n == 0)
        return;
    for (int col = 0; col < w; ++col) {
        // With more columns than samples a slice would be empty, so it is stretched to one sample.
        const size_t from = n * size_t(col) / size_t(w),
                     to = std::max(from + 1, n * size_t(col + 1) / size_t(w));
        // Starting from zero keeps the bar joined to the centre line.
        double lo = 0, hi = 0;
        for (size_t i = from; i < to && i < n; ++i)
            lo = std::min(lo, samples[i]), hi = std::max(hi, samples[i]);
        const int top = y + int((1 - hi) * 0.5 * (wave_h - 1)),
                  bottom = y + int((1 - lo) * 0.5 * (wave_h - 1));
        const bool hot = hi > 0.97 || lo < -0.97;
        canvas.fill_rect(x + col, top, 1, bottom - top + 1,
                         hot ? Rgb{255, 60, 40} : Rgb{120, 220, 140});
    }
    constexpr size_t size = 1024;
    std::vector<std::complex<double>> frame(size);
    for (int col = 0; col < w; ++col) {
        const long centre = long(n * size_t(col) / size_t(w));
        for (size_t i = 0; i < size; ++i) {
            const long at = centre - long(size / 2) + long(i);
            const double window = 0.5 - 0.5 * std::cos(2 * PI * double(i) / double(size));
            frame[i] = at >= 0 && at < long(n) ? samples[size_t(at)] * window : 0.0;
        }
        fft(frame);
        for (int row = 0; row < spec_h; ++row) {
            const double hz = max_hz * double(spec_h - 1 - row) / spec_h;
            // At 8000 Hz, 1000 Hz falls in bin 128; the limit keeps to the half of the spectrum
            // below the Nyquist frequency.
            const size_t bin = std::min(size / 2 - 1, size_t(hz * size / rate_hz));
            // A full-scale sine peaks at size / 4, halved once by the window and once by its
            // mirror bin, so this scales it to 1, or 0 dB.
            const double magnitude = std::abs(frame[bin]) * 4 / size;
            canvas.put(x + col, y + wave_h + row, heat(20 * std::log10(magnitude + 1e-9)));
        }
    }
}

} // namespace asset_io
