// The machine's screen as host pixels at its own size, for a frontend that shows it: brought up
// to date from what the program wrote since the last frame. Only the rows it wrote are compared
// with what was shown and drawn again, so the frontend sends on just the rectangles that really
// changed, and a program that rewrote the same bytes costs nothing.
#pragma once

#include "frontend.h"

#include <cstdint>
#include <vector>

namespace pc {

class ScreenFrame {
  public:
    // A rectangle of the picture, in its pixels: [x0, x1) x [y0, y1).
    struct Band {
        int x0, y0, x1, y1;
    };

    // Takes the screen as it is now. True when the whole picture is new (the kind of screen, its
    // size or its colours changed, or the writes are unknown); otherwise `bands` holds what
    // changed, none when nothing did.
    bool take(const ScreenView& screen, std::vector<Band>& bands);

    // The picture (0xAARRGGBB, row by row) of width x height pixels.
    const uint32_t* pixels() const { return pixels_.data(); }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    bool take_whole(const ScreenView& screen);
    void take_changes(const ScreenView& screen, std::vector<Band>& bands);

    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
    // What pixels_ was made from (graphics flag, then pixels and DAC or cells and cursor), to
    // tell rows the program rewrote with the same bytes from real changes.
    std::vector<uint8_t> shown_;
};

} // namespace pc
