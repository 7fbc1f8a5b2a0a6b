/*
 * Computes on the CPU, in double precision, the picture a window capture is compared with, and
 * measures how far two pictures lie apart. Pictures are packed rows of 0xAARRGGBB pixels without
 * padding. Both passes work on the viewport that fit_4_3 gives; output pixels outside it keep the
 * opaque black they start with. Nothing is kept between calls.
 */
#include "two_pass_reference.h"

#include "screen_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

std::vector<uint32_t> two_pass_reference(const std::vector<uint32_t>& source, int width, int height,
                                         int window_width, int window_height) {
    const pc::Viewport view = pc::fit_4_3(window_width, window_height);
    std::vector<uint32_t> out(static_cast<size_t>(window_width) * window_height, 0xFF000000u);
    // Rounded up: a 320 wide source needs 3 for a 960 wide view and 4 for a 961 wide one, so the
    // second pass never enlarges.
    const int scale_x = (view.width + width - 1) / width;
    const int scale_y = (view.height + height - 1) / height;
    const int big_width = width * scale_x, big_height = height * scale_y;
    std::vector<uint32_t> big(static_cast<size_t>(big_width) * big_height);
    for (int y = 0; y < big_height; ++y)
        for (int x = 0; x < big_width; ++x)
            big[static_cast<size_t>(y) * big_width + x] =
                source[static_cast<size_t>(y / scale_y) * width + x / scale_x];
    auto texel = [&](int x, int y, int shift) {
        // At a scale of exactly one, the last column asks for texel big_width with weight zero;
        // clamping keeps that read inside its row.
        x = std::clamp(x, 0, big_width - 1);
        y = std::clamp(y, 0, big_height - 1);
        return static_cast<double>(big[static_cast<size_t>(y) * big_width + x] >> shift & 0xFF);
    };
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            // Centres lie at half coordinates: 640 texels over 320 pixels put x = 0 at u = 0.5,
            // midway between texels 0 and 1.
            const double u = (x + 0.5) * big_width / view.width - 0.5;
            const double v = (y + 0.5) * big_height / view.height - 0.5;
            const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
            const double a = u - i, b = v - j;
            uint32_t pixel = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                const double c =
                    (1 - a) * (1 - b) * texel(i, j, shift) + a * (1 - b) * texel(i + 1, j, shift) +
                    (1 - a) * b * texel(i, j + 1, shift) + a * b * texel(i + 1, j + 1, shift);
                pixel |= static_cast<uint32_t>(std::lround(c)) << shift;
            }
            out[static_cast<size_t>(view.y + y) * window_width + view.x + x] = pixel;
        }
    return out;
}

int largest_channel_difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Beyond any possible channel difference, so unequal sizes fail every tolerance. Alpha is not
    // compared.
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {16, 8, 0})
            largest = std::max(largest, std::abs(static_cast<int>(a[i] >> shift & 0xFF) -
                                                 static_cast<int>(b[i] >> shift & 0xFF)));
    return largest;
}
