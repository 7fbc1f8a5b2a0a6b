// What the browser build's idle waits cost the game's own code: they unwind the program's stack
// to the browser and rewind it (Asyncify), which instruments every function that may be on the
// stack then. Wall time of full port-screen redraws (picture and palette read from disk,
// panels, texts, buttons) in WebAssembly under Node, built with and without the instrumentation
// (asyncify_cost.js, asyncify_cost_plain.js in <web build>/bench):
//   node --no-experimental-fetch <web build>/bench/asyncify_cost.js <native build>/data
#include "cursor.h"
#include "display.h"
#include "font.h"
#include "game_state.h"
#include "machine.h"
#include "new_voyage.h"
#include "port.h"
#include "quiet_frontend.h"
#include "sprite.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

// The fastest of several batches: other work on the machine only ever slows a batch down.
constexpr int BATCHES = 8;
constexpr int ROUNDS = 250;

double redraw_us = 0;

int measure() {
    set_video_mode(VIDEO_MODE_GRAPHICS);
    load_game_font();
    cursor_load();
    new_voyage();
    game_state.has_ship = 1;
    game_state.ship_type = 2;
    for (int batch = 0; batch < BATCHES; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < ROUNDS; ++i) {
            draw_port_screen(-1);
        }
        const std::chrono::duration<double, std::micro> spent =
            std::chrono::steady_clock::now() - start;
        const double per_round = spent.count() / ROUNDS;
        redraw_us = batch == 0 ? per_round : std::min(redraw_us, per_round);
    }
    cursor_free();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: asyncify_cost DATA_DIR\n");
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    pc::VirtualClock clock;
    QuietFrontend frontend;
    pc::DosOptions dos;
    dos.host_environment = false;
    pc::Machine machine(pc::HardwareConfig{}, clock, frontend, dos);
    if (machine.run(measure) != 0) {
        std::fprintf(stderr, "asyncify_cost: the measuring program failed\n");
        return 1;
    }
    std::printf("asyncify_cost (%s): port screen, full redraw: %.1f us (best of %d x %d rounds)\n",
                ASYNCIFY_BUILD, redraw_us, BATCHES, ROUNDS);
    return 0;
}
