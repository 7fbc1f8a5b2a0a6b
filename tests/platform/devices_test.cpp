// Device models, driven through ports as the programs drive them.
#include "platform/headless.h"
#include "platform/pc.h"
#include "platform/pic.h"
#include "tests/support/guest_io.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace pc;

// ---- VGA DAC ----------------------------------------------------------------------------------

TEST(VgaDac, ThreeByteCycleAdvancesTheIndexAndKeepsSixBits) {
    Headless h;
    h.run([] {
        // Writing the index starts a red, green, blue cycle, and the index moves on after the
        // third byte, so six bytes fill entries 10 and 11. The last one, 0xFF, is cut to its low
        // six bits, 0x3F.
        outb(0x3C8, 10);
        const uint8_t bytes[] = {1, 2, 3, 4, 5, 0xFF};
        for (uint8_t b : bytes)
            outb(0x3C9, b);
        outb(0x3C8, 255); // the index wraps from 255 to 0
        for (uint8_t b : {7, 8, 9, 10, 11, 12})
            outb(0x3C9, b);
        return 0;
    });
    EXPECT_EQ(h.dac(10), (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(h.dac(11), (std::array<uint8_t, 3>{4, 5, 0x3F}));
    EXPECT_EQ(h.dac(255), (std::array<uint8_t, 3>{7, 8, 9}));
    EXPECT_EQ(h.dac(0), (std::array<uint8_t, 3>{10, 11, 12}));
}

TEST(VgaDac, ReadBackThroughTheReadIndex) {
    Headless h;
    std::vector<uint8_t> read;
    h.run([&] {
        outb(0x3C8, 40);
        for (uint8_t b : {20, 30, 40, 50, 60, 63})
            outb(0x3C9, b);
        outb(0x3C7, 40);
        for (int i = 0; i < 6; ++i)
            read.push_back(inb(0x3C9));
        return 0;
    });
    EXPECT_EQ(read, (std::vector<uint8_t>{20, 30, 40, 50, 60, 63}));
}

// ---- OPL2 -------------------------------------------------------------------------------------

using guest::opl_write;

// The timer test the music driver runs.
int opl_detect() {
    // 0x60 masks both timers and 0x80 clears their flags. This takes two writes because the chip
    // ignores the other bits when bit 7 is set.
    opl_write(4, 0x60);
    opl_write(4, 0x80);
    const uint8_t s1 = inb(0x388);
    // Timer 1 counts up from 0xFF, so it overflows after a single 80 us step, well inside the 1 ms
    // wait. 0x21 starts it and keeps timer 2 masked.
    opl_write(2, 0xFF);
    opl_write(4, 0x21);
    delay_ms(1);
    const uint8_t s2 = inb(0x388);
    opl_write(4, 0x60);
    opl_write(4, 0x80);
    // 0xC0 is the interrupt flag 0x80 together with timer 1's flag 0x40; timer 2's flag 0x20 must
    // stay clear.
    return (s1 & 0xE0) == 0 && (s2 & 0xE0) == 0xC0;
}

TEST(Opl2, TimerTestFindsAConfiguredChipAndNoneWhenAbsent) {
    Headless with;
    EXPECT_EQ(with.run(opl_detect), 1);
    HardwareConfig none;
    none.opl2 = false;
    Headless without(none);
    EXPECT_EQ(without.run(opl_detect), 0);
    EXPECT_TRUE(without.opl_writes().empty());
}

TEST(Opl2, TimerFlagsFollowStepsMasksAndReset) {
    Headless h;
    std::vector<uint8_t> status;
    h.run([&] {
        opl_write(3, 0xFE); // timer 2: 2 steps of 320 us
        opl_write(4, 0x02);
        status.push_back(inb(0x388) & 0xE0); // not yet
        delay_ms(1);
        status.push_back(inb(0x388) & 0xE0); // timer 2 flag and IRQ
        opl_write(4, 0x80);
        status.push_back(inb(0x388) & 0xE0); // reset
        // From 0, timer 1 needs 256 steps of 80 us, about 20.5 ms, so the 30 ms wait covers an
        // overflow. 0x41 also clears timer 2's start bit; left running and unmasked, that timer
        // would show its flag here.
        opl_write(2, 0x00);
        opl_write(4, 0x41); // timer 1 started but masked: no flag
        delay_ms(30);
        status.push_back(inb(0x388) & 0xE0);
        return 0;
    });
    EXPECT_EQ(status, (std::vector<uint8_t>{0x00, 0xA0, 0x00, 0x00}));
}

TEST(Opl2, RegisterWritesAreLoggedWithTheirTimes) {
    Headless h;
    h.run([] {
        opl_write(0xA0, 0x56);
        delay_ms(100);
        opl_write(0xB0, 0x31);
        return 0;
    });
    ASSERT_EQ(h.opl_writes().size(), 2u);
    EXPECT_EQ(h.opl_writes()[0].reg, 0xA0);
    EXPECT_EQ(h.opl_writes()[0].value, 0x56);
    EXPECT_EQ(h.opl_writes()[1].reg, 0xB0);
    const int64_t apart = h.opl_writes()[1].time_ns - h.opl_writes()[0].time_ns;
    EXPECT_GE(apart, 100000000);
    EXPECT_LT(apart, 101000000);
}

TEST(Opl2, AKeyedNoteIsHeardFromTheMomentOfTheWrite) {
    Headless h;
    h.listen(44100);
    h.run([] {
        delay_ms(1000); // long enough for the idle chip's synthesis to be skipped
        const uint8_t patch[][2] = {{0x20, 0x01}, {0x23, 0x01}, {0x40, 0x10}, {0x43, 0x00},
                                    {0x60, 0xF0}, {0x63, 0xF0}, {0x80, 0x77}, {0x83, 0x77}};
        for (auto& rv : patch)
            opl_write(rv[0], rv[1]);
        // The two writes give frequency number 0x241 = 577 in block 4: 577 * 49716 / 65536 is
        // about 438 Hz. 0xB0 goes last because its bit 0x20 keys the note on.
        opl_write(0xA0, 0x41);
        opl_write(0xB0, 0x32);
        delay_ms(100);
        return 0;
    });
    const std::vector<int16_t> samples = h.audio();
    ASSERT_GE(samples.size(), 44100u * 11 / 10);
    // The note starts with the key-on write, half a millisecond of register writes after 1 s.
    auto loudest = [&](size_t from, size_t to) {
        int peak = 0;
        for (size_t i = from; i < to; ++i)
            peak = std::max(peak, std::abs(samples[i]));
        return peak;
    };
    size_t first_sound = 0;
    while (first_sound < samples.size() && samples[first_sound] == 0)
        ++first_sound;
    EXPECT_GE(first_sound, 44100u + 15); // key-on about 18 samples after the 1 s mark
    EXPECT_LE(first_sound, 44100u + 30);
    // Looks from 45 ms after the 1 s mark to just under 100 ms after it, while the note is still
    // held.
    EXPECT_GT(loudest(44100 + 2000, 44100 + 4400), 500);
}

// ---- Sound Blaster, DMA and interrupt controllers -------------------------------------------

namespace sb {

constexpr uint16_t BASE = 0x220;
// Set by the handler and polled in play's wait loop; volatile makes the loop read it afresh each
// time.
volatile int done = 0;

// Bit 7 of this port is set while the DSP is busy. The poll count bounds the wait, so a DSP that
// never gets ready gives false instead of a hang.
bool dsp_write(uint8_t value) {
    for (int i = 0; i < 30000; ++i)
        if (!(inb(BASE + 0x0C) & 0x80)) {
            outb(BASE + 0x0C, value);
            return true;
        }
    return false;
}

// Here a set bit 7 means that a byte is waiting. The timeout value -1 lies outside the byte range,
// so dsp_reset cannot take it for the 0xAA answer.
int dsp_read() {
    for (int i = 0; i < 30000; ++i)
        if (inb(BASE + 0x0E) & 0x80)
            return inb(BASE + 0x0A);
    return -1;
}

bool dsp_reset() {
    outb(BASE + 0x06, 1);
    delay_ms(1);
    outb(BASE + 0x06, 0);
    delay_ms(1);
    return dsp_read() == 0xAA;
}

// Reading BASE + 0x0E drops the card's interrupt request. The write to port 0x20 is the end of
// interrupt; without it the master controller would hold back this line and those of lower
// priority.
void handler() {
    inb(BASE + 0x0E);
    done = 1;
    outb(0x20, 0x20);
}

// Sets up one memory-to-card transfer. The channel is masked while its registers change, and
// clearing the byte flip-flop makes each following pair of writes count as low byte, then high
// byte. Interrupts are off so that no handler can disturb that pairing. Channel 1 uses mode 0x49,
// address port 2, page port 0x83 and count port 3.
void program_dma(int channel, FarPtr data, uint16_t length) {
    static const uint16_t page_port[] = {0x87, 0x83, 0x81, 0x82};
    const uint32_t p = physical_address(data);
    disable_interrupts();
    outb(0x0A, static_cast<uint8_t>(4 + channel));
    outb(0x0C, 0);
    outb(0x0B, static_cast<uint8_t>(0x48 + channel));
    outb(static_cast<uint16_t>(channel * 2), p & 0xFF);
    outb(static_cast<uint16_t>(channel * 2), (p >> 8) & 0xFF);
    outb(page_port[channel], (p >> 16) & 0xFF);
    // The controller moves one byte more than its count, hence length - 1: 1103 bytes are sent as
    // 0x44E. A length of 0 would become 0xFFFF, which means 65536 bytes.
    outb(static_cast<uint16_t>(channel * 2 + 1), (length - 1) & 0xFF);
    outb(static_cast<uint16_t>(channel * 2 + 1), ((length - 1) >> 8) & 0xFF);
    outb(0x0A, static_cast<uint8_t>(channel));
    enable_interrupts();
}

// What one call of play saw, kept so that the test can check it after the guest has finished.
struct Playback {
    int reset_ok = 0, major = -1, minor = -1;
    uint8_t masks_before[2] = {}, masks_after[2] = {};
    InterruptHandler vector_after = nullptr;
    int done = 0;
    int64_t waited_ms = 0;
};

// One effect as the game plays it: reset, version, hook IRQ 5, DMA, 0x14, wait, unhook.
Playback play(const std::vector<uint8_t>& sample, uint8_t time_constant) {
    Playback r;
    r.reset_ok = dsp_reset();
    dsp_write(0xE1);
    r.major = dsp_read();
    r.minor = dsp_read();
    FarPtr block = far_alloc(static_cast<uint32_t>(sample.size()));
    std::copy(sample.begin(), sample.end(), host_pointer(block, sample.size()));
    r.masks_before[0] = inb(0x21);
    r.masks_before[1] = inb(0xA1);
    disable_interrupts();
    InterruptHandler old = get_vector(8 + 5);
    set_vector(8 + 5, handler);
    outb(0x21, r.masks_before[0] & ~(1 << 5));
    enable_interrupts();
    // The channel must be ready before command 0x14, because the DSP starts asking for bytes once
    // that command has its length.
    program_dma(1, block, static_cast<uint16_t>(sample.size()));
    done = 0;
    // 0xD1 turns the speaker on. 0x40 takes the time constant, which is 256 minus the microseconds
    // per byte: 0xA6 is 166, so 90 us.
    dsp_write(0xD1);
    dsp_write(0x40);
    dsp_write(time_constant);
    dsp_write(0x14);
    dsp_write((sample.size() - 1) & 0xFF);
    dsp_write(((sample.size() - 1) >> 8) & 0xFF);
    // The limit ends the wait if no interrupt comes; the result then carries done as 0.
    while (!done && r.waited_ms < 5000) {
        delay_ms(1);
        ++r.waited_ms;
    }
    r.done = done;
    dsp_write(0xD3);
    // The old vector returns while IRQ 5 is still unmasked, so interrupts stay off until the masks
    // are back too.
    disable_interrupts();
    set_vector(8 + 5, old);
    outb(0x21, r.masks_before[0]);
    outb(0xA1, r.masks_before[1]);
    enable_interrupts();
    r.masks_after[0] = inb(0x21);
    r.masks_after[1] = inb(0xA1);
    r.vector_after = get_vector(8 + 5);
    far_free(block);
    return r;
}

} // namespace sb

TEST(SoundBlaster, ResetVersionAndOneDmaBlockEndingInTheHandler) {
    Headless h;
    std::vector<uint8_t> sample(1103);
    for (size_t i = 0; i < sample.size(); ++i)
        sample[i] = static_cast<uint8_t>(i * 7);
    sb::Playback r;
    h.run([&] {
        r = sb::play(sample, 0xA6); // 11111 Hz: the block lasts about 99 ms
        return 0;
    });
    EXPECT_TRUE(r.reset_ok);
    EXPECT_EQ(r.major, 2);
    EXPECT_EQ(r.minor, 1);
    EXPECT_EQ(r.done, 1);
    EXPECT_GE(r.waited_ms, 98);
    EXPECT_LE(r.waited_ms, 101);
    ASSERT_EQ(h.sb_blocks().size(), 1u);
    EXPECT_EQ(h.sb_blocks()[0].rate_hz, 11111u);
    EXPECT_EQ(h.sb_blocks()[0].bytes, sample);
    EXPECT_TRUE(h.sb_blocks()[0].completed);
    // After the handler is removed, vector and masks are as they were.
    EXPECT_EQ(r.masks_after[0], r.masks_before[0]);
    EXPECT_EQ(r.masks_after[1], r.masks_before[1]);
    EXPECT_EQ(r.vector_after, nullptr);
}

TEST(SoundBlaster, TheBlockIsHeardInTheAudioStream) {
    Headless h;
    h.listen(22050);
    // The bytes lie 100 above the silent level of 128. 2000 bytes of 90 us last 180 ms, or 3969
    // samples at 22050 Hz, so the limit of 3500 leaves room for the edges.
    std::vector<uint8_t> sample(2000, 128 + 100);
    h.run([&] {
        sb::play(sample, 0xA6);
        return 0;
    });
    const auto audio = h.audio();
    int loud = 0;
    for (int16_t s : audio)
        loud += s > 5000;
    EXPECT_GT(loud, 3500); // about 180 ms of the 22050 Hz stream
}

TEST(SoundBlaster, NoCardMeansNoAnswer) {
    HardwareConfig config;
    config.sound_blaster = false;
    Headless h(config);
    int reset = -1, status = -1;
    h.run([&] {
        reset = sb::dsp_reset();
        status = inb(0x22E);
        return 0;
    });
    EXPECT_EQ(reset, 0);
    EXPECT_EQ(status, 0xFF);
}

TEST(SoundBlaster, MaskedLineHoldsTheInterruptUntilUnmasked) {
    Headless h;
    int during = -1, after = -1;
    h.run([&] {
        sb::dsp_reset();
        set_vector(8 + 5, sb::handler);
        sb::done = 0;
        sb::dsp_write(0xF2); // the DSP raises its line at once; IRQ 5 is still masked
        delay_ms(5);
        during = sb::done;
        // The held request is delivered by the time this port write returns, so the next line
        // already reads done as 1.
        outb(0x21, inb(0x21) & ~(1 << 5));
        after = sb::done;
        return 0;
    });
    EXPECT_EQ(during, 0);
    EXPECT_EQ(after, 1);
}

TEST(Dma, AddressCountPageAndMaskRegistersReadBack) {
    Headless h;
    std::vector<int> got;
    h.run([&] {
        outb(0x0A, 4 + 3);
        outb(0x0C, 0);
        outb(0x0B, 0x48 + 3);
        outb(0x06, 0x34);
        outb(0x06, 0x12);
        outb(0x82, 0x05);
        outb(0x07, 0xFF);
        outb(0x07, 0x00);
        // Sets the flip-flop back to the low byte for reading. The braced list below is evaluated
        // left to right, so each pair of reads gives low, then high.
        outb(0x0C, 0);
        got = {inb(0x06), inb(0x06), inb(0x07), inb(0x07), inb(0x82)};
        return 0;
    });
    EXPECT_EQ(got, (std::vector<int>{0x34, 0x12, 0xFF, 0x00, 0x05}));
}

TEST(Dma, ACountPastTheEndOfMemoryIsClippedNotAFault) {
    Headless h;
    h.run([] {
        sb::dsp_reset();
        // 0xFFFF:0x0000 is physical 0xFFFF0, page 0x0F. The next line replaces that page, which is
        // still in time because nothing moves until command 0x14.
        sb::program_dma(1, FarPtr{0xFFFF, 0x0000}, 0xFFFF);
        outb(0x83, 0x20); // page 0x20: 2 MiB, beyond the machine's memory
        sb::dsp_write(0x40);
        // Time constant 0xFF is 1 us per byte, and the length bytes 0xFE, 0xFF mean 65535 bytes,
        // so the block takes about 65.5 ms of the 100 ms wait.
        sb::dsp_write(0xFF);
        sb::dsp_write(0x14);
        sb::dsp_write(0xFE);
        sb::dsp_write(0xFF);
        delay_ms(100);
        return 0;
    });
    ASSERT_EQ(h.sb_blocks().size(), 1u);
    EXPECT_EQ(h.sb_blocks()[0].bytes, std::vector<uint8_t>(0xFFFF, 0xFF)); // the empty bus
    EXPECT_TRUE(h.sb_blocks()[0].completed);
}

TEST(Dma, AMaskedChannelStallsTheDspWithoutAnInterrupt) {
    Headless h;
    h.run([] {
        sb::dsp_reset();
        // The DMA controller is not programmed here, so channel 1 stays masked. The 100 bytes
        // would need only 9 ms, so the 100 ms wait rules out a transfer that is merely slow.
        sb::dsp_write(0x40);
        sb::dsp_write(0xA6);
        sb::dsp_write(0x14);
        sb::dsp_write(99);
        sb::dsp_write(0);
        delay_ms(100);
        return 0;
    });
    ASSERT_EQ(h.sb_blocks().size(), 1u);
    EXPECT_TRUE(h.sb_blocks()[0].bytes.empty());
    EXPECT_FALSE(h.sb_blocks()[0].completed);
}

// ---- Faults: nothing a program sends can hurt the machine -------------------------------------

TEST(Faults, EveryPortTakesEveryByte) {
    Headless h;
    h.run([] {
        // The counter is wider than a port number because a 16-bit one would wrap after 0xFFFF and
        // never end the loop.
        for (uint32_t port = 0; port <= 0xFFFF; ++port) {
            if (port == 0x20 || port == 0xA0 || port == 0x21 || port == 0xA1)
                continue; // reprogramming the controllers is allowed, and tested elsewhere
            for (uint8_t v : {0x00, 0x14, 0xE1, 0xFF})
                outb(static_cast<uint16_t>(port), v);
            inb(static_cast<uint16_t>(port));
        }
        return 0;
    });
    SUCCEED();
}

TEST(Faults, MemoryOutsideOneMegabyteIsRefused) {
    Headless h;
    std::vector<bool> refused;
    h.run([&] {
        // 0xFFFF:0x0010 is 0x100000, the first byte past 1 MiB. 0xF000:0xFFFF is the last byte
        // inside, so a length of 2 runs over. The fourth entry expects success: one byte at
        // 0xFFFFF still fits.
        refused = {host_pointer(FarPtr{0xFFFF, 0x0010}, 1) == nullptr,
                   host_pointer(FarPtr{0xF000, 0xFFFF}, 2) == nullptr,
                   host_pointer(FarPtr{0x0000, 0x0000}, 0xFFFFFFFF) == nullptr,
                   host_pointer(FarPtr{0xFFFF, 0x000F}, 1) != nullptr,
                   far_alloc(0x200000).is_null()};
        far_free(FarPtr{0x1234, 0x0005}); // not a block: ignored
        far_free(FarPtr{0x0000, 0x0000});
        return 0;
    });
    EXPECT_EQ(refused, (std::vector<bool>(5, true)));
}

TEST(Faults, FarHeapHandsOutParagraphsAndReusesFreedRoom) {
    Headless h;
    std::vector<uint32_t> addresses;
    h.run([&] {
        // Sizes round up to 16-byte paragraphs: 100 takes 112, while 70000 is exactly 4375
        // paragraphs. Blocks follow each other without a gap, and the later request for 50 takes
        // 64, which fits in the room freed by the first block.
        FarPtr a = far_alloc(100), b = far_alloc(70000), c = far_alloc(16);
        far_free(a);
        FarPtr d = far_alloc(50);
        for (FarPtr p : {a, b, c, d})
            addresses.push_back(physical_address(p));
        return 0;
    });
    EXPECT_EQ(addresses[0] % 16, 0u);
    EXPECT_EQ(addresses[1], addresses[0] + 112);
    EXPECT_EQ(addresses[2], addresses[1] + 70000);
    EXPECT_EQ(addresses[3], addresses[0]);
}

int slave_calls = 0;
bool send_slave_eoi = true;

// A slave line is in service on both controllers, so it needs two ends of interrupt: port 0xA0 for
// the slave and 0x20 for the master.
void slave_handler() {
    pc::inb(0x22E);
    ++slave_calls;
    if (send_slave_eoi)
        pc::outb(0xA0, 0x20);
    pc::outb(0x20, 0x20);
}

TEST(Pic, SlaveLinesPassTheCascadeAndWaitForBothEndsOfInterrupt) {
    pc::HardwareConfig config;
    config.sb_irq = 10;
    std::vector<int> calls;
    for (bool eoi : {true, false}) {
        pc::Headless h(config);
        h.run([&] {
            slave_calls = 0;
            send_slave_eoi = eoi;
            sb::dsp_reset();
            pc::set_vector(0x72, slave_handler);
            pc::outb(0xA1, pc::inb(0xA1) & ~(1 << 2));
            pc::outb(0x21, pc::inb(0x21) & ~(1 << 2));
            sb::dsp_write(0xF2);
            sb::dsp_write(0xF2);
            calls.push_back(slave_calls);
            return 0;
        });
    }
    // Without the slave's end of interrupt its line stays in service and blocks the second.
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
}

// The machine asks for the pending line on every call, so every change of the controllers
// must show in it at once.
TEST(Pic, PendingLineFollowsMasksRequestsServiceAndInitialisation) {
    Pic8259Pair pic;
    pic.write(pic_port::MASTER_DATA, 0xFF);
    pic.raise(3);
    EXPECT_EQ(pic.pending(), -1); // masked
    // 0xF5 has bits 1 and 3 clear, which opens those two lines. The request raised under the mask
    // was kept and now shows.
    pic.write(pic_port::MASTER_DATA, 0xF5);
    EXPECT_EQ(pic.pending(), 3);
    pic.raise(1);
    EXPECT_EQ(pic.pending(), 1); // the higher priority first
    pic.lower(1);
    EXPECT_EQ(pic.pending(), 3);
    EXPECT_EQ(pic.acknowledge(3), 0x0B);
    EXPECT_EQ(pic.pending(), -1); // in service
    pic.raise(1);
    EXPECT_EQ(pic.pending(), 1); // a higher priority nests
    pic.lower(1);
    pic.write(pic_port::MASTER_DATA, 0xE5);
    pic.raise(4);
    EXPECT_EQ(pic.pending(), -1); // a lower priority waits for the end of interrupt
    pic.write(pic_port::MASTER_COMMAND, 0x20);
    EXPECT_EQ(pic.pending(), 4);
    pic.write(pic_port::MASTER_COMMAND, 0x11); // initialisation drops the requests
    EXPECT_EQ(pic.pending(), -1);
}

} // namespace
