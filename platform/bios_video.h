// The BIOS video service: mode set, the 80 x 25 colour text screen in memory at 0xB8000 with its
// cursor, window scrolling, and teletype output for standard output.
#pragma once

#include "platform/memory.h"
#include "platform/screen_changes.h"
#include "platform/vga.h"

#include <cstdint>
#include <string_view>

namespace pc {

class BiosVideo {
  public:
    BiosVideo(Memory& memory, VgaDac& dac, ScreenChanges& changes)
        : memory_(memory), dac_(dac), changes_(changes) {
        set_mode(0x03);
    }

    void set_mode(uint8_t mode);
    uint8_t mode() const { return mode_; }
    bool graphics() const { return mode_ == 0x13; }

    void scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                   uint8_t right);
    void set_cursor_shape(uint8_t start_line, uint8_t end_line);
    void set_cursor_position(uint8_t row, uint8_t column);
    uint8_t cursor_row() const { return row_; }
    uint8_t cursor_column() const { return column_; }
    bool cursor_visible() const { return (cursor_start_ & 0x20) == 0; } // bit 5 hides it
    uint8_t cursor_start_line() const { return cursor_start_ & 0x1F; }
    uint8_t cursor_end_line() const { return cursor_end_ & 0x1F; }

    // Teletype output at the cursor: CR, LF, Backspace and BEL act; the screen scrolls at the
    // bottom. Only the text screen shows it: in graphics mode the cursor moves on regardless.
    void write_tty(std::string_view text);

    uint8_t* text() { return memory_.data() + TEXT_ADDRESS; }
    const uint8_t* text() const { return memory_.data() + TEXT_ADDRESS; }

  private:
    void put_char(char c);

    Memory& memory_;
    VgaDac& dac_;
    ScreenChanges& changes_;
    uint8_t mode_ = 0x03;
    uint8_t row_ = 0, column_ = 0;
    uint8_t cursor_start_ = 6, cursor_end_ = 7;
};

} // namespace pc
