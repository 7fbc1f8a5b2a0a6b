#include "audio.h"

#include "band_limit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pc {
namespace {

constexpr int64_t NS_PER_S = 1000000000;

// The game's songs come out of both FM cores at about -32 dBFS RMS: lifted 12 dB they sit at
// about -20 dBFS. Its effects, made with their loudest 300 ms at -14 dBFS in 8 bits, play 2 dB
// under full scale and so stand about 4 dB over the music.
constexpr float MUSIC_GAIN = 4.0f / 32768;
constexpr float EFFECT_GAIN = 0.8f;
// Where music and an effect peak together, the sum is rounded off above this level instead of
// clipped.
constexpr float SOFT_KNEE = 0.75f;

int64_t frames_at(int64_t ns, int rate_hz) {
    return ns / NS_PER_S * rate_hz + ns % NS_PER_S * rate_hz / NS_PER_S;
}

// A share of full loudness on a square law, so that equal steps sound like equal steps.
float loudness(int percent) {
    const float share = static_cast<float>(std::clamp(percent, 0, 100)) / 100;
    return share * share;
}

// The key-on registers: written last when a new core takes over, so each note starts with its
// sound already set.
constexpr bool is_key_on_register(int reg) {
    return reg >= 0xB0 && reg <= 0xB8;
}

int16_t to_sample(float value) {
    const float size = std::abs(value);
    if (size > SOFT_KNEE)
        value = std::copysign(
            SOFT_KNEE + (1 - SOFT_KNEE) * std::tanh((size - SOFT_KNEE) / (1 - SOFT_KNEE)), value);
    return static_cast<int16_t>(std::lrint(value * 32767));
}

} // namespace

AudioOutput::AudioOutput(int rate_hz) : rate_hz_(rate_hz) {}

void AudioOutput::configure(int rate_hz, bool synthesise, OplCore core) {
    if (rate_hz > 0)
        rate_hz_ = rate_hz;
    synthesise_ = synthesise;
    core_ = core;
    synth_ = synthesise ? make_opl_synth(core, rate_hz_) : nullptr;
    opl_registers_.fill(0);
    device_ = false;
    next_frame_ = 0;
    device_timed_ = false;
    silent_frames_ = 0;
    opl_events_.clear();
    sb_runs_.clear();
    rendered_.clear();
}

void AudioOutput::start_at(int64_t now_ns) {
    next_frame_ = frames_at(now_ns, rate_hz_);
    device_timed_ = false;
}

void AudioOutput::set_volumes(int music_percent, int effects_percent) {
    music_volume_ = loudness(music_percent);
    effects_volume_ = loudness(effects_percent);
}

void AudioOutput::switch_core(OplCore core) {
    if (core == core_)
        return;
    core_ = core;
    if (!synth_)
        return;
    synth_ = make_opl_synth(core, rate_hz_);
    for (int pass = 0; pass < 2; ++pass)
        for (int reg = 0; reg < static_cast<int>(opl_registers_.size()); ++reg)
            if (is_key_on_register(reg) == (pass == 1))
                synth_->write(static_cast<uint8_t>(reg), opl_registers_[static_cast<size_t>(reg)]);
    silent_frames_ = 0;
}

void AudioOutput::write_synth(uint8_t reg, uint8_t value) {
    synth_->write(reg, value);
    opl_registers_[reg] = value;
}

int64_t AudioOutput::frame_time_ns(int64_t frame) const {
    return frame / rate_hz_ * NS_PER_S + frame % rate_hz_ * NS_PER_S / rate_hz_;
}

bool AudioOutput::sound_made() {
    if (first_sound_) {
        device_ = std::exchange(first_sound_, nullptr)();
        if (!device_)
            configure(rate_hz_, false);
    }
    return synthesise_;
}

// A device may stop pulling for long (a browser keeps its sound suspended until the first click
// or key): the writes of more than a second ago are applied to the chip at once, as the pull's
// catch-up would apply them, and of the card's runs only the one playing then is kept, so
// nothing piles up while nobody listens.
void AudioOutput::fold_unheard(int64_t now_ns) {
    const int64_t heard_before = frames_at(now_ns, rate_hz_) - rate_hz_;
    if (!device_ || next_frame_ >= heard_before)
        return;
    size_t applied = 0;
    for (; applied < opl_events_.size() && opl_events_[applied].frame < heard_before; ++applied)
        write_synth(opl_events_[applied].reg, opl_events_[applied].value);
    if (applied > 0)
        silent_frames_ = 0;
    opl_events_.erase(opl_events_.begin(), opl_events_.begin() + static_cast<ptrdiff_t>(applied));
    while (sb_runs_.size() > 1 && sb_runs_[1].start_ns < frame_time_ns(heard_before))
        sb_runs_.pop_front();
}

void AudioOutput::opl_write(int64_t now_ns, uint8_t reg, uint8_t value) {
    if (!synthesise_ || !sound_made())
        return;
    fold_unheard(now_ns);
    opl_events_.push_back({frames_at(now_ns, rate_hz_), reg, value});
}

