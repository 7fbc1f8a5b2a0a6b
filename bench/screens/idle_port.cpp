// CPU used while the game sits on the port screen in its window with the main song playing and
// nobody touching mouse or keyboard: the whole game process and the X server, with sound off,
// the classic FM core and the Nuked core. Options: --display :N (default: a private Xvfb),
// --runs N, --seconds N.
#include "game_in_window.h"
#include "music.h"

namespace {

void sit_there_with_the_main_song() {
    play_main_song();
    sit_on_the_port_screen();
}

} // namespace

int main(int argc, char** argv) {
    return run_game_bench(
        argc, argv, "idle_port", "the port screen with the main song, untouched",
        "aims: game process below 1 % with the classic core, below 2.5 % with Nuked",
        [](const BenchOptions& options, const BenchDisplay& display) {
            print_every_sound(sit_there_with_the_main_song, options, display);
        });
}
