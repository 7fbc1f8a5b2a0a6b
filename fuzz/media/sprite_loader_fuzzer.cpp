// Arbitrary bytes as a sprite file, loaded as a ship sprite and as the cursor: the loader
// answers an error text or a sprite (the cursor also its fatal errors), and drawing whatever
// loaded stays on the screen and inside the pixel block.
#include <cstddef>
#include <cstdint>

#include "fuzz/media/fuzz_scratch.h"
#include "game/media/sprite.h"
#include "platform/headless.h"

namespace {

int16_t x, y, scale, frame;

int load_and_draw() {
    Sprite sprite;
    if (sprite_load("CURSOR.SPR", &sprite)) {
        sprite_draw_scaled(&sprite, x, y, frame, scale);
        sprite_free(&sprite);
    }
    // A fatal error leaves the cursor's pixels held (the program would end there).
    sprite_free(&cursor_sprite);
    cursor_loaded = 0;
    cursor_visible = 0;
    cursor_load(); // may end the program through fatal_error, which reads one key
    cursor_show(x, y);
    cursor_move(static_cast<int16_t>(319 - x), static_cast<int16_t>(199 - y));
    cursor_free();
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_arguments(argc, argv, {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratchDirectory scratch;
    static pc::Headless harness;
    Sprite probe;
    sprite_reset(&probe);
    if (!sprite_read_header(data, size, &probe)) {
        return 0;
    }
    write_fuzz_input("CURSOR.SPR", data, size);
    x = static_cast<int16_t>(data[9] * 2 - 200);
    y = static_cast<int16_t>(data[10] * 2 - 200);
    scale = static_cast<int16_t>(data[11] % 12 - 2);
    frame = static_cast<int16_t>(data[12] % 10 - 1);
    // On this thread, with the key for the fatal error's wait already typed, so nothing waits
    // for the harness.
    pc::Machine& machine = harness.machine();
    if (machine.keys_waiting() == 0) {
        machine.press_key(0x1C0D);
    }
    machine.run(load_and_draw);
    return 0;
}
