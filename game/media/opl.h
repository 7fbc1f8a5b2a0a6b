// The OPL2 FM chip at its base port: register writes with the chip's settling delays,
// detection by its timers, reset, instruments and notes.
#pragma once

#include <cstdint>

constexpr uint16_t OPL_DEFAULT_PORT = 0x388;

// The base port every call below writes to; 0x388 until another is set.
uint16_t opl_port();
void opl_set_port(uint16_t port);

void opl_write(uint8_t reg, uint8_t value);
// 1 when a chip answers at the port; the port set before stays set.
int16_t opl_detect(uint16_t port);
void opl_reset();
void opl_set_instrument(int16_t channel, const uint8_t patch[11]);
void opl_note_on(int16_t channel, int16_t note, int16_t octave);
void opl_note_off(int16_t channel);
