/*
 * Appends a key behind those waiting, refusing it at 4111 (15 + 4096).
 */
#include "keyboard.h"

namespace pc {

bool KeyboardBuffer::push(uint16_t bios_code) {
    if (keys_.size() >= KEY_BUFFER_CAPACITY + HOST_KEY_QUEUE_CAPACITY)
        return false;
    keys_.push_back(bios_code);
    return true;
}

} // namespace pc
