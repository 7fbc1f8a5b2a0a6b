// The 1 MiB real-mode address space and the far heap in conventional memory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace pc {

constexpr uint32_t MEMORY_BYTES = 0x100000;
constexpr uint32_t VGA_ADDRESS = 0xA0000;
constexpr uint32_t TEXT_ADDRESS = 0xB8000;

class Memory {
  public:
    Memory();

    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    // Host view of [address, address + length); null when any of it lies outside 1 MiB.
    uint8_t* span(uint32_t address, uint32_t length);
    uint8_t read(uint32_t address) const; // 0xFF outside 1 MiB, as an empty bus reads

    // Far heap: paragraph-aligned blocks (segment:0000) between HEAP_FIRST and HEAP_END
    // segments. The bookkeeping lives on the host, out of the program's reach.
    uint16_t allocate(uint32_t bytes); // segment, or 0 when there is no room
    bool release(uint16_t segment);    // false for a segment that is not a block's start
    uint32_t largest_free_bytes() const;

    static constexpr uint16_t HEAP_FIRST = 0x1000; // below: DOS and the program's own image
    static constexpr uint16_t HEAP_END = 0xA000;   // VGA memory starts here

  private:
    struct Unmap {
        void operator()(uint8_t* bytes) const;
    };
    std::unique_ptr<uint8_t[], Unmap> bytes_;
    std::map<uint16_t, uint32_t> blocks_; // start segment -> paragraphs
};

} // namespace pc
