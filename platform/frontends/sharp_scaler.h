// A picture scaled sharply into a window in one pass: as if it were first enlarged by nearest
// neighbour to the next whole multiple of its size at least as large as the view, then smoothed
// linearly down to the view. Pixels stay sharp and evenly sized at any window size; only the
// seams between them blend. Works on rectangles, so a small change costs a small update.
#pragma once

#include "screen_image.h"

#include <cstdint>
#include <vector>

namespace pc {

class SharpScaler {
  public:
    // A source of width x height pixels shown in `view` (in output pixels); answers whether
    // that differs from what it was configured for.
    bool configure(int source_width, int source_height, Viewport view);

    // Scales what source pixels [x0, x1) x [y0, y1) reach into `out` (0xAARRGGBB, pitch pixels
    // per row, the whole output), and answers the output rectangle written (empty: nothing).
    Viewport scale(const uint32_t* source, int x0, int y0, int x1, int y1, uint32_t* out,
                   int pitch);

  private:
    // An output pixel along one axis: source pixels a and b, b weighing weight / 256.
    struct Tap {
        uint16_t a = 0, b = 0, weight = 0;
        bool operator==(const Tap&) const = default;
    };
    static std::vector<Tap> taps(int source_size, int view_size);
    // Output pixels [first, last) along an axis reached by source pixels [from, to).
    static void reach(const std::vector<Tap>& taps, int from, int to, int& first, int& last);
    // Source row scaled across columns [first, last), keeping the line of row `keep` cached.
    const uint32_t* line(const uint32_t* source, int row, int keep, int first, int last);

    int source_width_ = 0, source_height_ = 0;
    Viewport view_;
    std::vector<Tap> columns_, rows_;
    // Source rows scaled across, the two most recent, for the rows between them.
    std::vector<uint32_t> lines_[2];
    int line_row_[2] = {-1, -1};
};

} // namespace pc
