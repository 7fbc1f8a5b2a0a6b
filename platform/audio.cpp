#include "platform/audio.h"

#include <algorithm>

namespace pc {
namespace {

constexpr int64_t NS_PER_S = 1000000000;

int64_t frames_at(int64_t ns, int rate_hz) {
    return ns / NS_PER_S * rate_hz + ns % NS_PER_S * rate_hz / NS_PER_S;
}

} // namespace

AudioOutput::AudioOutput(int rate_hz) : rate_hz_(rate_hz) {}

void AudioOutput::configure(int rate_hz, bool synthesise) {
    if (rate_hz > 0)
        rate_hz_ = rate_hz;
    synthesise_ = synthesise;
    synth_ = synthesise ? make_nuked_opl(rate_hz_) : nullptr;
    rendered_frames_ = 0;
    pending_.clear();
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
}

void AudioOutput::sb_begin(int64_t start_ns, int64_t period_ns, bool speaker) {
    sb_runs_.push_back({start_ns, std::max<int64_t>(period_ns, 1), speaker, {}});
}

void AudioOutput::sb_byte(uint8_t sample) {
    if (!sb_runs_.empty())
        sb_runs_.back().bytes.push_back(sample);
}

void AudioOutput::render_frames(size_t count) {
    const int64_t first = rendered_frames_;
    rendered_frames_ += static_cast<int64_t>(count);
    if (!synthesise_) {
        while (sb_runs_.size() > 1 && sb_runs_[1].start_ns <= frame_time_ns(rendered_frames_))
            sb_runs_.pop_front();
        return;
    }
    scratch_.assign(count, 0);
    if (opl_present_ && synth_)
        synth_->generate(scratch_.data(), count);
    for (size_t i = 0; i < count; ++i) {
        const int64_t t = frame_time_ns(first + static_cast<int64_t>(i));
        while (sb_runs_.size() > 1 && sb_runs_[1].start_ns <= t)
            sb_runs_.pop_front();
        int32_t sample = scratch_[i];
        if (!sb_runs_.empty()) {
            const SbRun& run = sb_runs_.front();
            if (run.speaker && t >= run.start_ns) {
                const auto index = static_cast<size_t>((t - run.start_ns) / run.period_ns);
                if (index < run.bytes.size())
                    sample += (static_cast<int32_t>(run.bytes[index]) - 128) * 96;
            }
        }
        pending_.push_back(static_cast<int16_t>(std::clamp<int32_t>(sample, -32768, 32767)));
    }
    // A frontend that stopped pulling must not make the stream grow without end.
    const auto limit = static_cast<size_t>(rate_hz_ / 4);
    if (!keep_everything_ && pending_.size() > limit)
        pending_.erase(pending_.begin(), pending_.end() - static_cast<ptrdiff_t>(limit));
}

void AudioOutput::pull(int16_t* out, size_t frames, int64_t now_ns) {
    render_until(now_ns);
    if (pending_.size() < frames)
        render_frames(frames - pending_.size());
    const size_t from_stream = std::min(frames, pending_.size());
    std::copy_n(pending_.begin(), from_stream, out);
    std::fill(out + from_stream, out + frames, int16_t{0});
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(from_stream));
}

std::vector<int16_t> AudioOutput::take_rendered() {
    std::vector<int16_t> all(pending_.begin(), pending_.end());
    pending_.clear();
    return all;
}

} // namespace pc
