// The Sound Blaster card: its settings from the BLASTER variable and finding it by a DSP reset
// at the given base port or the usual ones.
#pragma once

#include <cstdint>

struct SoundBlaster {
    int16_t blaster_found;
    char blaster_text[80];
    int16_t base_port;
    int16_t irq;
    int16_t dma8;
    int16_t dma16;
    int16_t midi_port;
    int16_t card_type;
    int16_t present;
    int16_t dsp_major;
    int16_t dsp_minor;
};

void blaster_reset(SoundBlaster* card);
// 1 when the variable gives a base port; sound_error_text says why not.
int16_t blaster_parse(SoundBlaster* card);
// 1 when a card answered (present = 1).
int16_t blaster_detect(SoundBlaster* card);
