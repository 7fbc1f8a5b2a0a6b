/*
 * Turns the machine clock into a count of output frames and renders sound up to it. Register
 * writes, pulls and restarts first bring the stream up to their moment through render_until;
 * render_frames then mixes the synthesiser with the front Sound Blaster run and appends the result
 * to pending_, which pull drains. rendered_frames_ is the stream's position, so start_at belongs
 * after configure, which sets it back to 0.
 */
#include "platform/audio.h"

#include <algorithm>

namespace pc {
namespace {

constexpr int64_t NS_PER_S = 1000000000;

// Whole seconds and the remainder are scaled apart, because ns * rate_hz would overflow 64 bits
// after about 58 hours at 44100 Hz. 1.5 s gives 44100 + 22050 = 66150; fractions round down.
int64_t frames_at(int64_t ns, int rate_hz) {
    return ns / NS_PER_S * rate_hz + ns % NS_PER_S * rate_hz / NS_PER_S;
}

} // namespace

AudioOutput::AudioOutput(int rate_hz) : rate_hz_(rate_hz) {}

void AudioOutput::configure(int rate_hz, bool synthesise, OplCore core) {
    if (rate_hz > 0)
        rate_hz_ = rate_hz;
    synthesise_ = synthesise;
    synth_ = synthesise ? make_opl_synth(core, rate_hz_) : nullptr;
    rendered_frames_ = 0;
    silent_frames_ = 0;
    pending_.clear();
}

void AudioOutput::start_at(int64_t now_ns) {
    rendered_frames_ = frames_at(now_ns, rate_hz_);
}

int64_t AudioOutput::frame_time_ns(int64_t frame) const {
    return frame / rate_hz_ * NS_PER_S + frame % rate_hz_ * NS_PER_S / rate_hz_;
}

void AudioOutput::render_until(int64_t now_ns) {
    const int64_t target = frames_at(now_ns, rate_hz_);
    if (target > rendered_frames_)
        render_frames(static_cast<size_t>(target - rendered_frames_));
}

void AudioOutput::opl_write(int64_t now_ns, uint8_t reg, uint8_t value) {
    // Everything before this moment is rendered with the old register value, so the write is
    // heard exactly when the program made it, whatever the frontend's buffer size.
    render_until(now_ns);
    if (synth_)
        synth_->write(reg, value);
    // Reset after render_until, which may have raised the count, so the chip is synthesised again
    // from this write on.
    silent_frames_ = 0;
}

void AudioOutput::sb_begin(int64_t start_ns, int64_t period_ns, uint32_t length, bool speaker) {
    // render_frames divides by the period, so it is kept at 1 or more.
    sb_runs_.push_back({start_ns, std::max<int64_t>(period_ns, 1), length, speaker, {}});
}

void AudioOutput::sb_byte(uint8_t sample) {
    if (!sb_runs_.empty())
        sb_runs_.back().bytes.push_back(sample);
}

void AudioOutput::render_frames(size_t count) {
    const int64_t first = rendered_frames_;
    rendered_frames_ += static_cast<int64_t>(count);
    // Without synthesis the position still advances and superseded runs are dropped, so their
    // bytes do not pile up.
    if (!synthesise_) {
        while (sb_runs_.size() > 1 && sb_runs_[1].start_ns <= frame_time_ns(rendered_frames_))
            sb_runs_.pop_front();
        return;
    }
    scratch_.assign(count, 0);
    // A chip whose output has been exactly 0 for half a second with no write since stays
    // silent until the next write: skip its synthesis, so an idle program costs nothing.
    if (opl_present_ && synth_ && silent_frames_ < rate_hz_ / 2) {
        synth_->generate(scratch_.data(), count);
        size_t trailing = 0;
        while (trailing < count && scratch_[count - 1 - trailing] == 0)
            ++trailing;
        // An all-zero block extends the silence; otherwise only its tail counts, so 100 samples
        // ending in 30 zeros give 30.
        silent_frames_ = trailing == count ? silent_frames_ + static_cast<int64_t>(count)
                                           : static_cast<int64_t>(trailing);
    }
    for (size_t i = 0; i < count && !sb_runs_.empty(); ++i) {
        const int64_t t = frame_time_ns(first + static_cast<int64_t>(i));
        // A run that is due replaces the one before it, even if that one has bytes left.
        while (sb_runs_.size() > 1 && sb_runs_[1].start_ns <= t)
            sb_runs_.pop_front();
        const SbRun& run = sb_runs_.front();
        if (!run.speaker || t < run.start_ns)
            continue;
        // Each byte is held for its whole period: 250000 ns into a run with a 100000 ns period,
        // index is 2.
        const auto index = static_cast<size_t>((t - run.start_ns) / run.period_ns);
        if (index < run.bytes.size()) {
            // Bytes are unsigned around 128, so 0 adds -12288 and 255 adds 12192; the sum with the
            // chip can leave the 16-bit range.
            const int32_t mixed = scratch_[i] + (static_cast<int32_t>(run.bytes[index]) - 128) * 96;
            scratch_[i] = static_cast<int16_t>(std::clamp<int32_t>(mixed, -32768, 32767));
        } else if (sb_runs_.size() == 1 && index >= run.length) {
            sb_runs_.pop_front(); // played out
        }
    }
    pending_.insert(pending_.end(), scratch_.begin(), scratch_.end());
    // A frontend that stopped pulling must not make the stream grow without end.
    const auto limit = static_cast<size_t>(rate_hz_ / 4);
    if (!keep_everything_ && pending_.size() > limit)
        pending_.erase(pending_.begin(), pending_.end() - static_cast<ptrdiff_t>(limit));
}

void AudioOutput::pull(int16_t* out, size_t frames, int64_t now_ns) {
    render_until(now_ns);
    // This renders past now_ns, so render_until then does nothing until the clock catches up.
    if (pending_.size() < frames)
        render_frames(frames - pending_.size());
    // Fewer frames than asked remain when synthesis is off or the quarter-second limit trimmed
    // them; zeros fill the rest.
    const size_t from_stream = std::min(frames, pending_.size());
    std::copy_n(pending_.begin(), from_stream, out);
    std::fill(out + from_stream, out + frames, int16_t{0});
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(from_stream));
}

void AudioOutput::restart(int64_t now_ns) {
    render_until(now_ns);
    pending_.clear();
}

std::vector<int16_t> AudioOutput::take_rendered() {
    std::vector<int16_t> all(pending_.begin(), pending_.end());
    pending_.clear();
    return all;
}

} // namespace pc
