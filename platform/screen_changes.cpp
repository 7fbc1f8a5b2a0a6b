/*
 * Turns each noted write into marks on the rows it touches, so a frontend can tell what to redraw.
 * A memory range is tested against both screens, whatever the mode.
 */
#include "platform/screen_changes.h"

#include "platform/memory.h"

#include <algorithm>

namespace pc {
namespace {

// The rows of a screen of `row_bytes` per row at `base` that [address, address + length) touches.
template <size_t ROWS>
void note_rows(std::bitset<ROWS>& rows, uint32_t base, uint32_t row_bytes, uint32_t address,
               uint32_t length) {
    // Sums in 64 bits cannot wrap for a range near the top of the 32-bit address space.
    const uint64_t start = address, end = uint64_t{address} + length;
    const uint64_t screen_end = base + uint64_t{row_bytes} * ROWS;
    if (length == 0 || end <= base || start >= screen_end)
        return;
    const uint64_t first = (std::max<uint64_t>(start, base) - base) / row_bytes;
    // The end is exclusive: 320 bytes at the base of a screen with 320-byte rows mark row 0 alone.
    const uint64_t last = (std::min(end, screen_end) - 1 - base) / row_bytes;
    for (uint64_t row = first; row <= last; ++row)
        rows.set(row);
}

} // namespace

void ScreenChanges::note_memory(uint32_t address, uint32_t length) {
    note_rows(graphics_rows, VGA_ADDRESS, SCREEN_WIDTH, address, length);
    note_rows(text_rows, TEXT_ADDRESS, TEXT_COLUMNS * 2, address, length);
}

void ScreenChanges::note_text_rows(int first, int last) {
    for (int row = std::max(first, 0); row <= std::min(last, TEXT_ROWS - 1); ++row)
        text_rows.set(static_cast<size_t>(row));
}

void ScreenChanges::note_everything() {
    graphics_rows.set();
    text_rows.set();
    dac = cursor = mode = true;
}

} // namespace pc
