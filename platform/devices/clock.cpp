/*
 * Measures time from the moment the clock is built, on the host's steady clock, so that later
 * changes to the wall clock do not move it. The local time of day is sampled once, in the
 * constructor.
 */
#include "frontend.h"

#include <chrono>
#include <ctime>

namespace pc {
namespace {

int64_t monotonic_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

RealClock::RealClock() : start_ns_(monotonic_ns()) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto fraction = std::chrono::duration_cast<std::chrono::nanoseconds>(
        now - std::chrono::system_clock::from_time_t(seconds));
    // Nanoseconds since local midnight: 01:02:03.5 gives 3723 * 1000000000 + 500000000. The LL
    // makes the whole product 64-bit; five seconds would already overflow 32 bits.
    time_of_day_ns_ =
        (local.tm_hour * 3600LL + local.tm_min * 60 + local.tm_sec) * 1000000000 + fraction.count();
}

int64_t RealClock::now_ns() const {
    return monotonic_ns() - start_ns_;
}

// The CGA/EGA text colours as a VGA shows them.
const uint8_t TEXT_PALETTE_RGB[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

} // namespace pc
