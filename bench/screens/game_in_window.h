// The game on one of its screens in its window, measured from beside it: the whole process (every
// thread: the game's, the audio thread's synthesis, SDL's) and the X server, over the same wall
// time, in a child process per run. Used by idle_menu, idle_port and pointer_sweep.
#pragma once

#include <atomic>
#include <functional>

#include "game_window.h"

enum class Sound { OFF, CLASSIC, NUKED };

// A hand on the pointer while the figures are taken: moves it over the window until told to stop.
using PointerHand = void (*)(unsigned long x_window, int width, int height,
                             const std::atomic<bool>& stop);

struct GameFigures {
    // Medians of the runs: the whole process, the X server, the game's own thread.
    double process_percent = -1, server_percent = -1, program_percent = -1;
};

// Medians over the runs, each in a fresh child process.
GameFigures measure_game(Sound sound, void (*enter_screen)(), const BenchOptions& options,
                         const BenchDisplay& display, PointerHand hand = nullptr);

void print_game_figures(const char* label, const GameFigures& figures);

// Medians for sound off, the classic and the Nuked FM core, one line each.
void print_every_sound(void (*enter_screen)(), const BenchOptions& options,
                       const BenchDisplay& display);

// A game bench's main: its options and display, the heading "<name>: <what>, N s per run,
// medians of M runs, display D", what measure prints, and the aim the figures are read against.
int run_game_bench(
    int argc, char** argv, const char* name, const char* what, const char* aim,
    const std::function<void(const BenchOptions& options, const BenchDisplay& display)>& measure);

// The port screen of a new voyage, with the mouse found as the main menu finds it.
void sit_on_the_port_screen();
