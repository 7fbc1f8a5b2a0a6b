// The test harness itself: scripted input, lockstep runs, read-back.
#include "headless.h"
#include "keys.h"
#include "pc.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace pc;

// Reads keys until Esc, echoing the ASCII of each to standard output.
int echo_until_esc() {
    for (;;) {
        const uint16_t key = bios_read_key();
        // The low byte of a key is its ASCII code. Esc ends the loop with code 3 and is not
        // echoed.
        if ((key & 0xFF) == 27)
            return 3;
        const char text[2] = {static_cast<char>(key & 0xFF), 0};
        dos_write_stdout(text);
    }
}

TEST(Headless, ScriptedKeysReachABlockingReaderInOrder) {
    Headless h;
    h.keys("abc").key(KEY_ESC);
    EXPECT_EQ(h.run(echo_until_esc), 3);
    EXPECT_EQ(h.stdout_text(), "abc");
}

// With the script used up, the second read can never return: run() gives the program up and
// answers STOPPED instead of hanging, and what was echoed before stays readable.
TEST(Headless, ProgramLeftWaitingForInputIsStopped) {
    Headless h;
    h.keys("x");
    EXPECT_EQ(h.run(echo_until_esc), Headless::STOPPED);
    EXPECT_EQ(h.stdout_text(), "x");
}

TEST(Headless, StepByStepWithInspectionBetweenInputs) {
    Headless h;
    h.start(echo_until_esc);
    EXPECT_FALSE(h.finished());
    EXPECT_EQ(h.stdout_text(), "");
    h.keys("hi");
    // resume() answers true while the program is waiting again and false once it has ended; only
    // then is exit_code() asked for.
    EXPECT_TRUE(h.resume());
    EXPECT_EQ(h.stdout_text(), "hi");
    EXPECT_EQ(h.text_row(0).substr(0, 2), "hi");
    h.key(KEY_ESC);
    EXPECT_FALSE(h.resume());
    EXPECT_EQ(h.exit_code(), 3);
}

// Polls like a screen loop; flushes the buffer after every key it takes, as message boxes do.
int poll_and_flush() {
    std::string taken;
    for (;;) {
        if (bios_key_waiting()) {
            const char c = static_cast<char>(bios_read_key() & 0xFF);
            if (c == 'q')
                break;
            taken += c;
            // Drops whatever else is buffered. If the script's keys were delivered all at once, b,
            // c and q would be lost here and the loop would not end by itself.
            while (bios_key_waiting())
                bios_read_key();
        }
    }
    dos_write_stdout(taken.c_str());
    return 0;
}

TEST(Headless, AFlushRightAfterAKeyNeverSwallowsTheNextScriptedKey) {
    Headless h;
    h.keys("abcq");
    EXPECT_EQ(h.run(poll_and_flush), 0);
    EXPECT_EQ(h.stdout_text(), "abc");
}

// Writes the shift flags seen at each press of the left button, one digit each, until a key.
int shift_flags_at_clicks() {
    std::string seen;
    mouse_call(0);
    uint16_t previous = 0;
    while (!bios_key_waiting()) {
        const uint16_t buttons = mouse_call(3).bx & 1;
        // Only the change from up to down counts, so a button held over several reads adds one
        // digit.
        if (buttons && !previous)
            seen += static_cast<char>('0' + bios_shift_flags());
        previous = buttons;
    }
    dos_write_stdout(seen.c_str());
    return 0;
}

TEST(Headless, ShiftFlagsHoldFromTheirStepOn) {
    Headless h;
    // New flags replace the ones set before rather than adding to them: the first click reads 0,
    // the next two 2 under Shift, the fourth 4 and not 6, the last 0 again.
    h.click(1, 1).shift_flags(SHIFT_FLAG_LEFT_SHIFT).click(2, 2).click(3, 3);
    h.shift_flags(SHIFT_FLAG_CTRL).click(4, 4).shift_flags(0).click(5, 5).key(KEY_ESC);
    EXPECT_EQ(h.run(shift_flags_at_clicks), 0);
    EXPECT_EQ(h.stdout_text(), "02240");
}

