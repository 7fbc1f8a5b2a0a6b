// The two cascaded 8259 interrupt controllers: masks, requests, in-service bits, end of
// interrupt, and the vector each line raises.
#pragma once

#include <cstdint>

namespace pc {

namespace pic_port {
constexpr uint16_t MASTER_COMMAND = 0x20;
constexpr uint16_t MASTER_DATA = 0x21; // the mask
constexpr uint16_t SLAVE_COMMAND = 0xA0;
constexpr uint16_t SLAVE_DATA = 0xA1;
} // namespace pic_port

constexpr int CASCADE_LINE = 2; // the slave's output enters the master here

class Pic8259Pair {
  public:
    Pic8259Pair();

    uint8_t read(uint16_t port) const;
    void write(uint16_t port, uint8_t value);

    // Device interrupt lines 0..15. A rising edge latches a request.
    void raise(int line);
    void lower(int line);

    // The line the CPU would be interrupted by now (unmasked, not blocked by one in service of
    // equal or higher priority), or -1. Kept up to date by every change of the controllers'
    // state, since the machine asks on each call the program makes.
    int pending() const { return pending_; }
    // The CPU takes the interrupt: the request moves in service; answers the vector.
    uint8_t acknowledge(int line);

  private:
    struct Chip {
        uint8_t mask = 0, request = 0, in_service = 0;
        uint8_t vector_base = 0;
        uint8_t init_step = 0; // initialisation words still expected on the data port
        bool needs_icw4 = false;
        bool single = false;
        bool read_in_service = false;
    };
    static int pending_on(const Chip& chip);
    int find_pending() const;
    void command(Chip& chip, uint8_t value);
    void data(Chip& chip, uint8_t value);

    Chip chips_[2];
    uint16_t levels_ = 0;
    int pending_ = -1;
};

} // namespace pc
