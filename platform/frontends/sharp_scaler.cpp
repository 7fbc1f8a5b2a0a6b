/*
 * Resamples rectangles of 32-bit pixels by looking up, for each output column and row, one or two
 * source pixels and a weight worked out in advance. configure builds those tables and sizes the
 * line buffers, so scale draws nothing until it has run. scale finds the output pixels a source
 * rectangle reaches, stretches the source rows it needs sideways into two buffers and mixes them
 * downwards, copying output rows that come out the same.
 */
#include "sharp_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pc {
namespace {

// p and q mixed per channel, q weighing w / 256.
inline uint32_t blend(uint32_t p, uint32_t q, uint32_t w) {
    // w runs from 0 to 256, so the weights add up to 256 and no channel carries into its
    // neighbour. The added constants are one half per channel, for rounding: mixing 0 with 255 at
    // w = 64 gives (16320 + 128) >> 8 = 64.
    const uint32_t v = 256 - w;
    const uint32_t red_blue = ((p & 0xFF00FF) * v + (q & 0xFF00FF) * w + 0x800080) >> 8 & 0xFF00FF;
    const uint32_t green = ((p & 0x00FF00) * v + (q & 0x00FF00) * w + 0x008000) >> 8 & 0x00FF00;
    return 0xFF000000u | red_blue | green;
}

} // namespace

std::vector<SharpScaler::Tap> SharpScaler::taps(int source_size, int view_size) {
    std::vector<Tap> out(static_cast<size_t>(std::max(view_size, 0)));
    if (source_size <= 0 || view_size <= 0)
        return out;
    // Rounded up: 320 source pixels in a view of 800 give 3, so 960 enlarged. Output pixel 2 then
    // samples at 2.5 * 1.2 - 0.5 = 2.5, halfway between enlarged pixels 2 and 3, which are source
    // pixels 0 and 1: weight 128.
    const int multiple = std::max(1, (view_size + source_size - 1) / source_size);
    const int enlarged = source_size * multiple;
    for (int i = 0; i < view_size; ++i) {
        // Linear filtering samples the enlarged picture at the output pixel's centre.
        const double at = (i + 0.5) * enlarged / view_size - 0.5;
        const double below = std::floor(at);
        const int first = std::clamp(static_cast<int>(below), 0, enlarged - 1);
        const int second = std::clamp(static_cast<int>(below) + 1, 0, enlarged - 1);
        Tap& tap = out[static_cast<size_t>(i)];
        tap.a = static_cast<uint16_t>(first / multiple);
        tap.b = static_cast<uint16_t>(second / multiple);
        const long weight = std::lround((at - below) * 256);
        // A tap that needs one source pixel ends with a == b and weight 0, which line and scale
        // copy without blending.
        if (tap.a == tap.b || weight <= 0) {
            tap.b = tap.a;
        } else if (weight >= 256) {
            tap.a = tap.b;
        } else {
            tap.weight = static_cast<uint16_t>(weight);
        }
    }
    return out;
}

bool SharpScaler::configure(int source_width, int source_height, Viewport view) {
    if (source_width == source_width_ && source_height == source_height_ && view.x == view_.x &&
        view.y == view_.y && view.width == view_.width && view.height == view_.height)
        return false;
    source_width_ = source_width;
    source_height_ = source_height;
    view_ = view;
    columns_ = taps(source_width, view.width);
    rows_ = taps(source_height, view.height);
    for (auto& line : lines_)
        line.assign(columns_.size(), 0);
    return true;
}

// Skips taps that end before `from` and stops at the first that starts at `to` or later. With 320
// pixels in 800, source [1, 2) reaches output [2, 5).
void SharpScaler::reach(const std::vector<Tap>& taps, int from, int to, int& first, int& last) {
    // Both source pixels of a tap only grow along the axis.
    first = static_cast<int>(
        std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.b < from; }) -
        taps.begin());
    last = static_cast<int>(
        std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.a < to; }) -
        taps.begin());
}

const uint32_t* SharpScaler::line(const uint32_t* source, int row, int keep, int first, int last) {
    for (int slot = 0; slot < 2; ++slot)
        if (line_row_[slot] == row)
            return lines_[slot].data();
    // Avoids the slot holding `keep`; otherwise fetching the lower row could overwrite the upper
    // one that scale is about to read.
    const int slot = line_row_[0] == keep ? 1 : 0;
    line_row_[slot] = row;
    uint32_t* out = lines_[slot].data();
    const uint32_t* in = source + static_cast<size_t>(row) * static_cast<size_t>(source_width_);
    for (int x = first; x < last; ++x) {
        const Tap& t = columns_[static_cast<size_t>(x)];
        out[x] = t.weight == 0 ? in[t.a] : blend(in[t.a], in[t.b], t.weight);
    }
    return out;
}

Viewport SharpScaler::scale(const uint32_t* source, int x0, int y0, int x1, int y1, uint32_t* out,
                            int pitch) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, source_width_);
    y1 = std::min(y1, source_height_);
    if (x0 >= x1 || y0 >= y1 || columns_.empty() || rows_.empty())
        return {};
    int first_x, last_x, first_y, last_y;
    // `source` has to be the whole picture, because a tap at the rectangle's edge also reads the
    // neighbour outside it.
    reach(columns_, x0, x1, first_x, last_x);
    reach(rows_, y0, y1, first_y, last_y);
    // A shrunken view can step over source pixels, so a thin rectangle may reach no output at all.
    if (first_x >= last_x || first_y >= last_y)
        return {};
    // The cached lines hold only this call's columns.
    line_row_[0] = line_row_[1] = -1;
    const size_t bytes = static_cast<size_t>(last_x - first_x) * sizeof(uint32_t);
    const uint32_t* previous = nullptr;
    for (int y = first_y; y < last_y; ++y) {
        uint32_t* target =
            out + static_cast<size_t>(view_.y + y) * static_cast<size_t>(pitch) + view_.x + first_x;
        const Tap& t = rows_[static_cast<size_t>(y)];
        if (previous && t == rows_[static_cast<size_t>(y - 1)]) {
            std::memcpy(target, previous, bytes);
        } else if (t.weight == 0) {
            std::memcpy(target, line(source, t.a, -1, first_x, last_x) + first_x, bytes);
        } else {
            const uint32_t* upper = line(source, t.a, -1, first_x, last_x);
            const uint32_t* lower = line(source, t.b, t.a, first_x, last_x);
            for (int x = first_x; x < last_x; ++x)
                target[x - first_x] = blend(upper[x], lower[x], t.weight);
        }
        previous = target;
    }
    return Viewport{view_.x + first_x, view_.y + first_y, last_x - first_x, last_y - first_y};
}

} // namespace pc
