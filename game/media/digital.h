// Sound effects on a Sound Blaster: finding the card, talking to its DSP, loading a sample
// into a DMA-safe buffer, and playing it by single-cycle DMA with a completion interrupt.
#pragma once

#include <cstdint>

#include "game/rules/feedback.h"
#include "platform/pc.h"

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

struct Sample {
    pc::FarPtr block;
    pc::FarPtr data;
    uint16_t length;
};

void blaster_reset(SoundBlaster* card);
int16_t blaster_parse(SoundBlaster* card);
int16_t dsp_reset(int16_t port);
int16_t dsp_write(int16_t port, uint8_t value);
int16_t dsp_read(int16_t port, uint8_t* value);
int16_t dsp_version(int16_t port, int16_t* major, int16_t* minor);
int16_t blaster_detect(SoundBlaster* card);
int16_t sample_load(const char* file_name, Sample* sample, uint32_t limit);
void sample_free(Sample* sample);
int16_t dma_program(int16_t channel, pc::FarPtr data, uint16_t length);
int16_t irq_install(int16_t line, int16_t port);
void irq_remove();
int16_t sample_play(SoundBlaster* card, Sample* sample, uint16_t rate);
const char* sound_error_text();

// Game operations.
extern int16_t digital_ready;
extern int16_t digital_present;
extern SoundBlaster game_card;

void digital_start();
void digital_end();
void play_click();
// play_effect is declared in game/rules/feedback.h.
