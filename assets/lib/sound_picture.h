#pragma once
// Pictures of sounds for review: a waveform strip above a spectrogram, so levels, envelopes,
// fades and pitches can be checked by eye next to listening.

#include "canvas.h"

#include <vector>

namespace asset_io {

// Draws the sound (samples in -1..1) into the rectangle: the waveform in the top quarter, the
// spectrogram from 0 Hz (bottom) to max_hz (top) below it, time running left to right.
void draw_sound(Canvas& canvas, int x, int y, int w, int h, const std::vector<double>& samples,
                int rate_hz, double max_hz);

} // namespace asset_io
