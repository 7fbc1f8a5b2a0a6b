// The keyboard buffer: the BIOS's 15 keys as programs see them, and behind it a host queue
// that keeps what the BIOS buffer has no room for, moved forward in order as the program reads.
// A paste or a burst of keys then arrives whole instead of losing everything past the 15th.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace pc {

constexpr size_t KEY_BUFFER_CAPACITY = 15;       // the BIOS buffer holds 16 words, one always free
constexpr size_t HOST_KEY_QUEUE_CAPACITY = 4096; // keys waiting behind a full BIOS buffer

class KeyboardBuffer {
  public:
    // False when both are full: the key is dropped, and the caller rings the bell.
    bool push(uint16_t bios_code);
    bool empty() const { return keys_.empty(); }
    uint16_t front() const { return keys_.front(); }
    // Takes the oldest key; the oldest queued key moves into the freed place.
    void pop() { keys_.pop_front(); }
    size_t in_bios_buffer() const { return std::min(keys_.size(), KEY_BUFFER_CAPACITY); }

  private:
    // The first KEY_BUFFER_CAPACITY keys are the BIOS buffer, the rest the host queue.
    std::deque<uint16_t> keys_;
};

} // namespace pc
