// Band-limited interpolation: the value of a signal between its samples, as a sound card's
// reconstruction filter shapes it. Playing a low-rate signal at a higher rate this way keeps the
// mirror images of its spectrum out, which repeating each sample would let through.
#pragma once

#include <cstddef>
#include <span>

namespace pc {

// Samples on each side of a position that shape its value.
constexpr int BAND_LIMIT_REACH = 24;

// The signal `samples` (silent before the first and after the last) at `position`, counted in
// samples from the first. Frequencies up to 0.4 of the sample rate pass, those from half of it
// on (the images) are at least 75 dB down.
float band_limited_at(std::span<const float> samples, double position);

} // namespace pc
