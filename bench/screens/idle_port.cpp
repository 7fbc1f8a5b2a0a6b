// CPU used while the game sits on the port screen in its window with the main song playing and
// nobody touching mouse or keyboard: the whole game process and the X server, with sound off,
// the classic FM core and the Nuked core. Options: --display :N (default: a private Xvfb),
// --runs N, --seconds N.
#include "bench/screens/game_in_window.h"
#include "game/screens/port.h"

namespace {

void sit_on_the_port_screen() {
    mouse_present = mouse_reset();
    mouse_set_range();
    new_voyage();
    play_main_song();
    run_port_screen();
}

} // namespace

int main(int argc, char** argv) {
    BenchOptions options;
    if (!parse_bench_options(argc, argv, options))
        return 2;
    BenchDisplay display(options.display);
    if (!display.ready()) {
        std::fprintf(stderr, "idle_port: needs Xvfb or --display\n");
        return 1;
    }
    std::printf("idle_port: the port screen with the main song, untouched, %d s per run, medians "
                "of %d runs, display %s\n",
                options.seconds, options.runs, display.name().c_str());
    for (Sound sound : {Sound::OFF, Sound::CLASSIC, Sound::NUKED})
        print_game_figures(sound_name(sound),
                           measure_game(sound, sit_on_the_port_screen, options, display));
    std::printf("  aims: game process below 1 %% with the classic core, below 2.5 %% with Nuked\n");
    return 0;
}
