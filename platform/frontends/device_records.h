// What the sound devices did, as the headless harness reports it to tests.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

// One write to the OPL2's registers.
struct OplWrite {
    int64_t time_ns;
    uint8_t reg;
    uint8_t value;
};

// One block the DSP played by DMA.
struct SbBlock {
    int64_t start_ns = 0;
    uint32_t rate_hz = 0;       // 1,000,000 / (256 - time constant)
    uint32_t length = 0;        // bytes the program asked for
    std::vector<uint8_t> bytes; // bytes that came through DMA
    bool completed = false;     // all played and the interrupt raised
};

} // namespace pc
