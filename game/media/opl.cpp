/*
 * Plays notes on the FM chip by writing its registers through an address port and the data port
 * after it. Every write goes to chip_port, which opl_detect swaps for a moment to probe another
 * address. A channel needs opl_set_instrument after opl_reset, which zeroes the registers that
 * hold its sound.
 */
#include "opl.h"

#include "pc.h"
#include "services.h"

namespace {

constexpr uint8_t MODULATOR_OFFSET[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr uint8_t CARRIER_OFFSET[9] = {0x03, 0x04, 0x05, 0x0B, 0x0C, 0x0D, 0x13, 0x14, 0x15};
constexpr uint16_t F_NUMBER[12] = {0x156, 0x16B, 0x181, 0x198, 0x1B0, 0x1CA,
                                   0x1E5, 0x202, 0x220, 0x241, 0x263, 0x287};

uint16_t chip_port = OPL_DEFAULT_PORT;

} // namespace

uint16_t opl_port() {
    return chip_port;
}

void opl_set_port(uint16_t port) {
    chip_port = port;
}

// The reads exist for the time they take: the chip needs a short pause after the register number
// and a longer one after the value.
void opl_write(uint8_t reg, uint8_t value) {
    pc::outb(chip_port, reg);
    for (int i = 0; i < 6; ++i) {
        pc::inb(chip_port);
    }
    pc::outb(static_cast<uint16_t>(chip_port + 1), value);
    for (int i = 0; i < 35; ++i) {
        pc::inb(chip_port);
    }
}

// Stops the timers and reads a quiet status, then starts timer 1 and expects its expiry flags,
// 0xC0 in the top three bits, a millisecond later.
int16_t opl_detect(uint16_t port) {
    const uint16_t saved = chip_port;
    chip_port = port;
    opl_write(4, 0x60);
    opl_write(4, 0x80);
    const uint8_t s1 = pc::inb(port);
    opl_write(2, 0xFF);
    opl_write(4, 0x21);
    delay_ms(1);
    const uint8_t s2 = pc::inb(port);
    // Stops the timer again and clears its flags.
    opl_write(4, 0x60);
    opl_write(4, 0x80);
    chip_port = saved;
    return (s1 & 0xE0) == 0 && (s2 & 0xE0) == 0xC0;
}

void opl_reset() {
    for (int reg = 0x01; reg <= 0xF5; ++reg) {
        opl_write(static_cast<uint8_t>(reg), 0);
    }
    // Allows waveform selection; without it the chip ignores the 0xE0 registers an instrument
    // sets.
    opl_write(0x01, 0x20);
    opl_write(0xBD, 0);
    for (int16_t channel = 0; channel < 9; ++channel) {
        opl_note_off(channel);
    }
}

void opl_set_instrument(int16_t channel, const uint8_t patch[11]) {
    if (channel < 0 || channel > 8) {
        return;
    }
    const uint8_t mod = MODULATOR_OFFSET[channel];
    const uint8_t car = CARRIER_OFFSET[channel];
    // The patch alternates modulator and carrier bytes, and its last byte belongs to the whole
    // channel. For channel 3 the first two go to 0x28 and 0x2B.
    const uint8_t regs[11] = {static_cast<uint8_t>(0x20 + mod),    static_cast<uint8_t>(0x20 + car),
                              static_cast<uint8_t>(0x40 + mod),    static_cast<uint8_t>(0x40 + car),
                              static_cast<uint8_t>(0x60 + mod),    static_cast<uint8_t>(0x60 + car),
                              static_cast<uint8_t>(0x80 + mod),    static_cast<uint8_t>(0x80 + car),
                              static_cast<uint8_t>(0xE0 + mod),    static_cast<uint8_t>(0xE0 + car),
                              static_cast<uint8_t>(0xC0 + channel)};
    for (int i = 0; i < 11; ++i) {
        opl_write(regs[i], patch[i]);
    }
}

void opl_note_on(int16_t channel, int16_t note, int16_t octave) {
    if (channel < 0 || channel > 8 || note < 0 || note > 11 || octave < 0 || octave > 7) {
        return;
    }
    const uint16_t f = F_NUMBER[note];
    // The low pitch byte goes first because the next write carries the key-on bit 0x20. Note 9 in
    // octave 4 has 0x241, so 0x41 is written here and 0x20 + 16 + 2 = 0x32 below.
    opl_write(static_cast<uint8_t>(0xA0 + channel), static_cast<uint8_t>(f & 0xFF));
    opl_write(static_cast<uint8_t>(0xB0 + channel),
              static_cast<uint8_t>(0x20 + octave * 4 + ((f >> 8) & 3)));
}

void opl_note_off(int16_t channel) {
    if (channel < 0 || channel > 8) {
        return;
    }
    opl_write(static_cast<uint8_t>(0xB0 + channel), 0);
}
