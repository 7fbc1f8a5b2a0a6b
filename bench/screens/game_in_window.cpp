/*
 * Measures what the game costs in CPU on one screen, one child process per run. measure_game fills
 * the global run, then starts a child in which measure_here builds the machine and runs program on
 * it. That starts measure_then_quit on a thread of its own and enters the screen, which holds the
 * program thread until the measurer has stored the shares in run and asked the machine to quit.
 * The child hands three percentages back and the parent takes medians, so run must be filled
 * before each child starts.
 */
#include "game_in_window.h"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "config.h"
#include "cpu_time.h"
#include "cursor.h"
#include "digital.h"
#include "display.h"
#include "font.h"
#include "machine.h"
#include "mouse_calls.h"
#include "music.h"
#include "new_voyage.h"
#include "port.h"
#include "save.h"
#include "sdl_frontend.h"
#include "startup.h"
#include "x_window.h"

namespace {

const char* sound_name(Sound sound) {
    return sound == Sound::OFF ? "sound off" : sound == Sound::CLASSIC ? "classic FM" : "Nuked FM";
}

// Keeps the work of starting up and first drawing the screen out of the figures.
constexpr auto SETTLE_TIME = std::chrono::seconds(1);

// The first five fields are the parent's orders to the child; the rest is filled in within the
// child. A share of -1 means not measured.
struct Run {
    void (*enter_screen)() = nullptr;
    PointerHand hand = nullptr;
    int seconds = 10;
    pid_t server_pid = -1;
    bool name_path = false;
    pc::SdlFrontend* frontend = nullptr;
    clockid_t program_clock{};
    double process_share = -1, server_share = -1, program_share = -1;
};

Run run;

void measure_then_quit(pc::Machine* machine, unsigned long x_window, int width, int height) {
    // The hand moves the pointer over the window only once it can be seen.
    if (run.hand && !wait_until_viewable(x_window, std::chrono::seconds(20)))
        std::fprintf(stderr, "the window was never shown: the pointer misses it\n");
    std::this_thread::sleep_for(SETTLE_TIME);
    std::atomic<bool> stop{false};
    clockid_t hand_clock{};
    std::thread hand;
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    const double server_start = process_cpu_seconds(run.server_pid);
    const double program_start = cpu_seconds(run.program_clock);
    // Started after the first readings, so all the CPU time on the hand's own clock lies inside
    // the measured stretch and can be subtracted whole.
    if (run.hand) {
        hand = std::thread(run.hand, x_window, width, height, std::cref(stop));
        pthread_getcpuclockid(hand.native_handle(), &hand_clock);
    }
    std::this_thread::sleep_for(std::chrono::seconds(run.seconds));
    // The hand stands for the user: its own work is not the game's.
    const double hand_cpu = run.hand ? cpu_seconds(hand_clock) : 0;
    const double cpu_end = cpu_seconds();
    const double server_end = process_cpu_seconds(run.server_pid);
    const double program_end = cpu_seconds(run.program_clock);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Only after the readings, because a joined thread's CPU clock can no longer be read. The join
    // must come before this function returns, since the hand holds a reference to the local stop.
    stop = true;
    if (hand.joinable())
        hand.join();
    // For example, 0.9 s of process CPU with 0.1 s of it the hand's, over 10 s, gives 0.08,
    // printed as 8 %.
    run.process_share = (cpu_end - cpu_start - hand_cpu) / wall;
    run.program_share = (program_end - program_start) / wall;
    if (run.server_pid > 0 && server_start >= 0 && server_end >= 0)
        run.server_share = (server_end - server_start) / wall;
    // Last, because measure_here reads the shares once the machine has stopped.
    machine->request_quit();
}

int program() {
    set_video_mode(VIDEO_MODE_GRAPHICS);
    start_facilities();
    SDL_Window* window = run.frontend->window();
    if (run.name_path)
        std::printf("  drawing: %s\n", drawing_path(window).c_str());
    const unsigned long x_window = x_window_of(window);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // Taken here because pthread_self names the calling thread, the one that goes on to run the
    // screen.
    pthread_getcpuclockid(pthread_self(), &run.program_clock);
    std::thread measurer(measure_then_quit, pc::current_machine(), x_window, width, height);
    // Detached, since destroying a joinable std::thread when program returns would terminate the
    // process.
    measurer.detach();
    run.enter_screen();
    return 0;
}

// One run, as run_in_window starts the game, in this (child) process.
std::vector<double> measure_here(Sound sound) {
    // Both drivers are chosen before the frontend and the audio exist, as SDL reads these
    // variables when it opens them.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::current_path(VELMARO_DATA_DIR);
    sound_enabled = sound == Sound::OFF ? 0 : 1;
    pc::SdlFrontend frontend("Velmaro");
    run.frontend = &frontend;
    pc::RealClock clock;
    pc::Machine machine(pc::HardwareConfig{}, clock, frontend);
    pc::SdlAudio audio(machine, sound == Sound::NUKED ? pc::OplCore::NUKED : pc::OplCore::CLASSIC);
    machine.run(program);
    // The measurer may still be on its way out of request_quit.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // measure_game reads these by position: process, server, program. An unmeasured server share
    // of -1 becomes -100, still negative and so still recognised.
    return {run.process_share * 100, run.server_share * 100, run.program_share * 100};
}

} // namespace

