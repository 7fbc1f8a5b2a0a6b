// Arbitrary bytes as an effect file: the loader answers one of its error texts or a sample
// holding exactly the file's bytes inside its block without crossing a 64 KiB page, and
// freeing it gives the far heap back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/media/fuzz_scratch.h"
#include "game/media/digital.h"
#include "platform/devices.h"
#include "platform/headless.h"

namespace {

constexpr uint32_t EFFECT_LIMIT = 60000;

const uint8_t* input;
size_t input_size;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

int load() {
    pc::Memory& memory = pc::current_machine()->devices().memory;
    const uint32_t free_before = memory.largest_free_bytes();
    Sample sample{};
    if (!sample_load("FUZZ.RAW", &sample, EFFECT_LIMIT)) {
        require(input_size == 0 || input_size > EFFECT_LIMIT);
        require(std::strcmp(sound_error_text(),
                            input_size == 0 ? "RAW FILE EMPTY" : "RAW FILE TOO LARGE") == 0);
        require(sample.block.is_null() && sample.length == 0);
    } else {
        require(sample.length == input_size);
        const uint32_t block = pc::physical_address(sample.block);
        const uint32_t data = pc::physical_address(sample.data);
        require(data >= block && data + sample.length <= block + sample.length + 65536);
        require((data & 0xFFFF) + sample.length <= 0x10000);
        const uint8_t* bytes = pc::host_pointer(sample.data, sample.length);
        require(bytes != nullptr && std::memcmp(bytes, input, input_size) == 0);
        sample_free(&sample);
    }
    require(memory.largest_free_bytes() == free_before);
    return 0;
}

} // namespace

// Inputs longer than the effect limit reach the "too large" answer: libFuzzer's own default
// stops at 4096 bytes, and would otherwise grow its inputs towards the limit only slowly.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_arguments(argc, argv, {"-max_len=65536", "-len_control=0"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratchDirectory scratch;
    static pc::Headless harness;
    write_fuzz_input("FUZZ.RAW", data, size);
    input = data;
    input_size = size;
    harness.machine().run(load);
    return 0;
}
