// CPU used while the game sits on its main menu in the window and nobody touches mouse or
// keyboard: the whole game process and the X server, with sound off, the classic FM core and
// the Nuked core. Options: --display :N (default: a private Xvfb), --runs N, --seconds N.
#include "front_end.h"
#include "game_in_window.h"
#include "music.h"

namespace {

void sit_on_the_main_menu() {
    // As after the title screen: the intro song goes on under the menu.
    play_intro_song();
    run_main_menu();
}

} // namespace

int main(int argc, char** argv) {
    return run_game_bench(argc, argv, "idle_menu", "the main menu, untouched",
                          "aim: game process below 0.3 % with sound off",
                          [](const BenchOptions& options, const BenchDisplay& display) {
                              print_every_sound(sit_on_the_main_menu, options, display);
                          });
}
