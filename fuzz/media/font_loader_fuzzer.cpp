// Arbitrary bytes as a font file: the loader answers an error text or a font, and drawing
// with whatever loaded stays on the screen.
#include <cstddef>
#include <cstdint>

#include "font.h"
#include "headless.h"

namespace {

Font font;
int16_t x, y, background;
char text[65];

// Character codes from the input, at places taken from it, including ones off the screen.
int draw_everything() {
    font_draw_text(&font, x, y, text, 15, background);
    font_draw_text_centred(&font, x, static_cast<int16_t>(x - y), y, text, 15, 3);
    font_draw_text_shadow(&font, y, x, text, 15, 4);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pc::Headless harness;
    if (!font_load_bytes(data, size, "FUZZ.DFT", &font)) {
        return 0;
    }
    x = static_cast<int16_t>(data[9] * 3 - 300);
    y = static_cast<int16_t>(data[10] * 2 - 200);
    background = data[11] & 1 ? -1 : 3;
    for (size_t i = 0; i < sizeof text - 1; ++i) {
        const uint8_t code = data[(11 + i) % size];
        text[i] = static_cast<char>(code == 0 ? 200 : code);
    }
    // On this thread: no input is read, so nothing waits for the harness.
    harness.machine().run(draw_everything);
    return 0;
}