void AudioOutput::sb_begin(int64_t now_ns, int64_t start_ns, int64_t period_ns, uint32_t length,
                           bool speaker) {
    if (!synthesise_ || !sound_made())
        return;
    fold_unheard(now_ns);
    // A device that pulled ahead of the clock has already played past now: the run then starts
    // where the stream is, whole, rather than with its beginning cut off.
    const int64_t late = frame_time_ns(next_frame_) - now_ns;
    sb_runs_.push_back({start_ns + std::max<int64_t>(late, 0),
                        std::max<int64_t>(period_ns, 1),
                        length,
                        speaker,
                        {}});
}

void AudioOutput::sb_byte(uint8_t sample) {
    if (!sb_runs_.empty())
        sb_runs_.back().samples.push_back((static_cast<float>(sample) - 128) / 128);
}

void AudioOutput::pull(int16_t* out, size_t frames, int64_t now_ns) {
    const int64_t now = frames_at(now_ns, rate_hz_);
    const auto buffer = static_cast<int64_t>(frames);
    // The first pull, and a device that fell a quarter buffer further behind, put the stream one
    // buffer behind the clock again. The skipped time is not heard as a break: the chip's
    // synthesis goes on where it was, with the writes of that time applied at once, and a card
    // run goes on where it was too. A device that pulls early gets the time after now rendered
    // ahead, and writes made meanwhile are heard a little late.
    if (!device_timed_ || now - next_frame_ > buffer + buffer / 4) {
        if (device_timed_) {
            // A run playing before the skip goes on where it was; one that began during it starts
            // where the stream now is.
            const int64_t resume_ns = frame_time_ns(now - buffer);
            const int64_t skipped_ns = resume_ns - frame_time_ns(next_frame_);
            for (SbRun& run : sb_runs_)
                run.start_ns += std::clamp<int64_t>(resume_ns - run.start_ns, 0, skipped_ns);
        }
        next_frame_ = now - buffer;
        device_timed_ = true;
    }
    render(out, frames);
}

void AudioOutput::render_until(int64_t now_ns) {
    const int64_t target = frames_at(now_ns, rate_hz_);
    if (target <= next_frame_)
        return;
    const size_t at = rendered_.size();
    rendered_.resize(at + static_cast<size_t>(target - next_frame_));
    render(rendered_.data() + at, rendered_.size() - at);
}

std::vector<int16_t> AudioOutput::take_rendered() {
    return std::exchange(rendered_, {});
}

void AudioOutput::render(int16_t* out, size_t count) {
    mix_.assign(count, 0.0f);
    if (synthesise_) {
        synthesise_chip(count);
        add_sound_blaster(count);
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = to_sample(mix_[i]);
    next_frame_ += static_cast<int64_t>(count);
}

void AudioOutput::synthesise_chip(size_t count) {
    chip_.assign(count, 0);
    size_t done = 0, applied = 0;
    while (done < count) {
        const int64_t frame = next_frame_ + static_cast<int64_t>(done);
        for (; applied < opl_events_.size() && opl_events_[applied].frame <= frame; ++applied) {
            write_synth(opl_events_[applied].reg, opl_events_[applied].value);
            silent_frames_ = 0;
        }
        const size_t end =
            applied < opl_events_.size()
                ? static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count),
                                                        opl_events_[applied].frame - next_frame_))
                : count;
        // A chip whose output has been exactly 0 for half a second with no write since stays
        // silent until the next write: its synthesis is skipped, so an idle program costs nothing.
        if (opl_present_ && silent_frames_ < rate_hz_ / 2) {
            int16_t* block = chip_.data() + done;
            const size_t length = end - done;
            synth_->generate(block, length);
            size_t trailing = 0;
            while (trailing < length && block[length - 1 - trailing] == 0)
                ++trailing;
            silent_frames_ = trailing == length ? silent_frames_ + static_cast<int64_t>(length)
                                                : static_cast<int64_t>(trailing);
        }
        done = end;
    }
    opl_events_.erase(opl_events_.begin(), opl_events_.begin() + static_cast<ptrdiff_t>(applied));
    for (size_t i = 0; i < count; ++i)
        mix_[i] = chip_[i] * MUSIC_GAIN * music_volume_;
}

void AudioOutput::add_sound_blaster(size_t count) {
    for (size_t i = 0; i < count && !sb_runs_.empty(); ++i) {
        const int64_t t = frame_time_ns(next_frame_ + static_cast<int64_t>(i));
        while (sb_runs_.size() > 1 && sb_runs_[1].start_ns <= t)
            sb_runs_.pop_front();
        const SbRun& run = sb_runs_.front();
        const double position =
            static_cast<double>(t - run.start_ns) / static_cast<double>(run.period_ns);
        if (position >= static_cast<double>(run.length) + BAND_LIMIT_REACH) {
            if (sb_runs_.size() == 1)
                sb_runs_.pop_front(); // played out
            continue;
        }
        if (run.speaker)
            mix_[i] += EFFECT_GAIN * effects_volume_ * band_limited_at(run.samples, position);
    }
}

} // namespace pc
