// The first 8237 DMA controller (8-bit channels 0..3) with its page registers.
#pragma once

#include "memory.h"

#include <cstdint>
#include <optional>

namespace pc {

namespace dma_port {
constexpr uint16_t ADDRESS[4] = {0x00, 0x02, 0x04, 0x06}; // count port is address + 1
constexpr uint16_t STATUS = 0x08;                         // read; write: command
constexpr uint16_t REQUEST = 0x09;
constexpr uint16_t SINGLE_MASK = 0x0A;
constexpr uint16_t MODE = 0x0B;
constexpr uint16_t CLEAR_FLIP_FLOP = 0x0C;
constexpr uint16_t MASTER_CLEAR = 0x0D;
constexpr uint16_t CLEAR_MASKS = 0x0E;
constexpr uint16_t WRITE_MASKS = 0x0F;
constexpr uint16_t PAGE[4] = {0x87, 0x83, 0x81, 0x82};
} // namespace dma_port

class Dma8237 {
  public:
    explicit Dma8237(const Memory& memory) : memory_(memory) {}

    uint8_t read(uint16_t port);
    void write(uint16_t port, uint8_t value);

    // One byte from memory for a device on `channel` (a memory-to-device transfer); none while
    // the channel is masked or programmed for another direction. At terminal count the channel
    // masks itself unless it auto-initialises.
    std::optional<uint8_t> fetch(int channel);

    struct Channel {
        uint16_t base_address = 0, base_count = 0;
        uint16_t address = 0, count = 0;
        uint8_t page = 0;
        uint8_t mode = 0;
        bool masked = true;
    };
    const Channel& channel(int n) const { return channels_[n & 3]; }

  private:
    uint8_t read_word_byte(uint16_t word);
    void write_word_byte(uint16_t& base, uint16_t& current, uint8_t value);

    const Memory& memory_;
    Channel channels_[4];
    bool high_byte_ = false; // the byte flip-flop
    uint8_t status_ = 0;
};

} // namespace pc
