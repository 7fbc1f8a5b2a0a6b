// CPU time to synthesise one minute of OPL2 music together with Sound Blaster effects, as a
// multiple of real time: the whole machine (register writes rendered at their moment, DMA
// playback mixed in), then each OPL core of libadplug alone on the same music.
#include "cpu_time.h"
#include "guest_io.h"
#include "headless.h"
#include "opl_synth.h"
#include "pc.h"

#include <cstdio>
#include <vector>

namespace {

using namespace pc;

constexpr int RATE_HZ = 44100;
constexpr int SECONDS = 60;

// Three voices changing notes every 275 ms, like the game's songs: (register, value) pairs.
std::vector<std::pair<uint8_t, uint8_t>> patch_writes() {
    // Operator offsets of OPL2 channels 0 to 2: a carrier sits three above its modulator, so base
    // 0x40 reaches registers 0x41 and 0x44 for channel 1.
    static const uint8_t mod[3] = {0x00, 0x01, 0x02}, car[3] = {0x03, 0x04, 0x05};
    static const uint8_t patch[3][11] = {
        {0x21, 0x21, 0x35, 0x08, 0x87, 0xA8, 0x56, 0x46, 0x00, 0x00, 0x04},
        {0x01, 0x01, 0x28, 0x0A, 0x85, 0x84, 0x65, 0x45, 0x00, 0x00, 0x02},
        {0x12, 0x11, 0x20, 0x10, 0xF2, 0xF3, 0x86, 0x84, 0x00, 0x00, 0x0E}};
    // Bit 5 of register 0x01 makes an OPL2 obey the waveform writes at 0xE0, so it goes first;
    // zero in 0xBD keeps rhythm mode off.
    std::vector<std::pair<uint8_t, uint8_t>> writes = {{0x01, 0x20}, {0xBD, 0x00}};
    for (int c = 0; c < 3; ++c) {
        const uint8_t base[5] = {0x20, 0x40, 0x60, 0x80, 0xE0};
        for (int i = 0; i < 5; ++i) {
            writes.emplace_back(static_cast<uint8_t>(base[i] + mod[c]), patch[c][i * 2]);
            writes.emplace_back(static_cast<uint8_t>(base[i] + car[c]), patch[c][i * 2 + 1]);
        }
        writes.emplace_back(static_cast<uint8_t>(0xC0 + c), patch[c][10]);
    }
    return writes;
}

std::vector<std::pair<uint8_t, uint8_t>> row_writes(int row) {
    static const uint16_t fnum[12] = {0x156, 0x16B, 0x181, 0x198, 0x1B0, 0x1CA,
                                      0x1E5, 0x202, 0x220, 0x241, 0x263, 0x287};
    std::vector<std::pair<uint8_t, uint8_t>> writes;
    for (int c = 0; c < 3; ++c) {
        // Since 5 and 12 share no factor, each voice passes through all twelve pitches before
        // repeating; row 1 takes entries 5, 9 and 1.
        const uint16_t f = fnum[(row * 5 + c * 4) % 12];
        const uint8_t block = static_cast<uint8_t>(3 + c);
        // Without this key-off the key bit would stay set and the envelope would not restart. Row
        // 0 then sends voice 0 the bytes 0x56 to 0xA0 and 0x2D (key on, block 3, high pitch bit)
        // to 0xB0.
        writes.emplace_back(static_cast<uint8_t>(0xB0 + c), 0x00);
        writes.emplace_back(static_cast<uint8_t>(0xA0 + c), f & 0xFF);
        writes.emplace_back(static_cast<uint8_t>(0xB0 + c), 0x20 | block << 2 | f >> 8);
    }
    return writes;
}

using guest::opl_write;

// Volatile, so that the wait in play_effect rereads what the interrupt handler sets.
volatile int effect_done = 0;
void effect_handler() {
    // The read acknowledges the card's interrupt; the 0x20 written last ends it at the interrupt
    // controller, which would otherwise hold back the next IRQ 5.
    inb(0x22E);
    effect_done = 1;
    outb(0x20, 0x20);
}

// A 1-second effect at 11025 Hz, played as the game plays effects; answers the ms it waited.
uint32_t play_effect(FarPtr sample, uint16_t length) {
    const uint32_t p = physical_address(sample);
    set_vector(8 + 5, effect_handler);
    outb(0x21, inb(0x21) & ~(1 << 5));
    // DMA channel 1 stays masked while it is programmed; the write to 0x0C resets the byte
    // flip-flop, so the address and count ports take their low byte first.
    outb(0x0A, 5);
    outb(0x0C, 0);
    outb(0x0B, 0x49);
    outb(0x02, p & 0xFF);
    outb(0x02, (p >> 8) & 0xFF);
    outb(0x83, (p >> 16) & 0xFF);
    // The controller wants the length less one: 11025 goes in as 0x10, then 0x2B.
    outb(0x03, (length - 1) & 0xFF);
    outb(0x03, (length - 1) >> 8);
    outb(0x0A, 1);
    // Cleared before the card starts, or the previous effect's 1 would end the wait at once.
    effect_done = 0;
    // Time constant 0xA6 (166) gives 1000000 / (256 - 166) = 11111 Hz, so 11025 bytes last about
    // 992 ms.
    for (int b : {0xD1, 0x40, 0xA6, 0x14, (length - 1) & 0xFF, (length - 1) >> 8})
        outb(0x22C, static_cast<uint8_t>(b));
    uint32_t waited = 0;
    for (; !effect_done; ++waited)
        delay_ms(1);
    outb(0x21, inb(0x21) | (1 << 5));
    return waited;
}

// One minute: a row of music every 275 ms, an effect every 5 seconds.
int music_and_effects() {
    for (auto [reg, value] : patch_writes())
        opl_write(reg, value);
    outb(0x226, 1);
    delay_ms(1);
    outb(0x226, 0);
    delay_ms(1);
    const uint16_t length = 11025;
    FarPtr sample = far_alloc(length);
    uint8_t* bytes = host_pointer(sample, length);
    for (uint16_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>((i / 25) % 2 ? 188 : 68);
    uint32_t elapsed_ms = 0, next_row_ms = 0, next_effect_ms = 2000;
    // No rows are written during an effect. Those that fell due follow one per millisecond: after
    // the effect at 2000 ms, the rows of 2200, 2475 and 2750 come in successive steps.
    for (int row = 0; elapsed_ms < SECONDS * 1000; ++elapsed_ms) {
        if (elapsed_ms >= next_row_ms) {
            for (auto [reg, value] : row_writes(row++))
                opl_write(reg, value);
            next_row_ms += 275;
        }
        // The margin of 1100 ms keeps an effect from running past the minute; twelve fit, from
        // 2000 to 57000 ms.
        if (elapsed_ms >= next_effect_ms && elapsed_ms + 1100 < SECONDS * 1000) {
            elapsed_ms += play_effect(sample, length);
            next_effect_ms += 5000;
        }
        delay_ms(1);
    }
    return 0;
}

void report(const char* what, double cpu, double audio_seconds) {
    std::printf("%-46s %7.3f s CPU for %.0f s of sound: %7.1f x real time\n", what, cpu,
                audio_seconds, audio_seconds / cpu);
}

void core_alone(const char* what, std::unique_ptr<OplSynth> synth) {
    std::vector<int16_t> buffer(512);
    const double start = cpu_seconds();
    for (auto [reg, value] : patch_writes())
        synth->write(reg, value);
    const int rows = SECONDS * 1000 / 275;
    const int frames_per_row = RATE_HZ * 275 / 1000;
    for (int row = 0; row < rows; ++row) {
        for (auto [reg, value] : row_writes(row))
            synth->write(reg, value);
        // Whole blocks only: a row of 12127 frames takes 24 calls of 512.
        for (int done = 0; done < frames_per_row; done += 512)
            synth->generate(buffer.data(), 512);
    }
    report(what, cpu_seconds() - start, rows * 0.275);
}

} // namespace

int main() {
    for (OplCore core : {OplCore::NUKED, OplCore::CLASSIC}) {
        Headless h;
        h.listen(RATE_HZ, core);
        const double start = cpu_seconds();
        h.run(music_and_effects);
        // Collected before the second CPU reading, so its cost counts too.
        const auto samples = h.audio();
        report(core == OplCore::NUKED ? "machine: OPL2 (Nuked core) + Sound Blaster"
                                      : "machine: OPL2 (classic core) + Sound Blaster",
               cpu_seconds() - start, static_cast<double>(samples.size()) / RATE_HZ);
    }
    {
        Headless h; // the same program with nothing synthesised: the machine's own share
        const double start = cpu_seconds();
        h.run(music_and_effects);
        report("machine without synthesis (tests' default)", cpu_seconds() - start, SECONDS);
    }
    core_alone("libadplug Nuked OPL3 core alone", make_opl_synth(OplCore::NUKED, RATE_HZ));
    core_alone("libadplug classic OPL core alone", make_opl_synth(OplCore::CLASSIC, RATE_HZ));
    return 0;
}
