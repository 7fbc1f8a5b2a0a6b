// A fresh machine per test and what the media tests read back from it: screen memory, the DAC,
// standard output, the video mode and the exit code of a program run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/pc.h"
#include "platform/run.h"

namespace media_test {

// Builds a new machine (all memory, DAC and keys cleared, virtual time 0) for this thread.
void reset_machine(const pc::HardwareConfig& config = pc::HardwareConfig{});

uint8_t screen_pixel(int x, int y);
std::array<uint8_t, 3> dac_entry(int index);
std::string standard_output();
uint8_t video_mode();
int64_t elapsed_ms();
// The key becomes available once the virtual clock reaches at_ms.
void push_key(uint16_t bios_code, int64_t at_ms = 0);

// Runs the program body on the machine; answers its exit code (dos_exit included).
int run_program(pc::ProgramMain program);

// The same for a piece of code: answers 0 when it returns, else the exit code it ended with.
inline int run_code(std::function<void()> body) {
    static std::function<void()> current;
    current = std::move(body);
    return run_program([] {
        current();
        return 0;
    });
}

} // namespace media_test
