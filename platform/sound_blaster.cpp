/*
 * Models the DSP of a sound card from port accesses and the times the caller passes in; it keeps
 * no clock of its own. Bytes for the command port gather until a command has all its arguments,
 * then run_command acts on it, and answers queue in output_ for the data port. A started block
 * lives in play_ and moves only when advance is called, at the times next_event_ns gives: advance
 * pulls bytes through DMA ahead of the speaker and raises the interrupt at the end. Samples are
 * handed over under the audio output's mutex.
 */
#include "platform/sound_blaster.h"

#include <algorithm>

namespace pc {
namespace {

constexpr int64_t RESET_ANSWER_NS = 100000; // the DSP answers a reset after about 100 us
constexpr int64_t LOOKAHEAD_NS = 50000000;  // DMA runs this far ahead of the speaker
constexpr uint8_t RESET_ANSWER = 0xAA;
// Status bits other than bit 7 read back as 1 on real cards.
constexpr uint8_t STATUS_IDLE = 0x7F;
constexpr uint8_t STATUS_BIT = 0x80;

enum : uint8_t {
    CMD_DIRECT_OUTPUT = 0x10,
    CMD_DMA_OUTPUT_8 = 0x14,
    CMD_TIME_CONSTANT = 0x40,
    CMD_OUTPUT_RATE = 0x41,
    CMD_INPUT_RATE = 0x42,
    CMD_BLOCK_SIZE = 0x48,
    CMD_SILENCE = 0x80,
    CMD_HALT_DMA = 0xD0,
    CMD_SPEAKER_ON = 0xD1,
    CMD_SPEAKER_OFF = 0xD3,
    CMD_CONTINUE_DMA = 0xD4,
    CMD_SPEAKER_STATUS = 0xD8,
    CMD_IDENTIFY = 0xE0,
    CMD_VERSION = 0xE1,
    CMD_WRITE_TEST = 0xE4,
    CMD_READ_TEST = 0xE8,
    CMD_FORCE_IRQ = 0xF2,
};

// Commands that run_command ignores need their count too: after 0x48, an operand of 0xD1 would
// otherwise switch the speaker on.
size_t argument_count(uint8_t command) {
    switch (command) {
    case CMD_DIRECT_OUTPUT:
    case CMD_TIME_CONSTANT:
    case CMD_IDENTIFY:
    case CMD_WRITE_TEST:
        return 1;
    case CMD_DMA_OUTPUT_8:
    case CMD_OUTPUT_RATE:
    case CMD_INPUT_RATE:
    case CMD_BLOCK_SIZE:
    case CMD_SILENCE:
        return 2;
    default:
        return 0;
    }
}

} // namespace

SoundBlaster::SoundBlaster(int irq_line, int dma_channel, Dma8237& dma, Pic8259Pair& pic,
                           AudioOutput& audio)
    : irq_line_(irq_line), dma_channel_(dma_channel), dma_(dma), pic_(pic), audio_(audio) {}

// Drops queued answers, a half-received command and the playback, and lowers the interrupt line
// only if this card holds it raised. The time constant, test register and last_output_ keep their
// values.
void SoundBlaster::reset() {
    output_.clear();
    args_.clear();
    args_needed_ = 0;
    speaker_ = false;
    play_ = {};
    fetched_.clear();
    if (irq_raised_)
        pic_.lower(irq_line_);
    irq_raised_ = false;
}

void SoundBlaster::raise_irq() {
    irq_raised_ = true;
    pic_.raise(irq_line_);
}

// The answer is queued at the first port access at or after its due time, not by a timer; -1 means
// none is due.
void SoundBlaster::check_reset_done(int64_t now_ns) {
    if (reset_done_ns_ >= 0 && now_ns >= reset_done_ns_) {
        reset_done_ns_ = -1;
        output_.push_back(RESET_ANSWER);
    }
}

uint8_t SoundBlaster::read(uint16_t offset, int64_t now_ns) {
    check_reset_done(now_ns);
    switch (offset) {
    case sb_port::READ_DATA:
        if (!output_.empty()) {
            last_output_ = output_.front();
            output_.pop_front();
        }
        // With the queue empty, the previous byte is read again.
        return last_output_;
    case sb_port::WRITE:
        return in_reset_ || reset_done_ns_ >= 0 ? 0xFF : STATUS_IDLE;
    case sb_port::READ_STATUS:
        if (irq_raised_) {
            irq_raised_ = false;
            pic_.lower(irq_line_);
        }
        return output_.empty() ? STATUS_IDLE : (STATUS_IDLE | STATUS_BIT);
    default:
        return 0xFF;
    }
}

void SoundBlaster::write(uint16_t offset, uint8_t value, int64_t now_ns) {
    check_reset_done(now_ns);
    if (offset == sb_port::RESET) {
        const bool asserting = value & 1;
        // Only a change of bit 0 counts: going to 1 resets, going back to 0 starts the 100 us
        // wait. Writing 1 twice resets once.
        if (asserting && !in_reset_) {
            reset();
            reset_done_ns_ = -1;
        } else if (!asserting && in_reset_) {
            reset_done_ns_ = now_ns + RESET_ANSWER_NS;
        }
        in_reset_ = asserting;
        return;
    }
    if (offset == sb_port::WRITE && !in_reset_)
        command(value, now_ns);
}

void SoundBlaster::command(uint8_t value, int64_t now_ns) {
    // While arguments are outstanding, a byte is taken as data even if its value matches a
    // command.
    if (args_needed_ > 0) {
        args_.push_back(value);
        if (--args_needed_ == 0)
            run_command(now_ns);
        return;
    }
    command_ = value;
    args_.clear();
    args_needed_ = argument_count(value);
    if (args_needed_ == 0)
        run_command(now_ns);
}

void SoundBlaster::run_command(int64_t now_ns) {
    switch (command_) {
    case CMD_TIME_CONSTANT:
        time_constant_ = args_[0];
        break;
    case CMD_DMA_OUTPUT_8:
        // The length comes low byte first and is one less than the byte count: 0xFF, 0x07 gives
        // 0x07FF + 1 = 2048.
        start_playback(static_cast<uint32_t>(args_[0] | (args_[1] << 8)) + 1, now_ns);
        break;
    case CMD_HALT_DMA:
        if (play_.active && !play_.paused) {
            // Catch up before pausing, since advance does nothing once paused is set. This may
            // also end the block.
            advance(now_ns);
            play_.paused = true;
            play_.played_at_pause = static_cast<uint32_t>(
                std::min<int64_t>(play_.length, (now_ns - play_.start_ns) / play_.period_ns));
        }
        break;
    case CMD_CONTINUE_DMA:
        if (play_.active && play_.paused) {
            play_.paused = false;
            // Time spent halted must not count as played: after 1000 bytes of 90000 ns, the start
            // is put 90 ms before now.
            play_.start_ns = now_ns - play_.played_at_pause * play_.period_ns;
            begin_output(now_ns);
        }
        break;
    case CMD_SPEAKER_ON:
        speaker_ = true;
        break;
    case CMD_SPEAKER_OFF:
        speaker_ = false;
        break;
    case CMD_SPEAKER_STATUS:
        output_.push_back(speaker_ ? 0xFF : 0x00);
        break;
    case CMD_IDENTIFY:
        output_.push_back(static_cast<uint8_t>(~args_[0]));
        break;
    case CMD_VERSION:
        output_.push_back(DSP_VERSION_MAJOR);
        output_.push_back(DSP_VERSION_MINOR);
        break;
    case CMD_WRITE_TEST:
        test_register_ = args_[0];
        break;
    case CMD_READ_TEST:
        output_.push_back(test_register_);
        break;
    case CMD_FORCE_IRQ:
        raise_irq();
        break;
    default: // commands of later cards and recording: not on this card
        break;
    }
}

void SoundBlaster::start_playback(uint32_t length, int64_t now_ns) {
    play_ = {};
    play_.active = true;
    play_.start_ns = now_ns;
    // A time constant of 166 gives 90000 ns a byte, logged as 11111 Hz. At the 8-bit maximum of
    // 255 the period is still 1000 ns, so later divisions by it never meet zero.
    play_.period_ns = (256 - time_constant_) * int64_t{1000};
    play_.length = length;
    fetched_.clear();
    if (log_) {
        SbBlock block;
        block.start_ns = now_ns;
        block.rate_hz = 1000000 / (256 - time_constant_);
        block.length = length;
        log_->push_back(std::move(block));
    }
    begin_output(now_ns);
    advance(now_ns);
}

void SoundBlaster::begin_output(int64_t now_ns) {
    std::lock_guard lock(audio_.mutex());
    audio_.sb_begin(now_ns, play_.start_ns, play_.period_ns, play_.length, speaker_);
    // At a fresh start fetched_ is empty; after a halt it refills the output with bytes that DMA
    // will not deliver a second time.
    for (uint8_t b : fetched_)
        audio_.sb_byte(b);
}

int64_t SoundBlaster::next_event_ns(int64_t now_ns) const {
    const int64_t end = play_.start_ns + int64_t{play_.length} * play_.period_ns;
    if (play_.fetched >= play_.length)
        return std::max(end, now_ns);
    // Fetch again when half the lookahead has been played.
    const int64_t refill =
        play_.start_ns + int64_t{play_.fetched} * play_.period_ns - LOOKAHEAD_NS / 2;
    // With 556 bytes of 90000 ns fetched, the refill falls at 50.04 - 25 = 25.04 ms after the
    // start. A time already past becomes now.
    return std::max(std::min(end, refill), now_ns);
}

void SoundBlaster::advance(int64_t now_ns) {
    if (!playing())
        return;
    const int64_t elapsed = now_ns - play_.start_ns;
    // At 90000 ns a byte, the first call wants 50000000 / 90000 + 1 = 556 bytes, capped at the
    // block's length.
    const auto wanted = static_cast<uint32_t>(
        std::min<int64_t>(play_.length, (elapsed + LOOKAHEAD_NS) / play_.period_ns + 1));
    if (play_.fetched < wanted) {
        std::lock_guard lock(audio_.mutex());
        while (play_.fetched < wanted) {
            const auto byte = dma_.fetch(dma_channel_);
            if (!byte)
                break; // the DSP waits for a DMA that does not come
            fetched_.push_back(*byte);
            audio_.sb_byte(*byte);
            if (log_ && !log_->empty())
                log_->back().bytes.push_back(*byte);
            ++play_.fetched;
        }
    }
    // Fetching runs ahead of the sound, so the interrupt waits for the last byte's time as well. A
    // block short of bytes stays active.
    if (play_.fetched == play_.length && elapsed >= play_.length * play_.period_ns) {
        play_.active = false;
        if (log_ && !log_->empty())
            log_->back().completed = true;
        raise_irq();
    }
}

} // namespace pc
