/*
 * Forwards the test helpers to one headless machine, created on first use and replaced by
 * reset_machine. Scripted keys and port spies belong to the machine that is current when they are
 * set up, so they must come after the reset and before the run.
 */
#include "media_machine.h"

#include <memory>

#include "devices.h"

namespace media_test {

namespace {

std::unique_ptr<pc::Headless> machine;

} // namespace

void reset_machine(const pc::HardwareConfig& config) {
    // Destroys the old machine before building the new one, so that two never exist at once.
    machine.reset();
    machine = std::make_unique<pc::Headless>(config);
}

pc::Headless& harness() {
    if (!machine) {
        reset_machine();
    }
    return *machine;
}

uint8_t screen_pixel(int x, int y) {
    return harness().pixel(x, y);
}

std::array<uint8_t, 3> dac_entry(int index) {
    return harness().dac(index);
}

std::string standard_output() {
    return harness().stdout_text();
}

uint8_t video_mode() {
    return harness().video_mode();
}

int64_t elapsed_ms() {
    return harness().now_ms();
}

void push_key(uint16_t bios_code, int64_t at_ms) {
    pc::Headless& h = harness();
    h.at_ms(at_ms).then([&h, bios_code] { h.machine().press_key(bios_code); });
}

std::ostream& operator<<(std::ostream& out, const PortAccess& a) {
    // int makes the byte print as a number, not as a character.
    return out << (a.in ? "in " : "out ") << std::hex << a.port << " " << int{a.value};
}

// The log is kept as a bare pointer, so the vector must outlive the machine's use of these ports.
void spy_ports(uint16_t first, uint16_t last, std::vector<PortAccess>* log,
               std::function<uint8_t(uint16_t)> answer) {
    harness().machine().devices().bus.map(
        first, last,
        [log, answer](uint16_t port) {
            const uint8_t value = answer(port);
            log->push_back({true, port, value});
            return value;
        },
        [log](uint16_t port, uint8_t value) {
            log->push_back({false, port, value});
        });
}

int run_program(std::function<int()> program) {
    return harness().run(std::move(program));
}

} // namespace media_test
