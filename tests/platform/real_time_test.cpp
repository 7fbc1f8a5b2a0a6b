// The machine on real time, as the window and the terminal run it: delays take their time, a
// waiting program sleeps until the next moment it could see anything change (or host input),
// frames come only after the program wrote to the screen, at most 60 a second.
#include "guest_io.h"
#include "machine.h"
#include "screen_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace pc;

constexpr int64_t MILLISECOND_NS = 1000000;

// Records what the machine asks; waits sleep at most a millisecond, so tests stay quick.
struct RecordingFrontend : Frontend {
    int presents = 0, polls = 0;
    std::vector<int64_t> waits; // the timeouts asked for
    std::vector<ScreenChanges> changes;
    void present(const ScreenView& screen) override {
        ++presents;
        changes.push_back(screen.changes ? *screen.changes : ScreenChanges());
    }
    void poll_input(Machine&, Poll) override { ++polls; }
    void wait_for_events(int64_t timeout_ns) override {
        waits.push_back(timeout_ns);
        std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(timeout_ns, MILLISECOND_NS)));
    }
    void write_stdout(std::string_view) override {}
    void write_stderr(std::string_view) override {}
    void bell() override {}
};

TEST(RealTime, DelaysTakeTheirTimeAndFramesStayUnderSixtyASecond) {
    RealClock clock;
    struct Sleeping : RecordingFrontend {
        void wait_for_events(int64_t timeout_ns) override {
            waits.push_back(timeout_ns);
            std::this_thread::sleep_for(std::chrono::nanoseconds(timeout_ns));
        }
    } frontend;
    Machine machine(HardwareConfig{}, clock, frontend);
    const auto start = std::chrono::steady_clock::now();
    machine.run([] {
        bios_set_video_mode(0x13);
        for (int i = 0; i < 20; ++i) {
            host_pointer({VGA_SEGMENT, 0}, 1)[0] = static_cast<uint8_t>(i);
            pc::delay_ms(10);
        }
        return 0;
    });
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(200));
    // A busy host stretches the delays; the frame rate holds all the same: 60 a second, the
    // first frame, and the frame at the end.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    EXPECT_LE(frontend.presents, ms * 60 / 1000 + 2);
    EXPECT_GE(frontend.presents, 8);
}

// Polls for a key, as a menu waits, after `setup` (and `each_poll` before every poll, as a
// wait loop that reads the clock does); answers the waits asked for.
std::vector<int64_t> waits_while_polling(
    void (*setup)(), void (*each_poll)() = [] {}) {
    static void (*prepare)() = nullptr;
    static void (*before_poll)() = nullptr;
    prepare = setup;
    before_poll = each_poll;
    RealClock clock;
    RecordingFrontend frontend;
    Machine machine(HardwareConfig{}, clock, frontend);
    machine.run([] {
        bios_key_waiting(); // the first frame
        prepare();
        for (int i = 0; i < 30; ++i) {
            before_poll();
            bios_key_waiting();
        }
        return 0;
    });
    EXPECT_GE(frontend.waits.size(), 25u);
    return frontend.waits;
}

int64_t longest_wait_while_polling(
    void (*setup)(), void (*each_poll)() = [] {}) {
    const std::vector<int64_t> waits = waits_while_polling(setup, each_poll);
    return waits.empty() ? -1 : *std::max_element(waits.begin(), waits.end());
}

TEST(RealTime, AWaitLastsUntilTheNextChangeTheProgramCouldSee) {
    // Nothing to see but host input: the longest wait.
    EXPECT_GE(longest_wait_while_polling([] {}), 400 * MILLISECOND_NS);
    // The tick count is watched: the next tick, 55 ms at most. Read at every poll, as a wait
    // loop reads it: a single read is watched for only a moment, which a busy host can outlast.
    EXPECT_LE(longest_wait_while_polling([] {}, [] { pc::bios_ticks(); }), 55 * MILLISECOND_NS);
    // A frame written and held back by the frame rate: its turn, within a 60th of a second.
    EXPECT_LE(waits_while_polling([] {
                  host_pointer({VGA_SEGMENT, 0}, 1)[0] = 7;
              }).at(0),
              17 * MILLISECOND_NS);
    // An FM timer running: its flag, 256 steps of 80 us from the start.
    EXPECT_LE(longest_wait_while_polling([] {
                  guest::opl_write(2, 0);
                  guest::opl_write(4, 0x01);
              }),
              21 * MILLISECOND_NS);
    // A Sound Blaster block of 2000 bytes at 10 kHz (200 ms) playing: its next refill or end.
    EXPECT_LE(longest_wait_while_polling([] {
                  const FarPtr block = pc::far_alloc(2000);
                  const uint32_t at = physical_address(block);
                  outb(0x0A, 5); // channel 1 masked while it is set up
                  outb(0x0C, 0);
                  outb(0x0B, 0x49); // single transfers, memory to card
                  outb(0x02, at & 0xFF);
                  outb(0x02, (at >> 8) & 0xFF);
                  outb(0x83, (at >> 16) & 0xFF);
                  outb(0x03, 1999 & 0xFF);
                  outb(0x03, 1999 >> 8);
                  outb(0x0A, 1);
                  for (uint8_t command : {0xD1, 0x40, 156, 0x14, 1999 & 0xFF, 1999 >> 8})
                      outb(0x22C, command);
              }),
              200 * MILLISECOND_NS);
}

