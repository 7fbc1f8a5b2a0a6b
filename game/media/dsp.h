// The Sound Blaster's DSP at its base port, the 8237's 8-bit DMA channels and the card's
// completion interrupt through the 8259s. Each step answers 1, or 0 with sound_error_text set.
#pragma once

#include <cstdint>

#include "pc.h"

int16_t dsp_reset(int16_t port);
int16_t dsp_write(int16_t port, uint8_t value);
int16_t dsp_read(int16_t port, uint8_t* value);
int16_t dsp_version(int16_t port, int16_t* major, int16_t* minor);

// Single-cycle playback of length bytes at data, which must not cross a 64 KiB page.
int16_t dma_program(int16_t channel, pc::FarPtr data, uint16_t length);

// Hooks the card's interrupt line; its handler acknowledges the DSP at port and sets the done
// flag that irq_done answers.
int16_t irq_install(int16_t line, int16_t port);
void irq_remove();
void irq_clear_done();
bool irq_done();
