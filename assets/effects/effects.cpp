#include "effects.h"

#include <cmath>

namespace effects {
namespace {

// The loudest 300 ms of every effect at the same level keeps them even against each other.
constexpr double RMS_TARGET = 0.20;
constexpr double PEAK_LIMIT = 0.89;

// Adds filtered noise shaped by envelope(t) from start_s for length_s.
template <typename Envelope>
void add_noise(Buffer& buffer, Noise& noise, Biquad filter, double start_s, double length_s,
               double gain, Envelope envelope) {
    const int start = samples_for(start_s), length = samples_for(length_s);
    for (int i = 0; i < length && start + i < int(buffer.size()); ++i)
        buffer[size_t(start + i)] +=
            gain * envelope(double(i) / RATE_HZ) * filter.process(noise.next());
}

double decay(double t, double seconds) {
    return std::exp(-t / seconds);
}

// A small metal disc: a few inharmonic partials that die quickly.
const std::vector<Partial> COIN = {
    {1.0, 1.0, 0.16}, {2.32, 0.55, 0.10}, {3.86, 0.30, 0.06}, {5.4, 0.15, 0.04}};
// A bronze bell: hum, prime, minor third, fifth, nominal and upper partials.
const std::vector<Partial> BELL = {{0.5, 0.35, 1.1},  {1.0, 1.0, 0.85},  {1.19, 0.45, 0.65},
                                   {1.5, 0.30, 0.55}, {2.0, 0.55, 0.45}, {2.52, 0.20, 0.30},
                                   {3.0, 0.12, 0.22}};

Buffer click() {
    Buffer b = silence(0.045);
    Noise noise(11);
    add_struck(b, 0, 1900, 0.6, {{1.0, 1.0, 0.006}, {1.71, 0.5, 0.004}, {2.93, 0.3, 0.003}});
    add_noise(b, noise, Biquad::band_pass(3200, 1.5), 0, 0.02, 0.8,
              [](double t) { return decay(t, 0.003); });
    fade_edges(b, 0.001, 0.015);
    return b;
}

// Coins dropping into a purse: three clinks rising to a bright major chord.
Buffer coin_in() {
    Buffer b = silence(0.55);
    Noise noise(21);
    const double hz[] = {1480, 1865, 2220};
    for (int i = 0; i < 3; ++i) {
        add_struck(b, 0.075 * i, hz[i], 0.5, COIN);
        add_noise(b, noise, Biquad::high_pass(3000, 0.7), 0.075 * i, 0.01, 0.3,
                  [](double t) { return decay(t, 0.002); });
    }
    fade_edges(b, 0.002, 0.12);
    return b;
}

// Coins counted out: falling clinks, then the soft thump of the emptier purse.
Buffer coin_out() {
    Buffer b = silence(0.55);
    Noise noise(31);
    const double hz[] = {2220, 1760, 1400};
    for (int i = 0; i < 3; ++i) {
        add_struck(b, 0.085 * i, hz[i], 0.45, COIN);
        add_noise(b, noise, Biquad::high_pass(3000, 0.7), 0.085 * i, 0.01, 0.25,
                  [](double t) { return decay(t, 0.002); });
    }
    add_struck(b, 0.27, 150, 0.5, {{1.0, 1.0, 0.05}, {2.1, 0.3, 0.03}});
    add_noise(b, noise, Biquad::low_pass(400, 0.7), 0.27, 0.1, 0.6,
              [](double t) { return decay(t, 0.025); });
    fade_edges(b, 0.002, 0.12);
    return b;
}

// Setting sail: a gust swells through the rigging and the canvas fills with two heavy flaps.
Buffer sail() {
    Buffer b = silence(1.6);
    Noise noise(41);
    add_noise(b, noise, Biquad::band_pass(450, 1.2), 0, 1.6, 0.9,
              [](double t) { return std::sin(PI * t / 1.6) * (1 - 0.4 * t / 1.6); });
    add_noise(b, noise, Biquad::band_pass(1100, 2.0), 0.2, 1.3, 0.5,
              [](double t) { return std::pow(std::sin(PI * t / 1.3), 2); });
    for (double at : {0.38, 0.62}) {
        add_noise(b, noise, Biquad::low_pass(260, 1.0), at, 0.25, 2.6,
                  [](double t) { return std::min(1.0, t / 0.006) * decay(t, 0.05); });
        add_struck(b, at, 95, 0.35, {{1.0, 1.0, 0.07}});
    }
    fade_edges(b, 0.08, 0.3);
    return b;
}

// Arrival: the harbour bell, struck twice.
Buffer arrive() {
    Buffer b = silence(2.0);
    add_struck(b, 0, 620, 0.5, BELL);
    add_struck(b, 0.5, 620, 0.5, BELL);
    fade_edges(b, 0.002, 0.5);
    return b;
}

// A storm: a thunder crack, its rolling rumble, and wind and rain behind it.
Buffer storm() {
    Buffer b = silence(2.6);
    Noise noise(51), wobble(52);
    add_noise(b, noise, Biquad::high_pass(900, 0.7), 0.05, 0.25, 0.45,
              [](double t) { return std::min(1.0, t / 0.003) * decay(t, 0.035); });
    // Rumble: low noise whose loudness wanders, so the thunder rolls.
    Biquad slow = Biquad::low_pass(6, 0.7);
    add_noise(b, noise, Biquad::low_pass(160, 0.9), 0.08, 2.5, 2.8, [&](double t) {
        const double roll = 0.6 + 4.0 * std::fabs(slow.process(wobble.next()));
        return std::min(1.0, t / 0.08) * decay(t, 0.7) * roll;
    });
    add_noise(b, noise, Biquad::band_pass(2600, 0.8), 0, 2.6, 0.18,
              [](double t) { return std::min(1.0, t / 0.4); });
    add_noise(b, noise, Biquad::band_pass(500, 1.5), 0, 2.6, 0.3,
              [](double t) { return 0.6 + 0.4 * std::sin(2 * PI * 0.7 * t); });
    fade_edges(b, 0.01, 0.6);
    return b;
}

// Shipwreck: the hull strikes rock, timbers crack and groan, the sea pours in.
Buffer wreck() {
    Buffer b = silence(2.3);
    Noise noise(61);
    add_struck(b, 0, 70, 0.6, {{1.0, 1.0, 0.25}, {1.6, 0.5, 0.12}});
    add_noise(b, noise, Biquad::low_pass(500, 0.8), 0, 0.4, 0.9,
              [](double t) { return decay(t, 0.09); });
    const double cracks[] = {0.05, 0.13, 0.19, 0.31, 0.36, 0.52, 0.61, 0.78};
    for (int i = 0; i < 8; ++i)
        add_noise(b, noise, Biquad::band_pass(1300 + 250 * (i % 3), 1.2), cracks[i], 0.06,
                  1.0 * (1 - 0.08 * i), [](double t) { return decay(t, 0.012); });
    add_tone(b, 0.10, {0.15, 0.9, 85, {1.0, 0.7, 0.5, 0.4, 0.3, 0.2}, 0.15, 0.3, 0.02, 0.7});
    add_noise(b, noise, Biquad::band_pass(1400, 0.7), 0.8, 1.5, 0.8,
              [](double t) { return std::min(1.0, t / 0.15) * decay(t, 0.45); });
    fade_edges(b, 0.002, 0.4);
    return b;
}

// Contract completed: a bright rising arpeggio that settles on a major chord.
Buffer success() {
    Buffer b = silence(1.2);
    const std::vector<double> bright = {1.0, 0.5, 0.33, 0.25, 0.15, 0.1};
    const double notes[] = {523.3, 659.3, 784.0};
    for (int i = 0; i < 3; ++i)
        add_tone(b, 0.3, {0.11 * i, 0.13, notes[i], bright, 0.008, 0.04});
    for (double hz : {523.3, 659.3, 784.0, 1046.5})
        add_tone(b, hz > 1000 ? 0.3 : 0.16, {0.33, 0.85, hz, bright, 0.01, 0.6, 0.004});
    fade_edges(b, 0.002, 0.2);
    return b;
}

// Contract failed: a hollow figure sinking through a minor chord, the last note sagging.
Buffer fail() {
    Buffer b = silence(1.25);
    const std::vector<double> hollow = {1.0, 0.0, 0.3, 0.0, 0.12};
    add_tone(b, 0.35, {0.0, 0.24, 440.0, hollow, 0.015, 0.05});
    add_tone(b, 0.35, {0.26, 0.24, 349.2, hollow, 0.015, 0.05});
    add_tone(b, 0.35, {0.52, 0.7, 293.7, hollow, 0.015, 0.4, 0.006, 0.94});
    fade_edges(b, 0.002, 0.2);
    return b;
}

// News in port: a herald's horn call, a short fourth rising to a held note.
Buffer event() {
    Buffer b = silence(0.95);
    const std::vector<double> horn = {1.0, 0.75, 0.5, 0.32, 0.2, 0.12};
    add_tone(b, 0.3, {0.0, 0.17, 392.0, horn, 0.025, 0.04, 0.003});
    add_tone(b, 0.3, {0.2, 0.7, 523.3, horn, 0.03, 0.25, 0.006});
    fade_edges(b, 0.002, 0.15);
    return b;
}

// Warning: the ship's bell rung fast and high, with a harsh partial that will not settle.
Buffer warn() {
    Buffer b = silence(1.2);
    std::vector<Partial> alarm = {
        {1.0, 1.0, 0.25}, {1.41, 0.5, 0.2}, {2.0, 0.4, 0.15}, {2.76, 0.25, 0.1}};
    for (int i = 0; i < 5; ++i)
        add_struck(b, 0.15 * i, 900, 0.45, alarm);
    fade_edges(b, 0.002, 0.3);
    return b;
}

} // namespace

std::vector<Effect> make_all_effects() {
    std::vector<Effect> all = {{"CLICK", click()}, {"COININ", coin_in()},  {"COINOUT", coin_out()},
                               {"SAIL", sail()},   {"ARRIVE", arrive()},   {"STORM", storm()},
                               {"WRECK", wreck()}, {"SUCCESS", success()}, {"FAIL", fail()},
                               {"EVENT", event()}, {"WARN", warn()}};
    for (Effect& e : all)
        normalise(e.samples, RMS_TARGET, PEAK_LIMIT);
    return all;
}

} // namespace effects
