// One headless machine per test and what the media tests read back from it: screen memory,
// the DAC, standard output, the video mode and the exit code of a program run. Every call of
// game code must run on the machine, inside run_program or run_code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "headless.h"
#include "pc.h"

namespace media_test {

// Builds a new machine (memory, DAC and keys cleared, virtual time 0).
void reset_machine(const pc::HardwareConfig& config = pc::HardwareConfig{});
pc::Headless& harness();

uint8_t screen_pixel(int x, int y);
std::array<uint8_t, 3> dac_entry(int index);
std::string standard_output();
uint8_t video_mode();
int64_t elapsed_ms();
// One access to a port that spy_ports saw: a read (`in`) or a write, and the byte.
struct PortAccess {
    bool in;
    uint16_t port;
    uint8_t value;
    bool operator==(const PortAccess&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PortAccess& a);
// Every access to the ports first..last goes to the log; a read answers answer(port).
void spy_ports(uint16_t first, uint16_t last, std::vector<PortAccess>* log,
               std::function<uint8_t(uint16_t)> answer);

// Typed into the BIOS buffer once the virtual clock reaches at_ms, whatever the program does.
void push_key(uint16_t bios_code, int64_t at_ms = 0);

// Runs the program body on the machine; answers its exit code (dos_exit included), or
// pc::Headless::STOPPED when it was left waiting for input.
int run_program(std::function<int()> program);

// The same for a piece of code: answers 0 when it returns, else the exit code it ended with.
inline int run_code(std::function<void()> body) {
    return run_program([body = std::move(body)] {
        body();
        return 0;
    });
}

} // namespace media_test
