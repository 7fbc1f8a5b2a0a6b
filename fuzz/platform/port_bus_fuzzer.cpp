// Arbitrary port traffic, interrupt vectors and memory requests from a program: the machine
// answers or refuses, and never crashes or touches memory outside its own.
#include "headless.h"
#include "pc.h"

#include <cstdint>
#include <cstdlib>

namespace {

const uint8_t* input = nullptr;
size_t input_size = 0;

// Ports of every device, so random traffic reaches them often.
constexpr uint16_t PORTS[] = {0x00,  0x01,  0x02,  0x03,  0x04,  0x05,  0x06,  0x07,  0x08,
                              0x0A,  0x0B,  0x0C,  0x0D,  0x0E,  0x0F,  0x20,  0x21,  0x81,
                              0x82,  0x83,  0x87,  0xA0,  0xA1,  0x226, 0x22A, 0x22C, 0x22E,
                              0x388, 0x389, 0x3C7, 0x3C8, 0x3C9, 0x3DA};

void acknowledging_handler() {
    pc::inb(0x22E);
    pc::outb(0xA0, 0x20);
    pc::outb(0x20, 0x20);
}

int replay() {
    for (size_t i = 0; i + 2 < input_size; i += 3) {
        const uint8_t op = input[i], a = input[i + 1], b = input[i + 2];
        const uint16_t port = op & 0x40 ? static_cast<uint16_t>(a << 8 | b)
                                        : PORTS[a % (sizeof PORTS / sizeof PORTS[0])];
        switch (op % 8) {
        case 0:
        case 1:
        case 2:
            pc::outb(port, b);
            break;
        case 3:
            pc::inb(port);
            break;
        case 4:
            pc::set_vector(a, b & 1 ? acknowledging_handler : nullptr);
            break;
        case 5:
            if (b & 1)
                pc::enable_interrupts();
            else
                pc::disable_interrupts();
            break;
        case 6: {
            const pc::FarPtr p{static_cast<uint16_t>(a << 8 | b), static_cast<uint16_t>(op << 8)};
            const uint32_t length = static_cast<uint32_t>(b) << 12;
            if (uint8_t* host = pc::host_pointer(p, length); host && length > 0)
                host[length - 1] ^= 1;
            pc::far_free(pc::far_alloc(length));
            break;
        }
        default:
            pc::delay_ms(b % 8);
            break;
        }
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pc::Headless machine;
    input = data;
    input_size = size < 768 ? size : 768; // 256 operations are plenty to reach any state
    machine.run(replay);
    return 0;
}
