// The sound output: the card's samples played band-limited at the output rate, the volume, and
// when what a device pulls is heard.
#include "audio.h"
#include "band_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

using namespace pc;

constexpr int RATE_HZ = 48000;
constexpr int64_t MS = 1000000;
constexpr int64_t CARD_PERIOD_NS = 90000; // the time constant the game plays its effects with
constexpr double CARD_RATE_HZ = 1e9 / CARD_PERIOD_NS;

// Level of one frequency in a Hann-windowed stretch, in dB against a full-scale sine.
template <typename Sample> double level_db(const std::vector<Sample>& x, double hz, double scale) {
    std::complex<double> sum = 0;
    const double n = static_cast<double>(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const double at = static_cast<double>(i);
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * at / (n - 1));
        sum += window * x[i] / scale * std::polar(1.0, -2 * std::numbers::pi * hz * at / RATE_HZ);
    }
    return 20 * std::log10(std::abs(sum) * 4 / n + 1e-30);
}

std::vector<uint8_t> card_tone(double hz, int amplitude, size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(
            std::lround(128 + amplitude * std::sin(2 * std::numbers::pi * hz *
                                                   static_cast<double>(i) / CARD_RATE_HZ)));
    return bytes;
}

// A run of card output from at_ns on, handed over as the DSP hands it.
void play_on_card(AudioOutput& audio, int64_t at_ns, const std::vector<uint8_t>& bytes) {
    audio.sb_begin(at_ns, at_ns, CARD_PERIOD_NS, static_cast<uint32_t>(bytes.size()), true);
    for (uint8_t b : bytes)
        audio.sb_byte(b);
}

// ---- Band-limited playback ----------------------------------------------------------------

TEST(BandLimit, TonesPassWhileTheirImagesAroundTheCardsRateAreGone) {
    for (double hz : {300.0, 1000.0, 3000.0, 4400.0}) {
        SCOPED_TRACE(hz);
        std::vector<float> card(22222);
        for (size_t i = 0; i < card.size(); ++i)
            card[i] = static_cast<float>(
                0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / CARD_RATE_HZ));
        // A stretch from the middle, away from the edges.
        std::vector<float> out(32768);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = band_limited_at(card,
                                     static_cast<double>(i + RATE_HZ / 2) * CARD_RATE_HZ / RATE_HZ);
        const double tone = level_db(out, hz, 1.0);
        EXPECT_NEAR(tone, 20 * std::log10(0.5), 1.0);
        EXPECT_LT(level_db(out, CARD_RATE_HZ - hz, 1.0), tone - 75);
        EXPECT_LT(level_db(out, CARD_RATE_HZ + hz, 1.0), tone - 75);
    }
}

TEST(BandLimit, ASteadyLevelStaysExactAndNothingSoundsBeyondTheEdges) {
    const std::vector<float> steady(200, 0.25f);
    for (double position : {30.0, 57.3, 100.5, 169.999})
        EXPECT_NEAR(band_limited_at(steady, position), 0.25f, 1e-5) << position;
    EXPECT_EQ(band_limited_at(steady, -BAND_LIMIT_REACH - 0.5), 0.0f);
    EXPECT_EQ(band_limited_at(steady, 200.0 + BAND_LIMIT_REACH), 0.0f);
    // Halfway up at the first sample and halfway down at the last: no step, no click.
    EXPECT_NEAR(band_limited_at(steady, -0.5), 0.125f, 0.01f);
    EXPECT_NEAR(band_limited_at(steady, 199.5), 0.125f, 0.01f);
}

// ---- The mix -------------------------------------------------------------------------------

TEST(AudioMix, TheEffectsVolumeScalesTheCardOnASquareLawWhateverTheMusicVolume) {
    // A 1 kHz tone of amplitude 100 on the card plays 2 dB under its share of full scale.
    const double full = 20 * std::log10(100.0 / 128 * 0.8);
    const struct {
        int percent;
        double db; // against full volume
    } cases[] = {{100, 0}, {50, -12.04}, {10, -40}, {0, -1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        AudioOutput audio;
        audio.configure(RATE_HZ, true, OplCore::CLASSIC);
        audio.set_volumes(0, c.percent);
        play_on_card(audio, 0, card_tone(1000, 100, 11111));
        audio.render_until(900 * MS);
        const auto samples = audio.take_rendered();
        const std::vector<int16_t> middle(samples.begin() + RATE_HZ / 10,
                                          samples.begin() + RATE_HZ * 8 / 10);
        if (c.percent == 0)
            EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int16_t s) { return !s; }));
        else
            EXPECT_NEAR(level_db(middle, 1000, 32767), full + c.db, 0.3);
    }
}

