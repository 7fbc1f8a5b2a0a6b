// The OPL2 FM chip at 0x388/0x389: address latch, register writes into the synthesis, and the
// status register with its two timers.
#pragma once

#include "platform/audio.h"

#include <cstdint>
#include <vector>

namespace pc {

namespace opl_port {
constexpr uint16_t ADDRESS = 0x388; // write: register number; read: status
constexpr uint16_t DATA = 0x389;
} // namespace opl_port

struct OplWrite {
    int64_t time_ns;
    uint8_t reg;
    uint8_t value;
};

class Opl2 {
  public:
    explicit Opl2(AudioOutput& audio) : audio_(audio) {}

    void write_address(uint8_t reg) { address_ = reg; }
    void write_data(uint8_t value, int64_t now_ns);
    uint8_t read_status(int64_t now_ns);
    // When the status next changes by itself (a running, unmasked timer raising its flag);
    // -1 when it will not.
    int64_t next_timer_flag_ns() const;
    void record_writes(std::vector<OplWrite>* log) { log_ = log; }

  private:
    struct Timer {
        uint8_t preset = 0;
        bool running = false;
        bool masked = false;
        bool flag = false;
        int64_t next_overflow_ns = 0;
    };
    void update_timers(int64_t now_ns);
    void control(uint8_t value, int64_t now_ns);

    AudioOutput& audio_;
    uint8_t address_ = 0;
    Timer timers_[2];
    std::vector<OplWrite>* log_ = nullptr;
};

} // namespace pc
