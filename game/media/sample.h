// Sound samples: raw 8-bit mono files loaded on the far heap where DMA can reach them whole,
// and played on the card by single-cycle DMA until its completion interrupt.
#pragma once

#include <cstdint>

#include "blaster.h"
#include "pc.h"

struct Sample {
    pc::FarPtr block;
    pc::FarPtr data;
    uint16_t length;
};

// Loads at most limit bytes; 1, or 0 with sound_error_text set.
int16_t sample_load(const char* file_name, Sample* sample, uint32_t limit);
void sample_free(Sample* sample);
// Plays the sample to its end at the rate (clamped to 4000..22050); 1 when the card reported
// the end.
int16_t sample_play(SoundBlaster* card, Sample* sample, uint16_t rate);
