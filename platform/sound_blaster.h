// A Sound Blaster 2.0 DSP: reset handshake, command and data ports, 8-bit single-cycle DMA
// output, and the interrupt at the end of a block.
#pragma once

#include "platform/audio.h"
#include "platform/dma.h"
#include "platform/pic.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace pc {

namespace sb_port { // offsets from the base port
constexpr uint16_t RESET = 0x06;
constexpr uint16_t READ_DATA = 0x0A;
constexpr uint16_t WRITE = 0x0C;       // write: command or data; read: write-buffer status
constexpr uint16_t READ_STATUS = 0x0E; // bit 7: data to read; reading it acknowledges the IRQ
} // namespace sb_port

constexpr uint8_t DSP_VERSION_MAJOR = 2;
constexpr uint8_t DSP_VERSION_MINOR = 1;

// One block the DSP played by DMA.
struct SbBlock {
    int64_t start_ns = 0;
    uint32_t rate_hz = 0;       // 1,000,000 / (256 - time constant)
    uint32_t length = 0;        // bytes the program asked for
    std::vector<uint8_t> bytes; // bytes that came through DMA
    bool completed = false;     // all played and the interrupt raised
};

class SoundBlaster {
  public:
    SoundBlaster(int irq_line, int dma_channel, Dma8237& dma, Pic8259Pair& pic, AudioOutput& audio);

    uint8_t read(uint16_t offset, int64_t now_ns);
    void write(uint16_t offset, uint8_t value, int64_t now_ns);
    // Moves a playback on to `now`: fetches its bytes through DMA and raises the interrupt when
    // the block has played.
    void advance(int64_t now_ns);
    // A playback is running, so advance has work to do.
    bool playing() const { return play_.active && !play_.paused; }
    // When a running playback next needs advance: more bytes to fetch, or the end of its block.
    int64_t next_event_ns(int64_t now_ns) const;
    void record_blocks(std::vector<SbBlock>* log) { log_ = log; }

  private:
    void command(uint8_t value, int64_t now_ns);
    void run_command(int64_t now_ns);
    void start_playback(uint32_t length, int64_t now_ns);
    // Hands the playback so far to the speaker: at its start, or again after a halt.
    void begin_output(int64_t now_ns);
    void raise_irq();
    void reset();
    void check_reset_done(int64_t now_ns);

    int irq_line_;
    int dma_channel_;
    Dma8237& dma_;
    Pic8259Pair& pic_;
    AudioOutput& audio_;
    std::vector<SbBlock>* log_ = nullptr;

    bool in_reset_ = false;
    int64_t reset_done_ns_ = -1;
    std::deque<uint8_t> output_;
    uint8_t last_output_ = 0xAA;
    uint8_t command_ = 0;
    std::vector<uint8_t> args_;
    size_t args_needed_ = 0;
    uint8_t time_constant_ = 0;
    bool speaker_ = false;
    uint8_t test_register_ = 0;
    bool irq_raised_ = false;

    struct Playback {
        bool active = false;
        bool paused = false;
        int64_t start_ns = 0; // when byte 0 started (moved on at a resume)
        int64_t period_ns = 0;
        uint32_t length = 0;
        uint32_t fetched = 0;
        uint32_t played_at_pause = 0;
    } play_;
    std::vector<uint8_t> fetched_; // the bytes of the playback, for a resume after a halt
};

} // namespace pc
