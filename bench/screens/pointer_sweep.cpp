// CPU used while the pointer moves without a pause over the port screen for the measured time
// (sound off), which changes the game's frame at every 60 Hz step: the whole game process and
// the X server. The pointer is moved on the X server as a hand would move it. Options:
// --display :N (default: a private Xvfb), --runs N, --seconds N.
#include "game_in_window.h"
#include "x_window.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// A slow figure of eight across the window, one step every 60th of a second.
void sweep(unsigned long x_window, int width, int height, const std::atomic<bool>& stop) {
    auto next = std::chrono::steady_clock::now();
    for (int step = 0; !stop; ++step) {
        const double t = step / 60.0;
        const int px = static_cast<int>(width * (0.5 + 0.4 * std::sin(t * 1.3)));
        const int py = static_cast<int>(height * (0.5 + 0.4 * std::sin(t * 2.6)));
        if (!warp_pointer(x_window, px, py))
            break;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    close_pointer_hand();
}

} // namespace

int main(int argc, char** argv) {
    return run_game_bench(
        argc, argv, "pointer_sweep", "the pointer sweeping over the port screen at 60 Hz",
        "aim: game process below 10 % of a core with llvmpipe",
        [](const BenchOptions& options, const BenchDisplay& display) {
            print_game_figures("sweeping", measure_game(Sound::OFF, sit_on_the_port_screen, options,
                                                        display, sweep));
        });
}