TEST(Headless, TimedStepsWaitForVirtualTimeAndChecksRunAtQuietPoints) {
    Headless h;
    int64_t seen_at = -1;
    // at_ms() holds back everything after it, so the check and the q that ends the program both
    // come at 2000 ms or later. seen_at stays -1 and fails the test if the check never runs.
    h.at_ms(2000).then([&] { seen_at = h.now_ms(); }).keys("q");
    EXPECT_EQ(h.run(poll_and_flush), 0);
    EXPECT_GE(seen_at, 2000);
    EXPECT_LT(seen_at, 2010);
}

TEST(Headless, QuitEndsTheProgramWithCodeZero) {
    Headless h;
    h.wait_ms(50).quit();
    EXPECT_EQ(h.run(poll_and_flush), 0);
    EXPECT_EQ(h.stdout_text(), "");
}

TEST(Headless, DelaysCostNoWallTimeAndTicksFollowTheTimeOfDay) {
    Headless h;
    h.time_of_day(23, 59, 59);
    uint32_t before = 0, after = 0;
    h.run([&] {
        // Ticks are rounded down: a day has 1573040 and a second about 18.2065, so one second
        // before midnight is 1573021.79 and 9 s after it is 163.86.
        before = bios_ticks();
        delay_ms(10000);
        after = bios_ticks();
        return 0;
    });
    EXPECT_EQ(before, 1573021u); // 18 ticks before the end of the day
    EXPECT_EQ(after, 163u);      // 9 s into the new day
    EXPECT_GE(h.now_ms(), 10000);
}

TEST(Headless, ScreenDumpIsWritten) {
    Headless h;
    h.run([] {
        bios_set_video_mode(0x13);
        host_pointer(FarPtr{VGA_SEGMENT, 0}, 1)[0] = 15;
        return 0;
    });
    EXPECT_EQ(h.pixel(0, 0), 15);
    const std::string path = ::testing::TempDir() + "/screen.ppm";
    EXPECT_TRUE(h.write_ppm(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char magic[3] = {};
    EXPECT_EQ(std::fread(magic, 1, 2, f), 2u);
    std::fclose(f);
    EXPECT_STREQ(magic, "P6");
}

} // namespace

namespace {

TEST(Headless, AKeyTheProgramNeverReadsDoesNotHangTheTest) {
    Headless h;
    h.keys("k");
    // The loop polls the mouse and never takes the k, so the script cannot move on; run() has to
    // give up by itself.
    const int code = h.run([] {
        for (;;) {
            pc::mouse_call(3);
        }
        return 0;
    });
    EXPECT_EQ(code, Headless::STOPPED);
}

TEST(Headless, TheTimeLimitStopsAProgramThatOnlyWaitsForTime) {
    Headless h;
    h.time_limit_ms(5000);
    EXPECT_EQ(h.run([] {
        for (;;)
            pc::delay_ms(100);
        return 0;
    }),
              Headless::STOPPED);
    EXPECT_GE(h.now_ms(), 5000);
}

} // namespace

namespace {

TEST(Headless, AProgramOnTheCallersThreadNeverWaitsForATestThatIsNotThere) {
    Headless h;
    h.time_limit_ms(1000);
    // Past the time limit, where a test would be handed control, the program is ended instead.
    EXPECT_THROW(h.machine().run([] {
        for (;;)
            pc::bios_ticks();
        return 0;
    }),
                 std::runtime_error);
    EXPECT_GE(h.now_ms(), 1000);
    // A fresh Headless, whose clock has not passed a limit: here the throw comes from a key read
    // that nothing can answer.
    Headless blocked;
    EXPECT_THROW(blocked.machine().run([] { return static_cast<int>(pc::bios_read_key()); }),
                 std::runtime_error);
}

TEST(Headless, AnExceptionInTheProgramReachesTheTest) {
    Headless h;
    // The return type is spelled out because a body that only throws would be deduced as void, not
    // int.
    EXPECT_THROW(h.run([]() -> int { throw std::runtime_error("broken"); }), std::runtime_error);
    EXPECT_EQ(h.run([] { return 4; }), 4); // and the harness runs on
}

} // namespace
