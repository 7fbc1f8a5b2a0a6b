/*
 * Decides at start-up whether sound effects can be played, then plays them by number. play_effect
 * answers 0 without opening a file unless sound is enabled and digital_start left both flags set.
 * Each sample is loaded, played and freed within one call.
 */
#include "digital.h"

#include "at_exit.h"
#include "config.h"
#include "fatal_error.h"
#include "sample.h"

int16_t digital_ready = 0;
int16_t digital_present = 0;
SoundBlaster game_card;

namespace {

constexpr uint32_t EFFECT_LIMIT_BYTES = 60000;
constexpr uint16_t EFFECT_RATE_HZ = 11025;

// Indexed by SoundEffect, so the order must match its values.
constexpr const char* EFFECT_FILE[SOUND_EFFECT_COUNT] = {
    "CLICK.RAW", "COININ.RAW",  "COINOUT.RAW", "SAIL.RAW",  "ARRIVE.RAW", "STORM.RAW",
    "WRECK.RAW", "SUCCESS.RAW", "FAIL.RAW",    "EVENT.RAW", "WARN.RAW"};

} // namespace

void digital_start() {
    at_exit(digital_end, RELEASE_DIGITAL_SOUND, false);
    digital_ready = 0;
    digital_present = 0;
    if (!sound_enabled) {
        return;
    }
    blaster_reset(&game_card);
    digital_present = blaster_detect(&game_card) ? 1 : 0;
    // Set even when no card answered; play_effect tests digital_present as well.
    digital_ready = 1;
}

void digital_end() {
    digital_present = 0;
    digital_ready = 0;
}

int16_t play_effect(SoundEffect effect) {
    if (!sound_enabled || !digital_ready || !digital_present || effect < 0 ||
        effect >= SOUND_EFFECT_COUNT) {
        return 0;
    }
    Sample sample{};
    if (!sample_load(EFFECT_FILE[effect], &sample, EFFECT_LIMIT_BYTES)) {
        return 0;
    }
    const int16_t played = sample_play(&game_card, &sample, EFFECT_RATE_HZ);
    sample_free(&sample);
    return played;
}

void play_click() {
    play_effect(CLICK);
}
