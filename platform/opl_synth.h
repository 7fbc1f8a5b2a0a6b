// The seam between the OPL2 device model and the library that synthesises its sound.
#pragma once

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

enum class OplCore : uint8_t {
    NUKED,   // libadplug's Nuked OPL3 core, kept in OPL2 mode (OPL3 registers never enabled)
    CLASSIC, // libadplug's older core: less exact, about six times cheaper
};

std::unique_ptr<OplSynth> make_opl_synth(OplCore core, int rate_hz);

} // namespace pc