TEST(AudioMix, AnotherCoreCarriesOnTheNoteThatSounds) {
    AudioOutput audio;
    audio.configure(RATE_HZ, true, OplCore::CLASSIC);
    // A sustained note (EG type set), held at its loudest.
    const uint8_t patch[][2] = {{0x20, 0x21}, {0x23, 0x21}, {0x40, 0x10}, {0x43, 0x00},
                                {0x60, 0xF0}, {0x63, 0xF0}, {0x80, 0x07}, {0x83, 0x07},
                                {0xA0, 0x41}, {0xB0, 0x32}};
    for (const auto& rv : patch)
        audio.opl_write(10 * MS, rv[0], rv[1]);
    audio.render_until(200 * MS);
    audio.take_rendered();
    // The note's sustain holds it; the music volume scales it as the effects volume does the card.
    audio.switch_core(OplCore::NUKED);
    audio.render_until(400 * MS);
    const auto nuked = audio.take_rendered();
    audio.set_volumes(50, 100);
    audio.render_until(600 * MS);
    const auto half = audio.take_rendered();
    const auto peak = [](const std::vector<int16_t>& x) {
        int loudest = 0;
        for (int16_t sample : x)
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        return loudest;
    };
    EXPECT_GT(peak(nuked), 500) << "the new core was given the chip's registers";
    EXPECT_NEAR(static_cast<double>(peak(half)) / peak(nuked), 0.25, 0.05);
}

// ---- What a device pulls ---------------------------------------------------------------------

TEST(AudioStream, TheFirstSoundStartsTheDeviceOnceAndWithoutOneNothingIsKept) {
    for (bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        AudioOutput audio;
        audio.configure(RATE_HZ, true, OplCore::CLASSIC);
        int starts = 0;
        audio.on_first_sound([&] {
            ++starts;
            return opens;
        });
        audio.render_until(100 * MS);
        EXPECT_EQ(starts, 0);
        audio.opl_write(110 * MS, 0x20, 0x01);
        play_on_card(audio, 120 * MS, std::vector<uint8_t>(300, 250));
        EXPECT_EQ(starts, 1);
        audio.render_until(200 * MS);
        const auto samples = audio.take_rendered();
        EXPECT_EQ(std::any_of(samples.begin(), samples.end(), [](int16_t s) { return s > 2000; }),
                  opens);
    }
}

constexpr size_t BUFFER = 1920; // 40 ms at 48 kHz

size_t first_loud(const std::vector<int16_t>& samples) {
    return static_cast<size_t>(
        std::find_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) > 2000; }) -
        samples.begin());
}

// The chip's note: an instrument, then the key-on write at at_ns.
void key_note(AudioOutput& audio, int64_t at_ns) {
    const uint8_t patch[][2] = {{0x20, 0x01}, {0x23, 0x01}, {0x40, 0x10},
                                {0x43, 0x00}, {0x60, 0xF0}, {0x63, 0xF0},
                                {0x80, 0x77}, {0x83, 0x77}, {0xA0, 0x41}};
    for (auto& rv : patch)
        audio.opl_write(at_ns - MS, rv[0], rv[1]);
    audio.opl_write(at_ns, 0xB0, 0x32);
}

// A device's stream on the classic core, started at 0 and pulled for the first time at 40 ms.
void start_pulling(AudioOutput& audio) {
    audio.configure(RATE_HZ, true, OplCore::CLASSIC);
    audio.start_at(0);
    std::vector<int16_t> buffer(BUFFER);
    audio.pull(buffer.data(), BUFFER, 40 * MS);
}

