/*
 * Models the DMA controller's registers behind its I/O ports and feeds a device from memory. A
 * program sets up a channel's address, count, page and mode through write; each fetch then takes
 * one byte and steps the channel. The 16-bit registers pass through 8-bit ports in two halves, low
 * byte first. One flip-flop picks the half for all channels, reads and writes alike, so a program
 * must clear it to be sure where a pair starts.
 */
#include "dma.h"

namespace pc {
namespace {

constexpr uint8_t MODE_TRANSFER_MASK = 0x0C;
constexpr uint8_t MODE_READ_MEMORY = 0x08; // "read" transfer: memory to device
constexpr uint8_t MODE_AUTO_INIT = 0x10;
constexpr uint8_t MODE_DECREMENT = 0x20;

} // namespace

uint8_t Dma8237::read_word_byte(uint16_t word) {
    const uint8_t value = high_byte_ ? static_cast<uint8_t>(word >> 8) : static_cast<uint8_t>(word);
    high_byte_ = !high_byte_;
    return value;
}

void Dma8237::write_word_byte(uint16_t& base, uint16_t& current, uint8_t value) {
    if (high_byte_)
        base = static_cast<uint16_t>((base & 0x00FF) | (value << 8));
    else
        base = static_cast<uint16_t>((base & 0xFF00) | value);
    // The whole base is copied, so writing one half also puts the other half of the running
    // register back to its base value.
    current = base;
    high_byte_ = !high_byte_;
}

uint8_t Dma8237::read(uint16_t port) {
    if (port <= 0x07) {
        // Even ports hold addresses and odd ones counts: port 5 is the count of channel 2.
        Channel& c = channels_[port >> 1];
        return read_word_byte((port & 1) ? c.count : c.address);
    }
    for (int n = 0; n < 4; ++n)
        if (port == dma_port::PAGE[n])
            return channels_[n].page;
    if (port == dma_port::STATUS) {
        // Reading the status clears the terminal-count bits.
        const uint8_t value = status_;
        status_ &= 0xF0;
        return value;
    }
    return 0xFF;
}

void Dma8237::write(uint16_t port, uint8_t value) {
    if (port <= 0x07) {
        Channel& c = channels_[port >> 1];
        if (port & 1)
            write_word_byte(c.base_count, c.count, value);
        else
            write_word_byte(c.base_address, c.address, value);
        return;
    }
    for (int n = 0; n < 4; ++n)
        if (port == dma_port::PAGE[n]) {
            channels_[n].page = value;
            return;
        }
    switch (port) {
    case dma_port::SINGLE_MASK:
        // The low two bits pick the channel and bit 2 is the new mask: 5 masks channel 1, 1
        // unmasks it.
        channels_[value & 3].masked = (value & 4) != 0;
        break;
    case dma_port::MODE:
        channels_[value & 3].mode = value;
        break;
    case dma_port::CLEAR_FLIP_FLOP:
        high_byte_ = false;
        break;
    case dma_port::MASTER_CLEAR:
        high_byte_ = false;
        status_ = 0;
        // Addresses, counts, pages and modes survive a master clear.
        for (Channel& c : channels_)
            c.masked = true;
        break;
    case dma_port::CLEAR_MASKS:
        for (Channel& c : channels_)
            c.masked = false;
        break;
    case dma_port::WRITE_MASKS:
        for (int n = 0; n < 4; ++n)
            channels_[n].masked = (value >> n) & 1;
        break;
    default: // command and request registers: nothing the machine models
        break;
    }
}

std::optional<uint8_t> Dma8237::fetch(int channel) {
    if (channel < 0 || channel > 3)
        return std::nullopt;
    Channel& c = channels_[channel];
    if (c.masked || (c.mode & MODE_TRANSFER_MASK) != MODE_READ_MEMORY)
        return std::nullopt;
    // The address wraps inside its 64 KiB page: the page register does not carry. Beyond the
    // machine's 1 MiB the bus reads 0xFF.
    const uint8_t value = memory_.read((static_cast<uint32_t>(c.page) << 16) | c.address);
    c.address = static_cast<uint16_t>(c.mode & MODE_DECREMENT ? c.address - 1 : c.address + 1);
    // The test comes before the decrement, so a count of n moves n + 1 bytes: 0 still delivers
    // one. Without auto-init the count is left at 0xFFFF.
    if (c.count-- == 0) {
        status_ |= static_cast<uint8_t>(1 << channel);
        if (c.mode & MODE_AUTO_INIT) {
            c.address = c.base_address;
            c.count = c.base_count;
        } else {
            c.masked = true;
        }
    }
    return value;
}

} // namespace pc
