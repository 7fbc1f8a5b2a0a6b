// The seam between the OPL2 device model and the library that synthesises its sound.
#pragma once

#include "run.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pc {

class OplSynth {
  public:
    virtual ~OplSynth() = default;
    virtual void write(uint8_t reg, uint8_t value) = 0;
    // Mono signed 16-bit samples at the rate the synth was made for.
    virtual void generate(int16_t* out, size_t frames) = 0;
};

std::unique_ptr<OplSynth> make_opl_synth(OplCore core, int rate_hz);

} // namespace pc