// What the device hears over its pulls at these moments, one after the other.
std::vector<int16_t> heard_at(AudioOutput& audio, std::initializer_list<int64_t> moments_ms) {
    std::vector<int16_t> buffer(BUFFER), heard;
    for (int64_t now_ms : moments_ms) {
        audio.pull(buffer.data(), BUFFER, now_ms * MS);
        heard.insert(heard.end(), buffer.begin(), buffer.end());
    }
    return heard;
}

TEST(AudioStream, ADeviceHearsEachSoundOneBufferAfterItsMoment) {
    for (bool card : {true, false}) {
        SCOPED_TRACE(card ? "card" : "chip");
        AudioOutput audio;
        audio.configure(RATE_HZ, true, OplCore::CLASSIC);
        audio.start_at(0);
        std::vector<int16_t> buffer(BUFFER);
        audio.pull(buffer.data(), BUFFER, 40 * MS); // the first: the stream starts a buffer back
        if (card)
            play_on_card(audio, 50 * MS, std::vector<uint8_t>(300, 250));
        else
            key_note(audio, 50 * MS);
        audio.pull(buffer.data(), BUFFER, 80 * MS); // 40..80 ms
        EXPECT_NEAR(static_cast<double>(first_loud(buffer)), 10 * RATE_HZ / 1000, 12);
    }
}

TEST(AudioStream, AnEffectStartedWhileTheDeviceIsAheadIsHeardWhole) {
    AudioOutput audio;
    start_pulling(audio);
    heard_at(audio, {41});                       // early: 40..80 ms are played before they happen
    const std::vector<uint8_t> effect(300, 250); // 27 ms
    play_on_card(audio, 50 * MS, effect);
    const std::vector<int16_t> heard = heard_at(audio, {80, 120});
    // It starts where the stream was (80 ms) and lasts as long as it should.
    const auto loud = std::count_if(heard.begin(), heard.end(), [](int16_t s) { return s > 2000; });
    EXPECT_NEAR(static_cast<double>(first_loud(heard)), 0, 4);
    EXPECT_NEAR(static_cast<double>(loud), effect.size() * CARD_PERIOD_NS * RATE_HZ / 1e9, 8);
}

TEST(AudioStream, ADeviceThatFellBehindIsBroughtBackToOneBufferWithoutCuttingAnEffect) {
    AudioOutput audio;
    start_pulling(audio);
    const std::vector<uint8_t> effect(2000, 250); // 180 ms
    play_on_card(audio, 50 * MS, effect);
    const std::vector<int16_t> heard =
        heard_at(audio, {80, 200, 240, 280, 320, 360, 400}); // 200: 80 ms late
    const auto loud = std::count_if(heard.begin(), heard.end(), [](int16_t s) { return s > 2000; });
    EXPECT_NEAR(static_cast<double>(loud), effect.size() * CARD_PERIOD_NS * RATE_HZ / 1e9, 12);
    play_on_card(audio, 410 * MS, std::vector<uint8_t>(300, 250));
    EXPECT_NEAR(static_cast<double>(first_loud(heard_at(audio, {440}))), 10 * RATE_HZ / 1000, 12);
}

TEST(AudioStream, ADeviceThatStopsPullingKeepsLittleAndHearsWhatComesWhenItPullsAgain) {
    AudioOutput audio;
    start_pulling(audio);
    audio.on_first_sound([] { return true; });
    // A minute of music and effects that nobody pulls, as in a page before its first click.
    size_t most_waiting = 0;
    for (int64_t at_ms = 50; at_ms < 60000; at_ms += 2) {
        audio.opl_write(at_ms * MS, 0xA0, static_cast<uint8_t>(at_ms));
        if (at_ms % 1000 == 0)
            play_on_card(audio, at_ms * MS, std::vector<uint8_t>(300, 128));
        most_waiting = std::max(most_waiting, audio.waiting());
    }
    EXPECT_LT(most_waiting, 1000u);
    // The device comes back: a new effect is heard one buffer after its moment.
    heard_at(audio, {60000});
    play_on_card(audio, 60010 * MS, std::vector<uint8_t>(300, 250));
    EXPECT_NEAR(static_cast<double>(first_loud(heard_at(audio, {60040}))), 10 * RATE_HZ / 1000, 12);
}

} // namespace
