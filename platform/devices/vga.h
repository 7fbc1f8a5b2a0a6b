// VGA: the DAC colour table with its index/data port protocol, and the input status register.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

namespace vga_port {
constexpr uint16_t DAC_READ_INDEX = 0x3C7; // write: index to read from; read: DAC state
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint16_t INPUT_STATUS = 0x3DA; // bit 3 vertical retrace, bit 0 display disabled
} // namespace vga_port

class VgaDac {
  public:
    VgaDac();
    void write_index(uint8_t index);
    void read_index(uint8_t index);
    // Red, green, blue in turn; after the third byte the index moves to the next entry.
    void write_data(uint8_t value);
    uint8_t read_data();
    uint8_t write_index_value() const { return index_; }
    uint8_t state() const { return reading_ ? 0x03 : 0x00; }
    void load_default_palette();

    const uint8_t* table() const { return table_.data(); }
    uint8_t* table() { return table_.data(); }

  private:
    std::array<uint8_t, 768> table_{};
    uint8_t index_ = 0;
    uint8_t component_ = 0;
    bool reading_ = false;
};

// Vertical retrace at 70 Hz: the last 1.4 ms of every frame.
uint8_t vga_input_status(int64_t now_ns);

} // namespace pc
