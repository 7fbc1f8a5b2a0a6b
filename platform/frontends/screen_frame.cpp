/*
 * Keeps a picture of the screen and a byte copy of the state it was drawn from, and reports which
 * rectangles changed. Each take first decides whether everything must be redrawn; if not, it
 * compares just the rows marked as written with the copy, redraws those that differ and joins them
 * into bands. The copy and the picture must be updated together, since a later comparison takes
 * the copy as proof of what the picture shows.
 */
#include "screen_frame.h"

#include "screen_changes.h"
#include "screen_image.h"

#include <algorithm>
#include <cstring>

namespace pc {
namespace {

constexpr size_t DAC_BYTES = 256 * 3;
constexpr size_t TEXT_BYTES = TEXT_COLUMNS * TEXT_ROWS * 2;
constexpr size_t CURSOR_BYTES = 5;
// More separate bands than this become one rectangle around them all.
constexpr size_t MOST_BANDS = 16;

// Packs the cursor into the form kept in shown_. Row and column must stay the first two bytes,
// because take_changes reads them by position.
void cursor_state(const ScreenView& screen, uint8_t* out) {
    const uint8_t state[CURSOR_BYTES] = {screen.cursor_row, screen.cursor_column,
                                         uint8_t{screen.cursor_visible}, screen.cursor_start_line,
                                         screen.cursor_end_line};
    std::memcpy(out, state, CURSOR_BYTES);
}

} // namespace

bool ScreenFrame::take(const ScreenView& screen, std::vector<Band>& bands) {
    bands.clear();
    if (take_whole(screen))
        return true;
    // Relies on take_whole having returned false: only then is screen.changes known to be non-null
    // and shown_ laid out for this kind of screen.
    take_changes(screen, bands);
    return false;
}

bool ScreenFrame::take_whole(const ScreenView& screen) {
    const size_t content = screen.graphics ? size_t{SCREEN_WIDTH} * SCREEN_HEIGHT : TEXT_BYTES;
    const size_t extra = screen.graphics ? DAC_BYTES : CURSOR_BYTES;
    // On the first call shown_ is empty, so the size test fails before shown_[0] is read and the
    // whole picture is drawn.
    const bool same_kind = shown_.size() == 1 + content + extra && shown_[0] == screen.graphics;
    // Changes can be trusted row by row only if they are known and no mode was set. In graphics a
    // marked DAC forces a full redraw only when its bytes really differ, since a new colour can
    // affect pixels in rows nobody wrote.
    if (same_kind && screen.changes && !screen.changes->mode &&
        !(screen.graphics && screen.changes->dac &&
          std::memcmp(shown_.data() + 1 + content, screen.dac, DAC_BYTES) != 0))
        return false;
    shown_.assign(1 + content + extra, uint8_t{screen.graphics});
    std::memcpy(shown_.data() + 1, screen.graphics ? screen.pixels : screen.text, content);
    if (screen.graphics)
        std::memcpy(shown_.data() + 1 + content, screen.dac, DAC_BYTES);
    else
        cursor_state(screen, shown_.data() + 1 + content);
    width_ = screen_pixel_width(screen);
    height_ = screen_pixel_height(screen);
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    render_screen(screen, pixels_.data());
    return true;
}

void ScreenFrame::take_changes(const ScreenView& screen, std::vector<Band>& bands) {
    const ScreenChanges& changes = *screen.changes;
    const int rows = screen_rows(screen);
    const size_t row_bytes = screen.graphics ? SCREEN_WIDTH : TEXT_COLUMNS * 2;
    const uint8_t* now = screen.graphics ? screen.pixels : screen.text;
    // Skips the graphics flag in the first byte, so offsets match those in the screen's own
    // memory.
    uint8_t* kept = shown_.data() + 1;
    // Columns that changed in each written row; -1 for none.
    std::vector<int> first(static_cast<size_t>(rows), -1), last(static_cast<size_t>(rows), -1);
    for (int row = 0; row < rows; ++row) {
        const bool written = screen.graphics ? changes.graphics_rows.test(static_cast<size_t>(row))
                                             : changes.text_rows.test(static_cast<size_t>(row));
        const size_t at = static_cast<size_t>(row) * row_bytes;
        if (!written || std::memcmp(kept + at, now + at, row_bytes) == 0)
            continue;
        // The rows are known to differ, so both scans stop inside the row at the first and last
        // differing byte.
        size_t left = 0, right = row_bytes - 1;
        while (kept[at + left] == now[at + left])
            ++left;
        while (kept[at + right] == now[at + right])
            --right;
        std::memcpy(kept + at, now + at, row_bytes);
        // Halving turns byte offsets into cells, whether the character or its attribute changed:
        // bytes 6 and 7 both belong to cell 3.
        const size_t unit = screen.graphics ? 1 : 2; // a text cell is two bytes
        first[static_cast<size_t>(row)] = static_cast<int>(left / unit);
        last[static_cast<size_t>(row)] = static_cast<int>(right / unit);
    }
    if (!screen.graphics && changes.cursor) {
        uint8_t* cursor = kept + TEXT_BYTES;
        uint8_t state[CURSOR_BYTES];
        cursor_state(screen, state);
        if (std::memcmp(cursor, state, CURSOR_BYTES) != 0) {
            // The cells the cursor leaves and the one it reaches.
            const uint8_t* const ends[] = {cursor, state};
            for (const uint8_t* c : ends) {
                // The position is clamped because a cursor may lie outside the visible cells, and
                // it indexes first and last here.
                const int row = std::min<int>(c[0], TEXT_ROWS - 1);
                const int column = std::min<int>(c[1], TEXT_COLUMNS - 1);
                int& f = first[static_cast<size_t>(row)];
                int& l = last[static_cast<size_t>(row)];
                // -1 marks an untouched row and would win a plain min, so it is tested first; for
                // the right end, max copes with -1 by itself.
                f = f < 0 ? column : std::min(f, column);
                l = std::max(l, column);
            }
            // Must follow the loop, which still needs the old position through the same pointer.
            std::memcpy(cursor, state, CURSOR_BYTES);
        }
    }
    // Runs of changed rows become bands as wide as their widest change.
    const int width = screen.graphics ? 1 : TEXT_CELL_WIDTH;
    const int height = pixel_rows_per_screen_row(screen);
    for (int row = 0; row < rows; ++row) {
        if (first[static_cast<size_t>(row)] < 0)
            continue;
        // Bands are built in screen rows and columns with exclusive right and bottom edges:
        // changes in columns 10 to 20 of row 5 give {10, 5, 21, 6}.
        Band band{first[static_cast<size_t>(row)], row, last[static_cast<size_t>(row)] + 1,
                  row + 1};
        for (; band.y1 < rows && first[static_cast<size_t>(band.y1)] >= 0; ++band.y1) {
            band.x0 = std::min(band.x0, first[static_cast<size_t>(band.y1)]);
            band.x1 = std::max(band.x1, last[static_cast<size_t>(band.y1)] + 1);
        }
        // Rows are redrawn at full width even when the reported band is narrower.
        render_screen_rows(screen, pixels_.data(), band.y0, band.y1);
        bands.push_back({band.x0 * width, band.y0 * height, band.x1 * width, band.y1 * height});
        // Row y1 is unchanged or past the end, so the loop's own increment may step over it.
        row = band.y1;
    }
    // Only the report is merged; the picture is already up to date. The single rectangle may take
    // in unchanged areas between the bands.
    if (bands.size() > MOST_BANDS) {
        Band around = bands.front();
        for (const Band& b : bands)
            around = {std::min(around.x0, b.x0), std::min(around.y0, b.y0),
                      std::max(around.x1, b.x1), std::max(around.y1, b.y1)};
        bands.assign(1, around);
    }
}

} // namespace pc
