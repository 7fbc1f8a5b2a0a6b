// How the window used to scale the screen, kept as the reference for what the player must keep
// seeing: the picture enlarged by nearest neighbour to the next whole multiple at least as large
// as the view, then sampled bilinearly at each output pixel's centre down to the view (texture
// coordinates clamped at the edges), with black bars around the 4:3 view.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint32_t> two_pass_reference(const std::vector<uint32_t>& source, int width, int height,
                                         int window_width, int window_height);

// The largest difference of one colour channel between two pictures of the same size; 256 when
// their sizes differ.
int largest_channel_difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
