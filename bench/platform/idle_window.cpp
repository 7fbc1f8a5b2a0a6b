// CPU used by the process while a program waits for a key in the game's window on a virtual
// display: the program polls "is a key waiting" in a tight loop for ten seconds, as the game
// does on its menus. Printed as a share of one core; the budget is 2 %, the aim under 1 %.
#include "bench/support/cpu_time.h"
#include "platform/machine.h"
#include "platform/sdl_frontend.h"
#include "tests/platform_frontends/virtual_display.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr auto polling_time = std::chrono::seconds(10);
double cpu_share = 0;

int wait_for_key() {
    pc::bios_set_video_mode(0x13);
    uint8_t* vga = pc::host_pointer({pc::VGA_SEGMENT, 0}, 64000);
    for (int i = 0; i < 64000; ++i)
        vga[i] = static_cast<uint8_t>(i % 320);
    pc::delay_ms(200); // the first frames and the window settle before measuring

    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    while (std::chrono::steady_clock::now() - start < polling_time)
        if (pc::bios_key_waiting())
            pc::bios_read_key();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu_share = (cpu_seconds() - cpu_start) / wall;
    return 0;
}

// As run_in_window does, with the audio device and the OPL core chosen here.
double measure(const char* audio_driver, std::optional<pc::OplCore> core) {
    setenv("SDL_AUDIODRIVER", audio_driver, 1);
    cpu_share = -0.01;
    pc::SdlFrontend frontend("idle_window");
    pc::RealClock clock;
    pc::Machine machine(pc::HardwareConfig{}, clock, frontend);
    std::optional<pc::SdlAudio> audio;
    if (core)
        audio.emplace(machine, *core);
    machine.run(wait_for_key);
    return cpu_share * 100;
}

} // namespace

int main() {
    VirtualDisplay display;
    if (!display.started()) {
        std::fprintf(stderr, "idle_window: needs Xvfb for a virtual display\n");
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::printf("idle_window: key-polling loop for %lld s in the window on display %s\n",
                static_cast<long long>(polling_time.count()), display.name().c_str());
    std::printf("  CPU, no audio device (silent):        %5.2f %% of one core\n",
                measure("none", std::nullopt));
    // A sound device opens with the program's first sound, which this loop never makes.
    std::printf("  CPU, audio stream, Nuked OPL core:    %5.2f %% of one core\n",
                measure("dummy", pc::OplCore::NUKED));
    std::printf("  CPU, audio stream, classic OPL core:  %5.2f %% of one core\n",
                measure("dummy", pc::OplCore::CLASSIC));
    std::printf("  budget: at most 2 %%, aim under 1 %%\n");
    return 0;
}
