/*
 * Wraps two adplug OPL emulators as OplSynth, so that the caller writes registers and draws mono
 * samples without knowing which one runs. make_opl_synth() picks the wrapper.
 */
#include "opl_synth.h"

#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>

#include <vector>

namespace pc {
namespace {

class NukedOpl final : public OplSynth {
  public:
    explicit NukedOpl(int rate_hz) : chip_(rate_hz) { chip_.init(); }
    void write(uint8_t reg, uint8_t value) override { chip_.write(reg, value); }
    void generate(int16_t* out, size_t frames) override {
        // The core always renders stereo; in OPL2 mode both sides carry the same signal.
        stereo_.resize(frames * 2);
        // The count is in frames, not samples: two frames fill four entries, of which 0 and 2 are
        // kept.
        chip_.update(stereo_.data(), static_cast<int>(frames));
        for (size_t i = 0; i < frames; ++i)
            out[i] = stereo_[i * 2];
    }

  private:
    CNemuopl chip_;
    std::vector<short> stereo_;
};

class ClassicOpl final : public OplSynth {
  public:
    // The flags ask for 16-bit samples without stereo, so the chip can write straight into the
    // caller's buffer.
    explicit ClassicOpl(int rate_hz) : chip_(rate_hz, true, false) { chip_.init(); }
    void write(uint8_t reg, uint8_t value) override { chip_.write(reg, value); }
    void generate(int16_t* out, size_t frames) override {
        chip_.update(reinterpret_cast<short*>(out), static_cast<int>(frames));
    }

  private:
    CEmuopl chip_;
};

} // namespace

std::unique_ptr<OplSynth> make_opl_synth(OplCore core, int rate_hz) {
    if (core == OplCore::CLASSIC)
        return std::make_unique<ClassicOpl>(rate_hz);
    return std::make_unique<NukedOpl>(rate_hz);
}

} // namespace pc
