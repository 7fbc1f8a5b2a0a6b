/*
 * Keeps the text screen as character and attribute pairs in the machine's memory, together with
 * the mode and cursor. Teletype text goes through put_char, which writes cells, moves the cursor
 * and calls scroll_up when it runs off the last row. Changes to the picture or cursor are noted in
 * the shared changes_ object.
 */
#include "platform/bios_video.h"

#include "platform/frontend.h"

#include <algorithm>
#include <cstring>

namespace pc {
namespace {

constexpr uint8_t DEFAULT_ATTRIBUTE = 0x07;
constexpr uint8_t MODE_KEEP_MEMORY = 0x80; // bit 7 of the mode: do not clear the screen

} // namespace

void BiosVideo::set_mode(uint8_t mode) {
    // Read before the mask removes the bit: 0x83 selects mode 3 and leaves the cells as they are.
    const bool keep = mode & MODE_KEEP_MEMORY;
    mode &= 0x7F;
    if (mode != 0x13 && mode != 0x03)
        return; // no other mode exists on this card
    mode_ = mode;
    dac_.load_default_palette();
    changes_.note_everything();
    if (mode == 0x13) {
        if (!keep)
            std::memset(memory_.data() + VGA_ADDRESS, 0, 0x10000);
    } else if (!keep) {
        uint8_t* cells = text();
        for (int i = 0; i < TEXT_COLUMNS * TEXT_ROWS; ++i) {
            cells[i * 2] = ' ';
            cells[i * 2 + 1] = DEFAULT_ATTRIBUTE;
        }
    }
    // The cursor goes home with its default shape even when the screen's contents are kept.
    row_ = column_ = 0;
    cursor_start_ = 6;
    cursor_end_ = 7;
}

void BiosVideo::scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                          uint8_t bottom, uint8_t right) {
    bottom = std::min<uint8_t>(bottom, TEXT_ROWS - 1);
    right = std::min<uint8_t>(right, TEXT_COLUMNS - 1);
    if (top > bottom || left > right)
        return;
    const int height = bottom - top + 1;
    // A count of 0, or one larger than the window, blanks the whole window.
    if (lines == 0 || lines > height)
        lines = static_cast<uint8_t>(height);
    changes_.note_text_rows(top, bottom);
    uint8_t* cells = text();
    // Rows go from top to bottom so that each source row is read before it is overwritten.
    // Scrolling rows 0 to 24 by 1 copies row 1 into row 0 and blanks row 24.
    for (int row = top; row <= bottom; ++row) {
        const int from = row + lines;
        for (int column = left; column <= right; ++column) {
            uint8_t* cell = cells + (row * TEXT_COLUMNS + column) * 2;
            if (from <= bottom) {
                const uint8_t* source = cells + (from * TEXT_COLUMNS + column) * 2;
                cell[0] = source[0];
                cell[1] = source[1];
            } else {
                cell[0] = ' ';
                cell[1] = attribute;
            }
        }
    }
}

void BiosVideo::set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    cursor_start_ = start_line;
    cursor_end_ = end_line;
    changes_.cursor = true;
}

void BiosVideo::set_cursor_position(uint8_t row, uint8_t column) {
    row_ = std::min<uint8_t>(row, TEXT_ROWS - 1);
    column_ = std::min<uint8_t>(column, TEXT_COLUMNS - 1);
    changes_.cursor = true;
}

// A line feed keeps the column. The cursor change is left to write_tty, which notes it once for
// the whole text.
void BiosVideo::put_char(char c) {
    switch (c) {
    case '\r':
        column_ = 0;
        return;
    case '\n':
        ++row_;
        break;
    case '\b':
        if (column_ > 0)
            --column_;
        return;
    case '\a':
        return;
    default:
        if (!graphics()) {
            // Teletype output keeps the attribute already in the cell.
            text()[(row_ * TEXT_COLUMNS + column_) * 2] = static_cast<uint8_t>(c);
            changes_.note_text_rows(row_, row_);
        }
        if (++column_ == TEXT_COLUMNS) {
            column_ = 0;
            ++row_;
        }
        break;
    }
    // row_ may be 25 only until here; it must return to 24 before the next character is used to
    // index a cell. In graphics mode nothing scrolls.
    if (row_ == TEXT_ROWS) {
        row_ = TEXT_ROWS - 1;
        if (!graphics())
            scroll_up(1, DEFAULT_ATTRIBUTE, 0, 0, TEXT_ROWS - 1, TEXT_COLUMNS - 1);
    }
}

void BiosVideo::write_tty(std::string_view text) {
    for (char c : text)
        put_char(c);
    changes_.cursor = true;
}

} // namespace pc
