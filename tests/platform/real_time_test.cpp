// The machine on real time, as the window and the terminal run it: delays take their time, an
// idle poll loop waits for host events instead of spinning, frames come at most 60 a second.
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace pc;

struct RecordingFrontend : Frontend {
    int presents = 0, waits = 0, polls = 0;
    void present(const ScreenView&) override { ++presents; }
    void poll_input(Machine&, Poll) override { ++polls; }
    void wait_for_events(int64_t timeout_ns) override {
        ++waits;
        std::this_thread::sleep_for(std::chrono::nanoseconds(timeout_ns));
    }
    void write_stdout(std::string_view) override {}
    void bell() override {}
};

TEST(RealTime, DelaysTakeTheirTimeAndFramesStayUnderSixtyASecond) {
    RealClock clock;
    RecordingFrontend frontend;
    Machine machine(HardwareConfig{}, clock, frontend);
    const auto start = std::chrono::steady_clock::now();
    machine.run([] {
        delay_ms(200);
        return 0;
    });
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(200));
    EXPECT_LE(frontend.presents, 14); // 200 ms at 60 a second, and the frame at the end
    EXPECT_GE(frontend.presents, 2);
}

TEST(RealTime, AnIdlePollingLoopWaitsForHostEvents) {
    RealClock clock;
    RecordingFrontend frontend;
    Machine machine(HardwareConfig{}, clock, frontend);
    machine.run([] {
        for (int i = 0; i < 50; ++i)
            bios_key_waiting();
        return 0;
    });
    EXPECT_EQ(frontend.polls, 50);
    EXPECT_GE(frontend.waits, 45); // all but the first of a run of quick polls wait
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
