// The machine's sound output: the OPL2 synthesis and the Sound Blaster's DMA samples, mixed into
// one mono stream that the frontend drains. The program's thread only notes each register write
// and each Sound Blaster run with its moment; the synthesis runs in blocks when the stream is
// drained, with every write applied at its own sample.
// Every member must be called with mutex() held.
#pragma once

#include "opl_synth.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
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
    // 0 (silent) to 100 (full), on a square law so that equal steps sound like equal steps:
    // the FM chip's music and the Sound Blaster's effects each on its own.
    void set_volumes(int music_percent, int effects_percent);
    // Another synthesis core from now on, holding what the chip's registers hold, so that the
    // notes sounding go on sounding.
    void switch_core(OplCore core);
    // Called once, at the program's first register write or Sound Blaster run, with mutex()
    // held: a frontend can leave its device closed until then, so that a program that never
    // makes a sound keeps no audio thread busy. It answers whether a device now pulls; without
    // one nothing more is synthesised.
    void on_first_sound(std::function<bool()> start) { first_sound_ = std::move(start); }

    void opl_write(int64_t now_ns, uint8_t reg, uint8_t value);

    // One run of Sound Blaster output, announced at now_ns: `length` bytes, byte k due at
    // start_ns + k * period_ns; they arrive through sb_byte as the DMA delivers them.
    void sb_begin(int64_t now_ns, int64_t start_ns, int64_t period_ns, uint32_t length,
                  bool speaker);
    void sb_byte(uint8_t sample);

    // A device's buffer of `frames` samples. The stream plays one buffer behind "now", so what it
    // plays has already happened and each write and each effect is heard at its own moment.
    void pull(int16_t* out, size_t frames, int64_t now_ns);

    // Writes and card runs noted and not yet heard.
    size_t waiting() const { return opl_events_.size() + sb_runs_.size(); }

    // Without a device: everything up to now, rendered and kept (tests that hear the stream).
    void render_until(int64_t now_ns);
    std::vector<int16_t> take_rendered();

  private:
    struct OplEvent {
        int64_t frame;
        uint8_t reg;
        uint8_t value;
    };
    struct SbRun {
        int64_t start_ns;
        int64_t period_ns;
        uint32_t length;
        bool speaker;
        std::vector<float> samples; // -1..1, as the DMA delivered them
    };
    int64_t frame_time_ns(int64_t frame) const;
    // Answers whether the stream is still synthesised.
    bool sound_made();
    // What a device that stopped pulling can no longer hear at its own moment.
    void fold_unheard(int64_t now_ns);
    // The next `count` frames of the stream.
    void render(int16_t* out, size_t count);
    void synthesise_chip(size_t count);
    void write_synth(uint8_t reg, uint8_t value);
    void add_sound_blaster(size_t count);

    std::mutex mutex_;
    int rate_hz_;
    bool synthesise_ = false;
    bool opl_present_ = true;
    float music_volume_ = 1, effects_volume_ = 1;
    OplCore core_ = OplCore::NUKED;
    std::array<uint8_t, 256> opl_registers_{}; // what the synthesis has been written so far
    std::function<bool()> first_sound_;
    bool device_ = false; // a frontend's device pulls the stream
    std::unique_ptr<OplSynth> synth_;
    int64_t next_frame_ = 0;    // the stream's next frame, counted on the machine clock
    bool device_timed_ = false; // a device has pulled since start_at: next_frame_ follows it
    int64_t silent_frames_ = 0; // trailing synthesised samples that were exactly 0
    std::vector<OplEvent> opl_events_;
    std::deque<SbRun> sb_runs_;
    std::vector<int16_t> chip_;
    std::vector<float> mix_;
    std::vector<int16_t> rendered_;
};

} // namespace pc
