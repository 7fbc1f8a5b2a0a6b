// The game's music and effects as a player hears them, with either FM core: both loud enough,
// and every effect standing over the music.
#include "game/media/music.h"
#include "game/state/feedback.h"
#include "platform/machine.h"
#include "tests/support/game_session.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int RATE_HZ = 48000;
// Effects of 300 ms and more (the click, a 45 ms tick, is too short for this measure).
constexpr SoundEffect EFFECTS[] = {COININ, SAIL, STORM, SUCCESS, WARN};

class MixLevelsTest : public GameSession, public testing::WithParamInterface<pc::OplCore> {
  protected:
    bool needs_pictures() const override { return false; }
};

double rms_dbfs(const std::vector<int16_t>& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return 20 * std::log10(std::sqrt(sum / static_cast<double>(to - from)) / 32768 + 1e-12);
}

// The effects were made to one level for their loudest 300 ms.
double loudest_dbfs(const std::vector<int16_t>& samples, size_t from, size_t to) {
    const size_t window = RATE_HZ * 3 / 10;
    double loudest = -200;
    for (size_t at = from; at + window <= to; at += window / 10)
        loudest = std::max(loudest, rms_dbfs(samples, at, at + window));
    return loudest;
}

std::vector<int64_t> effect_bounds_ms; // start and end of each effect, on the machine's clock

int64_t now_ms() {
    return pc::current_machine()->clock().now_ns() / 1000000;
}

TEST_P(MixLevelsTest, TheMainSongAndEveryEffectAreLoudAndTheEffectsStandOverTheMusic) {
    machine().listen(RATE_HZ, GetParam());
    effect_bounds_ms.clear();
    start_program([] {
        play_main_song();
        while (now_ms() < 8000) {
            music_pump();
            pc::delay_ms(10);
        }
        music_stop_song();
        pc::delay_ms(1000);
        for (SoundEffect effect : EFFECTS) {
            effect_bounds_ms.push_back(now_ms());
            play_effect(effect);
            effect_bounds_ms.push_back(now_ms());
            pc::delay_ms(200);
        }
    });
    const std::vector<int16_t> samples = machine().audio();
    ASSERT_EQ(effect_bounds_ms.size(), 2 * std::size(EFFECTS));
    ASSERT_GE(samples.size(), static_cast<size_t>(effect_bounds_ms.back() * RATE_HZ / 1000));

    const double music = rms_dbfs(samples, RATE_HZ * 2, RATE_HZ * 8); // past the first notes
    EXPECT_NEAR(music, -20, 1.5);
    for (size_t i = 0; i < std::size(EFFECTS); ++i) {
        SCOPED_TRACE(i);
        const double effect =
            loudest_dbfs(samples, static_cast<size_t>(effect_bounds_ms[2 * i] * RATE_HZ / 1000),
                         static_cast<size_t>(effect_bounds_ms[2 * i + 1] * RATE_HZ / 1000));
        EXPECT_NEAR(effect, -16, 1.5);
        EXPECT_GE(effect - music, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(BothCores, MixLevelsTest,
                         testing::Values(pc::OplCore::CLASSIC, pc::OplCore::NUKED));

} // namespace
