// CPU used while the game sits on its main menu in the window and nobody touches mouse or
// keyboard: the whole game process and the X server, with sound off, the classic FM core and
// the Nuked core. Options: --display :N (default: a private Xvfb), --runs N, --seconds N.
#include "bench/screens/game_in_window.h"
#include "game/screens/front_end.h"

namespace {

void sit_on_the_main_menu() {
    // As after the title screen: the intro song goes on under the menu.
    play_intro_song();
    run_main_menu();
}

} // namespace

int main(int argc, char** argv) {
    BenchOptions options;
    if (!parse_bench_options(argc, argv, options))
        return 2;
    BenchDisplay display(options.display);
    if (!display.ready()) {
        std::fprintf(stderr, "idle_menu: needs Xvfb or --display\n");
        return 1;
    }
    std::printf(
        "idle_menu: the main menu, untouched, %d s per run, medians of %d runs, display %s\n",
        options.seconds, options.runs, display.name().c_str());
    for (Sound sound : {Sound::OFF, Sound::CLASSIC, Sound::NUKED})
        print_game_figures(sound_name(sound),
                           measure_game(sound, sit_on_the_main_menu, options, display));
    std::printf("  aim: game process below 0.3 %% with sound off\n");
    return 0;
}
