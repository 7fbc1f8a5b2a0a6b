/*
 * Keeps the register side of the FM chip: a data write goes to the register latched by the last
 * address write, into the log if one is set, and on to the synthesis. The two timers have no clock
 * of their own; control writes and status reads first bring them up to the caller's now_ns, so the
 * flags are as fresh as the last such call.
 */
#include "platform/opl2.h"

namespace pc {
namespace {

constexpr uint8_t REG_TIMER1 = 0x02;
constexpr uint8_t REG_TIMER2 = 0x03;
constexpr uint8_t REG_TIMER_CONTROL = 0x04;
constexpr uint8_t CONTROL_RESET_FLAGS = 0x80;
constexpr uint8_t CONTROL_MASK1 = 0x40, CONTROL_MASK2 = 0x20;
constexpr uint8_t CONTROL_START1 = 0x01, CONTROL_START2 = 0x02;
constexpr int64_t TIMER_STEP_NS[2] = {80000, 320000};
// Bits 1 and 2 of the status read back set on an OPL2 (an OPL3 reads them clear).
constexpr uint8_t STATUS_FIXED_BITS = 0x06;

} // namespace

void Opl2::write_data(uint8_t value, int64_t now_ns) {
    if (log_)
        log_->push_back({now_ns, address_, value});
    switch (address_) {
    case REG_TIMER1:
        timers_[0].preset = value;
        break;
    case REG_TIMER2:
        timers_[1].preset = value;
        break;
    case REG_TIMER_CONTROL:
        control(value, now_ns);
        break;
    default:
        break;
    }
    std::lock_guard lock(audio_.mutex());
    audio_.opl_write(now_ns, address_, value);
}

void Opl2::update_timers(int64_t now_ns) {
    for (int i = 0; i < 2; ++i) {
        Timer& t = timers_[i];
        if (!t.running || now_ns < t.next_overflow_ns)
            continue;
        if (!t.masked)
            t.flag = true;
        // The counter reloads its preset and keeps running.
        const int64_t period = (256 - t.preset) * TIMER_STEP_NS[i];
        // Missed overflows are skipped in one step that keeps the phase: timer 1 with preset 0 has
        // a period of 20.48 ms, so an overflow due at 20.48 ms and seen at 50 ms is next due at
        // 61.44 ms.
        t.next_overflow_ns += ((now_ns - t.next_overflow_ns) / period + 1) * period;
    }
}

void Opl2::control(uint8_t value, int64_t now_ns) {
    // Overflows already due are settled under the old masks before this write changes them.
    update_timers(now_ns);
    if (value & CONTROL_RESET_FLAGS) {
        // The reset bit clears the flags; the other bits of this write are ignored.
        timers_[0].flag = timers_[1].flag = false;
        return;
    }
    timers_[0].masked = value & CONTROL_MASK1;
    timers_[1].masked = value & CONTROL_MASK2;
    const bool start[2] = {(value & CONTROL_START1) != 0, (value & CONTROL_START2) != 0};
    for (int i = 0; i < 2; ++i) {
        Timer& t = timers_[i];
        // A running timer keeps its phase when started again.
        if (start[i] && !t.running)
            t.next_overflow_ns = now_ns + (256 - t.preset) * TIMER_STEP_NS[i];
        t.running = start[i];
    }
}

int64_t Opl2::next_timer_flag_ns() const {
    int64_t next = -1;
    // A raised flag stays up until reset, so its timer cannot change the status again.
    for (const Timer& t : timers_)
        if (t.running && !t.masked && !t.flag && (next < 0 || t.next_overflow_ns < next))
            next = t.next_overflow_ns;
    return next;
}

uint8_t Opl2::read_status(int64_t now_ns) {
    update_timers(now_ns);
    uint8_t status = STATUS_FIXED_BITS;
    if (timers_[0].flag)
        status |= 0x40;
    if (timers_[1].flag)
        status |= 0x20;
    if (status & 0x60)
        status |= 0x80;
    return status;
}

} // namespace pc
