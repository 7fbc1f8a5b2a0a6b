/*
 * Runs the game's digital sound code on an emulated PC and compares what reaches the card, the DMA
 * controller and the far heap with values worked out by hand. A test writes its sample files, sets
 * up a machine and perhaps spies on its ports, runs the game code inside on_machine, then looks at
 * the error text, the port log or the blocks the card played. The machine has to be reset before
 * the environment is changed or a port is spied on, since both belong to the machine in use.
 * game_card and the sound flags are globals that outlive a test, so the fixture clears them around
 * each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config.h"
#include "devices.h"
#include "digital.h"
#include "dsp.h"
#include "media_fixtures.h"
#include "music.h"
#include "opl.h"
#include "sample.h"
#include "song_player.h"
#include "sound_error.h"

using namespace media_test;

namespace {

constexpr uint32_t HEAP_START = 0x10000; // physical address of the far heap's first block

// Does nothing: its address is the marker. A test puts it in an interrupt vector before playing
// and expects to find the same address there afterwards.
void previous_handler() {}

// The time constant the DSP was given, from the rate the card played at.
int time_constant(const pc::SbBlock& block) {
    // The quotient is cut to a whole number: a block played at 11111 Hz gives 1000000 / 11111 =
    // 90, so 256 - 90 = 166. The rate must not be 0.
    return 256 - static_cast<int>(1000000 / block.rate_hz);
}

// Bytes 3, 10, 17 and so on, modulo 256. As 7 is odd, the pattern repeats only after 256 bytes, so
// a buffer that is shifted by a few bytes or has two bytes swapped does not compare equal.
Bytes sample_bytes(size_t length) {
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return bytes;
}

// Fixture for the tests of digital sound. Its helpers choose the card and the BLASTER value for a
// fresh machine and read back the state the game code leaves in the devices.
class DigitalTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        // Some tests detect straight into this global card, so what an earlier test found must not
        // be left in it.
        blaster_reset(&game_card);
    }

    void TearDown() override {
        // Cleared by hand because a test may stop after digital_start without calling digital_end.
        sound_enabled = 0;
        digital_ready = 0;
        digital_present = 0;
        MediaTest::TearDown();
    }

    // A new machine with this card (none: no Sound Blaster) and BLASTER value (none: unset;
    // "default": as the machine describes its card).
    static void machine_with(std::optional<pc::HardwareConfig> card, const char* blaster) {
        pc::HardwareConfig config;
        if (card) {
            config = *card;
        } else {
            config.sound_blaster = false;
        }
        // The reset comes before the variable is touched: "default" keeps the value that the new
        // machine made from its own card, and the other choices replace it.
        reset_machine(config);
        if (blaster == nullptr) {
            // An empty value stands for an unset one: the parser is expected to answer it with
            // "BLASTER ENVIRONMENT NOT FOUND" and blaster_found 0.
            harness().setenv("BLASTER", "");
        } else if (std::string(blaster) != "default") {
            harness().setenv("BLASTER", blaster);
        }
    }

    // The default interrupt and channel agree with the "I5 D1" that many of the tests put in
    // BLASTER. A test that passes others here without changing the variable gets a card that
    // disagrees with its description.
    static pc::HardwareConfig card_at(uint16_t port, uint8_t irq = 5, uint8_t dma = 1) {
        pc::HardwareConfig config;
        config.sb_base_port = port;
        config.sb_irq = irq;
        config.sb_dma = dma;
        return config;
    }

    // The channel's registers stay readable after a transfer, so a test can check how the game
    // programmed it once the playback is over.
    static const pc::Dma8237::Channel& dma_channel(int n) {
        return harness().machine().devices().dma.channel(n);
    }

    // This is the largest free block, not the total. Equal values before and after a call show
    // that the space a sample took from that block was given back.
    static uint32_t free_heap() {
        return harness().machine().devices().memory.largest_free_bytes();
    }

    static const std::vector<pc::SbBlock>& blocks() { return harness().sb_blocks(); }
};

} // namespace

TEST_F(DigitalTest, BlasterVariableGivesPortInterruptAndChannels) {
    struct Case {
        const char* value; // null: not set
        int16_t answer, base, irq, dma8, dma16, midi, type;
        const char* error;
    };
    // A field that is not given, or has a letter but no digits, is -1. Port numbers are
    // hexadecimal in either case, so "A2aF" is 0x2AF, while I10 is decimal ten. 0xFFFF read as a
    // signed 16-bit number is -1, the same as no port at all, hence the error for "A1FFFF". Port 0
    // passes here, and only detection turns it down.
    const Case cases[] = {
        {"A220 I5 D1 T4", 1, 0x220, 5, 1, -1, -1, 4, "NO ERROR"},
        {"a240 i7 d3", 1, 0x240, 7, 3, -1, -1, -1, "NO ERROR"},
        {"I5 D1", 0, -1, 5, 1, -1, -1, -1, "BLASTER HAS NO BASE PORT"},
        {"A220 I10 D1 H5 P330 T6", 1, 0x220, 10, 1, 5, 0x330, 6, "NO ERROR"},
        {"\tA2aF  Q I  D x", 1, 0x2AF, -1, -1, -1, -1, -1, "NO ERROR"},
        {"A1FFFF I5", 0, -1, 5, -1, -1, -1, -1, "BLASTER HAS NO BASE PORT"}, // 16 bits: 0xFFFF
        {"A0", 1, 0, -1, -1, -1, -1, -1, "NO ERROR"},
        {nullptr, 0, -1, -1, -1, -1, -1, -1, "BLASTER ENVIRONMENT NOT FOUND"},
    };
    for (const Case& c : cases) {
        const std::string what = c.value ? c.value : "(not set)";
        machine_with(pc::HardwareConfig{}, c.value);
        SoundBlaster card{};
        on_machine([&] { EXPECT_EQ(blaster_parse(&card), c.answer) << what; });
        EXPECT_STREQ(sound_error_text(), c.error) << what;
        EXPECT_EQ(card.base_port, c.base) << what;
        EXPECT_EQ(card.irq, c.irq) << what;
        EXPECT_EQ(card.dma8, c.dma8) << what;
        EXPECT_EQ(card.dma16, c.dma16) << what;
        EXPECT_EQ(card.midi_port, c.midi) << what;
        EXPECT_EQ(card.card_type, c.type) << what;
        EXPECT_EQ(card.blaster_found, c.value ? 1 : 0) << what;
        EXPECT_STREQ(card.blaster_text, c.value ? c.value : "") << what;
        // Parsing only describes a card. Whether one answers is left to blaster_detect.
        EXPECT_EQ(card.present, 0) << what;
    }
}

TEST_F(DigitalTest, LongBlasterValueIsKeptToSeventyNineCharacters) {
    // 11 characters and 100 X's make 111. The first 79 are kept, 68 of the X's among them,
    // followed by the terminating zero.
    const std::string value = "A220 I5 D1 " + std::string(100, 'X');
    machine_with(pc::HardwareConfig{}, value.c_str());
    SoundBlaster card{};
    on_machine([&] { EXPECT_EQ(blaster_parse(&card), 1); });
    EXPECT_EQ(std::string(card.blaster_text), value.substr(0, 79));
}

TEST_F(DigitalTest, DetectionTrustsTheVariableThenProbesTheUsualPorts) {
    struct Case {
        const char* what;
        std::optional<pc::HardwareConfig> card;
        const char* blaster;
        int16_t found, base, irq, dma8;
        const char* error;
    };
    // A port from the variable that does not answer is replaced by the one found by probing, but
    // the interrupt and channel from the variable are kept: "A240 I5 D1" with the card at 0x220
    // ends as 0x220, 5, 1. Without a variable these two stay -1, since probing finds only the
    // port. When no card answers, the port from the variable stays in place. A successful probe
    // also leaves "NO ERROR", even where parsing had failed first.
    const Case cases[] = {
        {"as described", card_at(0x220), "default", 1, 0x220, 5, 1, "NO ERROR"},
        {"variable names 0x240", card_at(0x220), "A240 I5 D1", 1, 0x220, 5, 1, "NO ERROR"},
        {"variable without port", card_at(0x220), "I7 D3", 1, 0x220, 7, 3, "NO ERROR"},
        {"variable with port 0", card_at(0x220), "A0 I5 D1", 1, 0x220, 5, 1, "NO ERROR"},
        {"no variable, card at 0x230", card_at(0x230), nullptr, 1, 0x230, -1, -1, "NO ERROR"},
        {"no card", std::nullopt, "A220 I5 D1", 0, 0x220, 5, 1, "SOUND BLASTER NOT DETECTED"},
    };
    for (const Case& c : cases) {
        machine_with(c.card, c.blaster);
        SoundBlaster card{};
        on_machine([&] { EXPECT_EQ(blaster_detect(&card), c.found) << c.what; });
        EXPECT_STREQ(sound_error_text(), c.error) << c.what;
        EXPECT_EQ(card.present, c.found) << c.what;
        EXPECT_EQ(card.base_port, c.base) << c.what;
        EXPECT_EQ(card.irq, c.irq) << c.what;
        EXPECT_EQ(card.dma8, c.dma8) << c.what;
        EXPECT_EQ(card.dsp_major, c.found ? pc::DSP_VERSION_MAJOR : 0) << c.what;
        EXPECT_EQ(card.dsp_minor, c.found ? pc::DSP_VERSION_MINOR : 0) << c.what;
    }
}

TEST_F(DigitalTest, DspPollingIsBoundedAndReportsWhatFailed) {
    machine_with(std::nullopt, "A220 I5 D1");
    std::vector<PortAccess> log;
    uint8_t status = 0x00;
    uint8_t data = 0x55;
    // The spy reads both variables by reference, so changing them later changes what the DSP
    // answers. Bit 7 of the status means "data waiting" at 0x22E but "busy" at 0x22C: 0x00 makes
    // reads time out and 0xFF makes writes time out.
    spy_ports(0x220, 0x22F, &log, [&](uint16_t port) { return port == 0x22A ? data : status; });
    const auto reads_of = [&log](uint16_t port) {
        int n = 0;
        for (const PortAccess& a : log) {
            n += a.in && a.port == port;
        }
        return n;
    };
    on_machine([&] {
        EXPECT_EQ(dsp_reset(0x220), 0);
        EXPECT_STREQ(sound_error_text(), "DSP RESET TIMEOUT");
        EXPECT_EQ(reads_of(0x22E), 30000);
        // A reset is a 1 and then a 0 written to port 0x226, and both must come before the first
        // poll for the answer.
        EXPECT_EQ(log[0], (PortAccess{false, 0x226, 1}));
        EXPECT_EQ(log[1], (PortAccess{false, 0x226, 0}));

        // Emptied before each new call, so that the 30000 polls counted are those of that call
        // alone.
        log.clear();
        uint8_t byte = 0;
        EXPECT_EQ(dsp_read(0x220, &byte), 0);
        EXPECT_STREQ(sound_error_text(), "DSP READ TIMEOUT");
        EXPECT_EQ(reads_of(0x22E), 30000);

        status = 0xFF; // always busy, always data
        log.clear();
        EXPECT_EQ(dsp_write(0x220, 0xD1), 0);
        EXPECT_STREQ(sound_error_text(), "DSP WRITE TIMEOUT");
        EXPECT_EQ(reads_of(0x22C), 30000);
        // The log holds the status reads and nothing else, so the command byte was never sent to
        // the busy DSP.
        EXPECT_EQ(log.size(), 30000u);

        // With status 0xFF a byte seems to be waiting at once, but it is 0x55 and not the 0xAA
        // that acknowledges a reset, so this fails on the value and not by time-out.
        EXPECT_EQ(dsp_reset(0x220), 0);
        EXPECT_STREQ(sound_error_text(), "DSP RESET BAD ACK");

        // A DSP that resets but never takes a command still counts as found.
        data = 0xAA;
        SoundBlaster card{};
        EXPECT_EQ(blaster_detect(&card), 1);
        EXPECT_EQ(card.present, 1);
        EXPECT_EQ(card.base_port, 0x220);
        EXPECT_STREQ(sound_error_text(), "DSP WRITE TIMEOUT");
    });
}

TEST_F(DigitalTest, VersionByteReadBeforeAFailureIsKept) {
    // A DSP that acknowledges its reset but gives only the major byte of its version.
    machine_with(std::nullopt, "A220 I5 D1");
    // The bytes the DSP has ready to be read, oldest first. The status port shows bit 7 only while
    // there is one, so a read past the last byte polls until it gives up.
    std::vector<uint8_t> pending;
    harness().machine().devices().bus.map(
        0x220, 0x22F,
        [&](uint16_t port) -> uint8_t {
            if (port == 0x22E) {
                return pending.empty() ? 0x00 : 0x80;
            }
            if (port == 0x22A && !pending.empty()) {
                const uint8_t value = pending.front();
                pending.erase(pending.begin());
                return value;
            }
            return 0x00;
        },
        [&](uint16_t port, uint8_t value) {
            // The end of the reset pulse queues the acknowledgement. Command 0xE1 asks for the
            // version, two bytes, but queues only the major 4, so the read of the minor byte times
            // out and the field keeps its 0.
            if (port == 0x226 && value == 0) {
                pending = {0xAA};
            } else if (port == 0x22C && value == 0xE1) {
                pending = {4};
            }
        });
    SoundBlaster card{};
    on_machine([&] { EXPECT_EQ(blaster_detect(&card), 1); });
    EXPECT_EQ(card.present, 1);
    EXPECT_EQ(card.dsp_major, 4);
    EXPECT_EQ(card.dsp_minor, 0);
    EXPECT_STREQ(sound_error_text(), "DSP READ TIMEOUT");
}

TEST_F(DigitalTest, EffectIsPlayedBySingleCycleDmaAtTimeConstant166) {
    const Bytes click = sample_bytes(100);
    write_bytes("CLICK.RAW", click);
    uint32_t heap_before = 0;
    int64_t took_ns = 0;
    on_machine([&] {
        digital_start();
        EXPECT_EQ(digital_ready, 1);
        EXPECT_EQ(digital_present, 1);
        // Taken after digital_start, so that the comparison below covers only what play_effect
        // allocates and frees.
        heap_before = free_heap();
        const int64_t start = harness().machine().clock().now_ns();
        // Returns only when the playback has ended, so the emulated clock around the call measures
        // the whole effect.
        EXPECT_EQ(play_effect(CLICK), 1);
        took_ns = harness().machine().clock().now_ns() - start;
        EXPECT_EQ(free_heap(), heap_before);
    });
    EXPECT_STREQ(sound_error_text(), "NO ERROR");
    ASSERT_EQ(blocks().size(), 1u);
    const pc::SbBlock& block = blocks()[0];
    EXPECT_EQ(time_constant(block), 166);
    EXPECT_EQ(block.length, 100u);
    EXPECT_EQ(block.bytes, click);
    EXPECT_TRUE(block.completed);
    EXPECT_LT(took_ns, 30LL * 1000000); // about 9 ms of sound, not the time-out
    const pc::Dma8237::Channel& dma = dma_channel(1);
    // The mask drops the two low bits, which hold the channel number. The full mode byte for
    // channel 1 is 0x49.
    EXPECT_EQ(dma.mode & 0xFC, 0x48); // single, increment, no auto-initialise, memory to device
    EXPECT_EQ(dma.base_count, 99);
    // The page register holds address bits 16 to 23 and the controller the low 16, so together
    // they must give the place of the sample, here the very start of the heap.
    EXPECT_EQ((uint32_t{dma.page} << 16) | dma.base_address, HEAP_START);
}

TEST_F(DigitalTest, OneByteEffectProgramsCountAndLengthAsZero) {
    write_bytes("CLICK.RAW", {0x80});
    machine_with(card_at(0x220), "default");
    on_machine([&] {
        digital_start();
        play_click();
    });
    ASSERT_EQ(blocks().size(), 1u);
    EXPECT_EQ(blocks()[0].length, 1u); // the DSP was told length - 1 = 0
    EXPECT_EQ(blocks()[0].bytes, Bytes{0x80});
    // The controller moves one byte more than its count, so a count of 0 is a transfer of one
    // byte.
    EXPECT_EQ(dma_channel(1).base_count, 0);
    EXPECT_STREQ(sound_error_text(), "NO ERROR");
}

TEST_F(DigitalTest, DspIsGivenSpeakerTimeConstantAndLengthMinusOne) {
    // A DSP that takes commands but never interrupts, so each playback ends by the time-out.
    struct Case {
        size_t length;
        uint8_t write_status;
        std::vector<uint8_t> commands;
        const char* error;
    };
    // In order: speaker on (0xD1), time constant (0x40) and its value 0xA6 = 166, 8-bit
    // single-cycle output (0x14) with length - 1, low byte first, then halt (0xD0) once the wait
    // has run out. For 0x1234 bytes the length sent is 0x1233, as 0x33, 0x12.
    const Case cases[] = {
        {1, 0x00, {0xD1, 0x40, 0xA6, 0x14, 0x00, 0x00, 0xD0}, "PLAYBACK TIMEOUT"},
        {0x1234, 0x00, {0xD1, 0x40, 0xA6, 0x14, 0x33, 0x12, 0xD0}, "PLAYBACK TIMEOUT"},
        {8, 0xFF, {}, "DSP WRITE TIMEOUT"}, // never ready for a command: not played
    };
    for (const Case& c : cases) {
        write_bytes("S.RAW", Bytes(c.length, 0x80));
        machine_with(std::nullopt, nullptr);
        std::vector<PortAccess> log;
        spy_ports(0x220, 0x22F, &log,
                  [&c](uint16_t port) { return port == 0x22C ? c.write_status : 0x7F; });
        on_machine([&] {
            // Filled in by hand: the spy never acknowledges a reset, so detection would not find
            // this card.
            SoundBlaster card{};
            blaster_reset(&card);
            card.present = 1;
            card.base_port = 0x220;
            card.irq = 5;
            card.dma8 = 1;
            // The interrupt mask of the master controller. A playback that fails has to put it
            // back just as one that succeeds does.
            const uint8_t master = pc::inb(0x21);
            Sample sample{};
            ASSERT_EQ(sample_load("S.RAW", &sample, 65535), 1);
            EXPECT_EQ(sample_play(&card, &sample, 11025), 0);
            EXPECT_STREQ(sound_error_text(), c.error);
            EXPECT_EQ(pc::inb(0x21), master);
            sample_free(&sample);
        });
        std::vector<uint8_t> commands;
        for (const PortAccess& a : log) {
            // Port 0x22C is both the write status, when read, and the command port, when written.
            // Only the writes are commands.
            if (!a.in && a.port == 0x22C) {
                commands.push_back(a.value);
            }
        }
        EXPECT_EQ(commands, c.commands) << c.length;
    }
}

TEST_F(DigitalTest, DmaControllerIsProgrammedPortByPort) {
    std::vector<PortAccess> log;
    // The controller's own ports and the page registers go to one log, so the order of writes
    // between the two ranges is checked as well.
    spy_ports(0x00, 0x0F, &log, [](uint16_t) { return 0; });
    spy_ports(0x81, 0x87, &log, [](uint16_t) { return 0; });
    struct Case {
        int16_t channel;
        uint32_t address;
        uint16_t length;
        std::vector<PortAccess> expected;
    };
    // The channel is masked first (4 + channel) and unmasked last, so it cannot run on half-set
    // registers. Writing 0x0C resets the byte flip-flop, without which the low byte of the address
    // might be taken for the high one. For 0x2E0A0 on channel 1 the address goes out as 0xA0,
    // 0xE0, the page as 2, and the count 0x1234 - 1 as 0x33, 0x12. An empty list means the request
    // is refused before any port is written.
    const Case cases[] = {
        {1,
         0x2E0A0,
         0x1234,
         {{false, 0x0A, 5},
          {false, 0x0C, 0},
          {false, 0x0B, 0x49},
          {false, 0x02, 0xA0},
          {false, 0x02, 0xE0},
          {false, 0x83, 0x02},
          {false, 0x03, 0x33},
          {false, 0x03, 0x12},
          {false, 0x0A, 1}}},
        {3,
         0x8FFFF,
         1,
         {{false, 0x0A, 7},
          {false, 0x0C, 0},
          {false, 0x0B, 0x4B},
          {false, 0x06, 0xFF},
          {false, 0x06, 0xFF},
          {false, 0x82, 0x08},
          {false, 0x07, 0},
          {false, 0x07, 0},
          {false, 0x0A, 3}}},
        {0, 0x30000, 0, {}},  // no length
        {4, 0x30000, 10, {}}, // no such channel
        {2, 0x3FFFF, 2, {}},  // would cross into the next page
    };
    for (const Case& c : cases) {
        log.clear();
        on_machine([&] {
            EXPECT_EQ(dma_program(c.channel, pc::far_pointer(c.address), c.length),
                      c.expected.empty() ? 0 : 1);
        });
        EXPECT_EQ(log, c.expected) << c.channel << " " << c.address;
    }
    on_machine([] {
        EXPECT_EQ(dma_program(2, pc::far_pointer(0x3FFFF), 2), 0);
        EXPECT_STREQ(sound_error_text(), "DMA BUFFER CROSSES 64K PAGE");
        EXPECT_EQ(dma_program(2, pc::far_pointer(0x3FFFF), 1), 1); // ends on the boundary
        EXPECT_EQ(dma_program(0, pc::far_pointer(0x30000), 0), 0);
        EXPECT_STREQ(sound_error_text(), "BAD DMA LENGTH");
        EXPECT_EQ(dma_program(-1, pc::far_pointer(0x30000), 5), 0);
        EXPECT_STREQ(sound_error_text(), "BAD 8-BIT DMA CHANNEL");
    });
}

TEST_F(DigitalTest, SampleBufferNeverCrossesA64KiBPage) {
    struct Case {
        uint32_t taken; // far heap already in use before the sample
        uint16_t length;
        uint32_t data;
    };
    // The block starts at 0x10000 + `taken`. With 0xF000 taken that is 0x1F000: 0x1000 bytes end
    // exactly at 0x20000 and stay there, but one byte more would cross, so the data moves up to
    // 0x20000. In the last case the block starts at 0x30010 and 65535 bytes would pass 0x40000, so
    // they start at that boundary.
    const Case cases[] = {
        {0, 60000, HEAP_START},    {0xF000, 0x1000, 0x1F000}, // ends exactly on the boundary
        {0xF000, 0x1001, 0x20000}, {0xFFF0, 16, 0x1FFF0},
        {0xFFF0, 17, 0x20000},     {0x20010, 65535, 0x40000},
    };
    for (const Case& c : cases) {
        const Bytes bytes = sample_bytes(c.length);
        write_bytes("S.RAW", bytes);
        // A new machine has an empty far heap, so `taken` alone decides where the block starts.
        reset_machine();
        on_machine([&] {
            if (c.taken > 0) {
                ASSERT_FALSE(pc::far_alloc(c.taken).is_null());
            }
            Sample sample{};
            ASSERT_EQ(sample_load("S.RAW", &sample, 65535), 1);
            EXPECT_STREQ(sound_error_text(), "NO ERROR");
            // `block` is what was allocated, `data` where the bytes begin in it. They differ when
            // the data was moved to a page boundary, so both have to be kept until the sample is
            // freed.
            EXPECT_EQ(pc::physical_address(sample.block), HEAP_START + c.taken);
            EXPECT_EQ(pc::physical_address(sample.data), c.data) << c.taken << " " << c.length;
            EXPECT_LT(sample.data.offset, 16);
            EXPECT_EQ(sample.length, c.length);
            const uint8_t* at = pc::host_pointer(sample.data, c.length);
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(Bytes(at, at + c.length), bytes);
            sample_free(&sample);
            EXPECT_TRUE(sample.block.is_null());
            EXPECT_TRUE(sample.data.is_null());
            EXPECT_EQ(sample.length, 0);
        });
    }
}

TEST_F(DigitalTest, EffectFilesFromOneByteTo60000PlayAndOthersAreSkipped) {
    struct Case {
        const char* what;
        std::optional<size_t> size; // none: no file
        int16_t played;
        const char* error;
    };
    // 60000 is the largest size accepted. 70000 does not fit in 16 bits: cut down, it would be
    // 4464 and pass for a short file, so the size has to be judged before it is narrowed.
    const Case cases[] = {
        {"60000 bytes", 60000, 1, "NO ERROR"},
        {"60001 bytes", 60001, 0, "RAW FILE TOO LARGE"},
        {"70000 bytes", 70000, 0, "RAW FILE TOO LARGE"},
        {"empty", 0, 0, "RAW FILE EMPTY"},
        {"missing", std::nullopt, 0, "RAW FILE NOT FOUND"},
    };
    for (const Case& c : cases) {
        // The file from the case before would otherwise still be there for the "missing" case.
        std::filesystem::remove("SAIL.RAW");
        if (c.size) {
            write_bytes("SAIL.RAW", Bytes(*c.size, 0x80));
        }
        // The reset also empties the list of blocks played, so the count below belongs to this
        // case alone.
        reset_machine();
        on_machine([&] {
            digital_start();
            const uint32_t heap = free_heap();
            EXPECT_EQ(play_effect(SAIL), c.played) << c.what;
            EXPECT_EQ(free_heap(), heap) << c.what;
        });
        EXPECT_STREQ(sound_error_text(), c.error) << c.what;
        ASSERT_EQ(blocks().size(), c.played ? 1u : 0u) << c.what;
        if (c.played) {
            EXPECT_EQ(blocks()[0].length, *c.size);
            EXPECT_TRUE(blocks()[0].completed);
        }
    }
}

TEST_F(DigitalTest, SampleThatDoesNotFitTheHeapIsRefused) {
    write_bytes("S.RAW", Bytes(1000, 0x80));
    on_machine([] {
        const uint32_t room = harness().machine().devices().memory.largest_free_bytes();
        // Leaves 1000 + 65536 - 16 = 66520 bytes free. The 1000 bytes of the sample would fit, but
        // a load also needs room to move the data up to the next page boundary, and for that this
        // is too little.
        ASSERT_FALSE(pc::far_alloc(room - 1000 - 65536 + 16).is_null());
        Sample sample{};
        EXPECT_EQ(sample_load("S.RAW", &sample, 60000), 0);
        EXPECT_STREQ(sound_error_text(), "NOT ENOUGH MEMORY FOR SAMPLE");
        EXPECT_TRUE(sample.block.is_null());
    });
}

TEST_F(DigitalTest, EveryEffectPlaysItsOwnFile) {
    // Listed in the order of the SoundEffect values, since the index is cast to one below. An
    // effect added to the enumeration needs its file added here, or its entry is a null pointer.
    const char* files[SOUND_EFFECT_COUNT] = {
        "CLICK.RAW", "COININ.RAW",  "COINOUT.RAW", "SAIL.RAW",  "ARRIVE.RAW", "STORM.RAW",
        "WRECK.RAW", "SUCCESS.RAW", "FAIL.RAW",    "EVENT.RAW", "WARN.RAW"};
    for (int e = 0; e < SOUND_EFFECT_COUNT; ++e) {
        // Both length and content depend on the effect, 10 bytes of 0, 11 bytes of 1 and so on, so
        // two effects with their files exchanged cannot pass.
        write_bytes(files[e], Bytes(10 + e, static_cast<uint8_t>(e)));
    }
    on_machine([] {
        digital_start();
        for (int e = 0; e < SOUND_EFFECT_COUNT; ++e) {
            EXPECT_EQ(play_effect(static_cast<SoundEffect>(e)), 1) << e;
        }
    });
    ASSERT_EQ(blocks().size(), static_cast<size_t>(SOUND_EFFECT_COUNT));
    for (int e = 0; e < SOUND_EFFECT_COUNT; ++e) {
        EXPECT_EQ(blocks()[e].bytes, Bytes(10 + e, static_cast<uint8_t>(e))) << files[e];
    }
}

TEST_F(DigitalTest, RatesAreClampedBeforeTheTimeConstant) {
    write_bytes("S.RAW", Bytes(8, 0x80));
    // Rates are held between 4000 and 22050 Hz. 4000 gives 256 - 250 = 6 and 22050 gives 256 - 45
    // = 211. Without the limits 65535 would give 241, and 0 would be a division by zero.
    const std::pair<uint16_t, int> cases[] = {{11025, 166}, {4000, 6},   {3999, 6},
                                              {0, 6},       {8000, 131}, {22050, 211},
                                              {22051, 211}, {65535, 211}};
    on_machine([&] {
        ASSERT_EQ(blaster_detect(&game_card), 1);
        for (const auto& [rate, tc] : cases) {
            Sample sample{};
            ASSERT_EQ(sample_load("S.RAW", &sample, 60000), 1);
            EXPECT_EQ(sample_play(&game_card, &sample, rate), 1) << rate;
            sample_free(&sample);
        }
    });
    ASSERT_EQ(blocks().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(time_constant(blocks()[i]), cases[i].second) << cases[i].first;
    }
}

TEST_F(DigitalTest, PlaybackRefusesWhatItCannotPlay) {
    write_bytes("S.RAW", Bytes(8, 0x80));
    struct Case {
        const char* error;
        std::function<void(SoundBlaster&, Sample&)> spoil;
    };
    // Each entry spoils one thing in a card and sample that would otherwise play, so the error can
    // only come from that check. An interrupt of -1 is reported as unknown, while 16, past the
    // last line of the two controllers, is a bad number.
    const Case cases[] = {
        {"SOUND BLASTER NOT PRESENT", [](SoundBlaster& c, Sample&) { c.present = 0; }},
        {"BAD BASE PORT", [](SoundBlaster& c, Sample&) { c.base_port = 0; }},
        {"IRQ UNKNOWN", [](SoundBlaster& c, Sample&) { c.irq = -1; }},
        {"BAD 8-BIT DMA CHANNEL", [](SoundBlaster& c, Sample&) { c.dma8 = 4; }},
        {"BAD 8-BIT DMA CHANNEL", [](SoundBlaster& c, Sample&) { c.dma8 = -1; }},
        {"EMPTY SAMPLE", [](SoundBlaster&, Sample& s) { s.length = 0; }},
        {"EMPTY SAMPLE", [](SoundBlaster&, Sample& s) { s.data = pc::FarPtr{}; }},
        {"BAD IRQ NUMBER", [](SoundBlaster& c, Sample&) { c.irq = 16; }},
    };
    on_machine([&] {
        ASSERT_EQ(blaster_detect(&game_card), 1);
        Sample sample{};
        ASSERT_EQ(sample_load("S.RAW", &sample, 60000), 1);
        const uint8_t master = pc::inb(0x21);
        const uint8_t slave = pc::inb(0xA1);
        for (const Case& c : cases) {
            SoundBlaster card = game_card;
            // The copy points at the same far memory as the original, so only the original is
            // freed, after the loop.
            Sample spoilt = sample;
            c.spoil(card, spoilt);
            EXPECT_EQ(sample_play(&card, &spoilt, 11025), 0) << c.error;
            EXPECT_STREQ(sound_error_text(), c.error);
        }
        EXPECT_EQ(sample_play(nullptr, &sample, 11025), 0);
        EXPECT_STREQ(sound_error_text(), "BAD SOUND ARGUMENT");
        EXPECT_EQ(sample_play(&game_card, nullptr, 11025), 0);
        EXPECT_STREQ(sound_error_text(), "BAD SOUND ARGUMENT");
        // No refusal may leave an interrupt line masked or unmasked, whichever check it came from.
        EXPECT_EQ(pc::inb(0x21), master);
        EXPECT_EQ(pc::inb(0xA1), slave);
        sample_free(&sample);
    });
    EXPECT_TRUE(blocks().empty());
}

TEST_F(DigitalTest, WithoutTheVariableTheCardIsFoundButEffectsLackTheInterrupt) {
    write_bytes("CLICK.RAW", Bytes(8, 0x80));
    machine_with(card_at(0x220), nullptr);
    on_machine([] {
        digital_start();
        EXPECT_EQ(digital_present, 1);
        // Probing gave the port only, so interrupt and channel are both -1. The interrupt is
        // checked first, and its error is the one reported.
        EXPECT_EQ(play_effect(CLICK), 0);
        EXPECT_STREQ(sound_error_text(), "IRQ UNKNOWN");
    });
    EXPECT_TRUE(blocks().empty());
}

TEST_F(DigitalTest, WithoutACardEffectsAreSkippedSilently) {
    write_bytes("CLICK.RAW", Bytes(8, 0x80));
    machine_with(std::nullopt, nullptr);
    on_machine([] {
        digital_start();
        // digital_ready says that digital_start has run, digital_present that it found a card.
        // Without a card the first is still set, and effects then answer 0 without printing
        // anything.
        EXPECT_EQ(digital_ready, 1);
        EXPECT_EQ(digital_present, 0);
        EXPECT_EQ(play_effect(CLICK), 0);
        EXPECT_STREQ(sound_error_text(), "SOUND BLASTER NOT DETECTED");
        digital_end();
        EXPECT_EQ(digital_ready, 0);
    });
    EXPECT_EQ(standard_output(), "");
}

TEST_F(DigitalTest, InterruptVectorAndMasksAreRestoredAfterEachEffect) {
    struct Case {
        uint8_t irq, dma;
        const char* blaster;
        uint8_t vector;
    };
    const Case cases[] = {
        {5, 1, "A220 I5 D1", 0x0D},
        {7, 0, "A220 I7 D0", 0x0F},
        {10, 3, "A220 I10 D3", 0x72}, // on the slave controller
        {15, 2, "A220 I15 D2", 0x77},
    };
    write_bytes("COININ.RAW", sample_bytes(300));
    write_bytes("COINOUT.RAW", sample_bytes(200));
    for (const Case& c : cases) {
        machine_with(card_at(0x220, c.irq, c.dma), c.blaster);
        on_machine([&] {
            // Set before digital_start, so that whatever the sound code saves and puts back is
            // this known handler.
            pc::set_vector(c.vector, previous_handler);
            const uint8_t master = pc::inb(0x21);
            const uint8_t slave = pc::inb(0xA1);
            digital_start();
            // Two in a row: the first must have ended its interrupt at both controllers.
            EXPECT_EQ(play_effect(COININ), 1) << int{c.irq};
            EXPECT_EQ(play_effect(COINOUT), 1) << int{c.irq};
            EXPECT_EQ(pc::get_vector(c.vector), previous_handler);
            EXPECT_EQ(pc::inb(0x21), master);
            EXPECT_EQ(pc::inb(0xA1), slave);
        });
        ASSERT_EQ(blocks().size(), 2u);
        EXPECT_TRUE(blocks()[1].completed);
        EXPECT_EQ(blocks()[1].bytes, sample_bytes(200));
    }
}

TEST_F(DigitalTest, CardThatNeverSignalsTimesOutAfterTheSampleAndASecond) {
    // The card raises line 7 while the variable says 5: the handler never runs.
    write_bytes("WARN.RAW", sample_bytes(1000));
    machine_with(card_at(0x220, 7, 1), "A220 I5 D1");
    int64_t waited_ms = 0;
    on_machine([&] {
        pc::set_vector(0x0D, previous_handler);
        const uint8_t master = pc::inb(0x21);
        const uint8_t slave = pc::inb(0xA1);
        digital_start();
        const int64_t start = harness().machine().clock().now_ns();
        // The wait must end by itself, and the failure must still put back the vector and both
        // masks.
        EXPECT_EQ(play_effect(WARN), 0);
        waited_ms = (harness().machine().clock().now_ns() - start) / 1000000;
        EXPECT_STREQ(sound_error_text(), "PLAYBACK TIMEOUT");
        EXPECT_EQ(pc::get_vector(0x0D), previous_handler);
        EXPECT_EQ(pc::inb(0x21), master);
        EXPECT_EQ(pc::inb(0xA1), slave);
    });
    // 1000 bytes at 11025 Hz: 90 ms, plus the second of grace.
    EXPECT_GE(waited_ms, 1090);
    EXPECT_LT(waited_ms, 1200);
    // The block did reach the card. Only the interrupt at its end went to a line the game was not
    // listening on.
    ASSERT_EQ(blocks().size(), 1u);
}

TEST_F(DigitalTest, SoundSwitchedOffTouchesNoPortAndReadsNoFile) {
    // Has to be cleared before the first call below, as the start functions are themselves under
    // test.
    sound_enabled = 0;
    write_bytes("CLICK.RAW", Bytes(8, 0x80));
    std::vector<PortAccess> log;
    // Covers the whole port range, so a single access to any device shows up in the log.
    spy_ports(0x0000, 0xFFFF, &log, [](uint16_t) { return 0xFF; });
    on_machine([] {
        music_start();
        play_intro_song(); // there is no INTRO.DMS: not even looked for
        play_main_song();
        music_pump();
        digital_start();
        EXPECT_EQ(play_effect(CLICK), 0);
        play_click();
        music_stop_song();
        music_end();
        digital_end();
    });
    // The message is put together only when the check fails, so front() is never called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.size() << " port accesses, first " << log.front();
    EXPECT_EQ(music_ready, 0);
    EXPECT_EQ(music_state, 0);
    EXPECT_EQ(digital_ready, 0);
    EXPECT_EQ(digital_present, 0);
    EXPECT_EQ(standard_output(), "");
    EXPECT_TRUE(harness().opl_writes().empty());
    EXPECT_TRUE(blocks().empty());
}
