// The machine's sound output: the OPL2 synthesis and the Sound Blaster's DMA samples, rendered
// in step with the machine clock and mixed into one mono stream that the frontend drains.
// Every member must be called with mutex() held: the program's thread renders up to "now" before
// each register write, a frontend's audio thread pulls.
#pragma once

#include "platform/opl_synth.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace pc {

class AudioOutput {
  public:
    explicit AudioOutput(int rate_hz = 44100);

    std::mutex& mutex() { return mutex_; }
    int rate_hz() const { return rate_hz_; }
    // Before the program starts: the rate, and whether samples are synthesised at all (tests
    // that do not listen skip the cost).
    void configure(int rate_hz, bool synthesise, OplCore core = OplCore::NUKED);
    // The stream starts at this moment: nothing before it is rendered.
    void start_at(int64_t now_ns);
    void set_opl(bool present) { opl_present_ = present; }

    void render_until(int64_t now_ns);
    void opl_write(int64_t now_ns, uint8_t reg, uint8_t value);

    // One run of Sound Blaster output: `length` bytes, one per period from start_ns on; they
    // arrive through sb_byte as the DMA delivers them.
    void sb_begin(int64_t start_ns, int64_t period_ns, uint32_t length, bool speaker);
    void sb_byte(uint8_t sample);

    // Fills `frames` samples: what was rendered up to now, and more if the stream runs short.
    void pull(int16_t* out, size_t frames, int64_t now_ns);
    // Drops what was rendered and not pulled; the stream goes on from now.
    void restart(int64_t now_ns);
    // Everything rendered and not yet pulled (tests that keep the whole stream).
    std::vector<int16_t> take_rendered();
    void keep_everything(bool keep) { keep_everything_ = keep; }

  private:
    struct SbRun {
        int64_t start_ns;
        int64_t period_ns;
        uint32_t length;
        bool speaker;
        std::vector<uint8_t> bytes;
    };
    int64_t frame_time_ns(int64_t frame) const;
    void render_frames(size_t count);

    std::mutex mutex_;
    int rate_hz_;
    bool synthesise_ = false;
    bool opl_present_ = true;
    bool keep_everything_ = false;
    std::unique_ptr<OplSynth> synth_;
    int64_t rendered_frames_ = 0;
    int64_t silent_frames_ = 0; // trailing synthesised samples that were exactly 0
    std::deque<int16_t> pending_;
    std::deque<SbRun> sb_runs_;
    std::vector<int16_t> scratch_;
};

} // namespace pc