GameFigures measure_game(Sound sound, void (*enter_screen)(), const BenchOptions& options,
                         const BenchDisplay& display, PointerHand hand) {
    std::vector<double> process, server, program;
    for (int i = 0; i < options.runs; ++i) {
        run.enter_screen = enter_screen;
        run.hand = hand;
        run.seconds = options.seconds;
        run.server_pid = display.server_pid();
        run.name_path = i == 0;
        const std::vector<double> figures =
            figures_from_child([sound] { return measure_here(sound); });
        // A child that did not deliver all three figures is left out, so the medians may rest on
        // fewer runs than asked for.
        if (figures.size() != 3)
            continue;
        process.push_back(figures[0]);
        program.push_back(figures[2]);
        if (figures[1] >= 0)
            server.push_back(figures[1]);
    }
    return {median(process), median(server), median(program)};
}

// The program thread is already part of the process and is not added again; a negative server
// figure adds nothing to the sum.
void print_game_figures(const char* label, const GameFigures& figures) {
    std::printf("  %-12s game process %6.2f %% (its program thread %5.2f %%)   X server %6.2f %%   "
                "together %6.2f %% of a core\n",
                label, figures.process_percent, figures.program_percent, figures.server_percent,
                figures.process_percent + std::max(0.0, figures.server_percent));
}

void print_every_sound(void (*enter_screen)(), const BenchOptions& options,
                       const BenchDisplay& display) {
    for (Sound sound : {Sound::OFF, Sound::CLASSIC, Sound::NUKED}) {
        print_game_figures(sound_name(sound), measure_game(sound, enter_screen, options, display));
    }
}

// Answers 2 for bad options, 1 without a display and 0 once measured. The aim is only printed, so
// missing it does not change the exit status.
int run_game_bench(
    int argc, char** argv, const char* name, const char* what, const char* aim,
    const std::function<void(const BenchOptions& options, const BenchDisplay& display)>& measure) {
    BenchOptions options;
    if (!parse_bench_options(argc, argv, options)) {
        return 2;
    }
    BenchDisplay display(options.display);
    if (!display.ready()) {
        std::fprintf(stderr, "%s: needs Xvfb or --display\n", name);
        return 1;
    }
    std::printf("%s: %s, %d s per run, medians of %d runs, display %s\n", name, what,
                options.seconds, options.runs, display.name().c_str());
    measure(options, display);
    std::printf("  %s\n", aim);
    return 0;
}

// Serves as an enter_screen function: program has already set the video mode and started the
// facilities when it is called.
void sit_on_the_port_screen() {
    find_mouse();
    new_voyage();
    // As the form starts it: nothing to lose, so closing the window ends the game.
    forget_unsaved_changes();
    run_port_screen();
}