TEST(RealTime, FramesComeOnlyAfterTheProgramWroteToTheScreen) {
    VirtualClock clock;
    RecordingFrontend frontend;
    Machine machine(HardwareConfig{}, clock, frontend);
    machine.run([] {
        auto wait_a_while = [] {
            for (int i = 0; i < 100; ++i)
                bios_key_waiting();
        };
        bios_set_video_mode(0x13);
        wait_a_while();
        host_pointer({VGA_SEGMENT, 320 * 10 + 5}, 630)[0] = 1; // rows 10 and 11
        wait_a_while();
        outb(0x3C8, 4);
        outb(0x3C9, 63);
        wait_a_while();
        bios_set_video_mode(0x03);
        wait_a_while();
        dos_write_stdout("A");
        wait_a_while();
        bios_scroll_up(1, 0x07, 5, 0, 7, 79);
        wait_a_while();
        return 0;
    });
    // One frame after each change, none while nothing changes, and the last one at the end.
    ASSERT_EQ(frontend.presents, 7);
    const std::vector<ScreenChanges>& c = frontend.changes;
    EXPECT_TRUE(c[0].mode);
    EXPECT_EQ(c[1].graphics_rows.count(), 2u);
    EXPECT_TRUE(c[1].graphics_rows.test(10) && c[1].graphics_rows.test(11));
    EXPECT_FALSE(c[1].dac || c[1].mode || c[1].text_rows.any());
    EXPECT_TRUE(c[2].dac);
    EXPECT_FALSE(c[2].graphics_rows.any());
    EXPECT_TRUE(c[3].mode);
    EXPECT_EQ(c[4].text_rows.count(), 1u);
    EXPECT_TRUE(c[4].text_rows.test(0) && c[4].cursor);
    EXPECT_EQ(c[5].text_rows.count(), 3u);
    EXPECT_TRUE(c[5].text_rows.test(5) && c[5].text_rows.test(7));
    EXPECT_FALSE(c[6].any());
}

TEST(RealTime, ABlockingKeyReadShowsTheScreenWithoutWaitingForAFrame) {
    VirtualClock clock;
    struct KeyAfterTwoFrames : RecordingFrontend {
        VirtualClock* clock = nullptr;
        std::vector<int64_t> times;
        void present(const ScreenView& screen) override {
            RecordingFrontend::present(screen);
            times.push_back(clock->now_ns());
        }
        void poll_input(Machine& machine, Poll why) override {
            if (why == Poll::KeyWait && presents == 2 && machine.keys_waiting() == 0)
                machine.press_key(0x1C0D);
        }
    } frontend;
    frontend.clock = &clock;
    Machine machine(HardwareConfig{}, clock, frontend);
    machine.run([] {
        bios_key_waiting();
        host_pointer({TEXT_SEGMENT, 0}, 2)[0] = 'I';
        bios_read_key();
        return 0;
    });
    ASSERT_GE(frontend.times.size(), 2u);
    // The millisecond the first key check idled, not the 17 of a frame.
    EXPECT_LE(frontend.times[1] - frontend.times[0], MILLISECOND_NS);
}

TEST(RealTime, ClosingTheFrontendEndsTheProgramWithCodeZero) {
    RealClock clock;
    struct Closing : RecordingFrontend {
        void poll_input(Machine& m, Poll) override { m.request_quit(); }
    } frontend;
    Machine machine(HardwareConfig{}, clock, frontend);
    EXPECT_EQ(machine.run([] {
        for (;;)
            bios_read_key();
        return 5;
    }),
              0);
}

} // namespace
