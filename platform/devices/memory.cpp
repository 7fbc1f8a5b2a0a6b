#include "memory.h"

#include <sys/mman.h>

#include <new>

namespace pc {

// Pages of their own, which the system zeroes as the program first touches them: a machine is
// made for every test and fuzz input, and most of its megabyte is never used. (From the heap,
// a megabyte is written or, with the sanitizers, shadowed in full for each machine.)
Memory::Memory() {
    void* pages =
        mmap(nullptr, MEMORY_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    bytes_.reset(static_cast<uint8_t*>(pages));
}

void Memory::Unmap::operator()(uint8_t* bytes) const {
    munmap(bytes, MEMORY_BYTES);
}

uint8_t* Memory::span(uint32_t address, uint32_t length) {
    if (address > MEMORY_BYTES || length > MEMORY_BYTES - address)
        return nullptr;
    return bytes_.get() + address;
}

uint8_t Memory::read(uint32_t address) const {
    return address < MEMORY_BYTES ? bytes_[address] : 0xFF;
}

uint16_t Memory::allocate(uint32_t bytes) {
    if (bytes == 0 || bytes > MEMORY_BYTES)
        return 0;
    const uint32_t paragraphs = (bytes + 15) / 16;
    // First fit, as DOS allocates by default.
    uint32_t candidate = HEAP_FIRST;
    for (const auto& [segment, size] : blocks_) {
        if (segment >= candidate + paragraphs)
            break;
        candidate = segment + size;
    }
    if (candidate + paragraphs > HEAP_END)
        return 0;
    blocks_.emplace(static_cast<uint16_t>(candidate), paragraphs);
    return static_cast<uint16_t>(candidate);
}

bool Memory::release(uint16_t segment) {
    return blocks_.erase(segment) == 1;
}

uint32_t Memory::largest_free_bytes() const {
    uint32_t best = 0, start = HEAP_FIRST;
    for (const auto& [segment, size] : blocks_) {
        if (segment - start > best)
            best = segment - start;
        start = segment + size;
    }
    if (HEAP_END - start > best)
        best = HEAP_END - start;
    return best * 16;
}

} // namespace pc
