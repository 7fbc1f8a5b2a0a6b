// CPU used by the process while the game sits on the port screen in its window on a virtual
// display, with the main song playing and nobody touching mouse or keyboard, for ten seconds.
// Printed as a share of one core; the budget is 2 %.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include "bench/support/cpu_time.h"
#include "common/config.h"
#include "game/media/digital.h"
#include "game/media/display.h"
#include "game/media/font.h"
#include "game/media/music.h"
#include "game/media/sprite.h"
#include "game/screens/port.h"
#include "game/state/game_state.h"
#include "game/state/new_voyage.h"
#include "game/state/startup.h"
#include "platform/machine.h"
#include "platform/run.h"
#include "tests/platform_frontends/virtual_display.h"

namespace {

constexpr auto SETTLE_TIME = std::chrono::seconds(1);
constexpr auto MEASURED_TIME = std::chrono::seconds(10);

std::atomic<double> cpu_share{-1};
std::atomic<double> program_share{-1};

// Measures from beside the game, then closes the window, which ends the program. The game's
// own thread is measured apart from the rest, which is mostly the audio thread's synthesis.
void measure_then_quit(pc::Machine* machine, clockid_t program_clock) {
    std::this_thread::sleep_for(SETTLE_TIME);
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    const double program_start = cpu_seconds(program_clock);
    std::this_thread::sleep_for(MEASURED_TIME);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu_share = (cpu_seconds() - cpu_start) / wall;
    program_share = (cpu_seconds(program_clock) - program_start) / wall;
    machine->request_quit();
}

int sit_on_the_port_screen() {
    sound_enabled = 1;
    set_video_mode(VIDEO_MODE_GRAPHICS);
    music_start();
    digital_start();
    load_game_font();
    cursor_load();
    mouse_present = mouse_reset();
    mouse_set_range();
    reset_new_voyage_form();
    new_voyage();
    play_main_song();
    clockid_t program_clock{};
    pthread_getcpuclockid(pthread_self(), &program_clock);
    std::thread measurer(measure_then_quit, pc::current_machine(), program_clock);
    measurer.detach();
    run_port_screen();
    return 0;
}

} // namespace

int main() {
    VirtualDisplay display;
    if (!display.started()) {
        std::fprintf(stderr, "idle_port: needs Xvfb for a virtual display\n");
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::current_path(VELMARO_DATA_DIR);
    pc::WindowOptions window;
    if (const char* core = std::getenv("VELMARO_OPL_CORE"); core && std::strcmp(core, "nuked") == 0)
        window.opl_core = pc::OplCore::NUKED;
    pc::run_in_window("idle_port", pc::HardwareConfig{}, pc::DosOptions{}, window,
                      sit_on_the_port_screen);
    std::printf("idle_port: port screen with the main song for %lld s on display %s\n",
                static_cast<long long>(MEASURED_TIME.count()), display.name().c_str());
    std::printf("  CPU: %.2f %% of one core (budget 2 %%)\n", cpu_share.load() * 100);
    std::printf("  of which the game's own thread: %.2f %% (the rest: audio thread, synthesis)\n",
                program_share.load() * 100);
    return 0;
}
