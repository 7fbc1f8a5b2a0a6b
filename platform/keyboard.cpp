#include "platform/keyboard.h"

namespace pc {

bool KeyboardBuffer::push(uint16_t bios_code) {
    // Keys queued on the host come first: a key must never overtake an older one.
    if (host_.empty() && bios_.size() < KEY_BUFFER_CAPACITY) {
        bios_.push_back(bios_code);
        return true;
    }
    if (host_.size() >= HOST_KEY_QUEUE_CAPACITY)
        return false;
    host_.push_back(bios_code);
    return true;
}

void KeyboardBuffer::pop() {
    bios_.pop_front();
    if (!host_.empty()) {
        bios_.push_back(host_.front());
        host_.pop_front();
    }
}

} // namespace pc
