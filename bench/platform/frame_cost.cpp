// The cost of one frame in the game's window through the real present path (the machine's quiet
// point, the frontend's conversion, scaling and upload to the X server), for one changed pixel,
// a moved 16 x 16 cursor, a whole changed frame and an unchanged frame. Per frame: CPU of the
// whole process (every thread, so a GL driver's workers count), wall time, and the X server's
// CPU. Options: --display :N (default: a private Xvfb), --frames N (per case, default 120).
#include "bench/support/cpu_time.h"
#include "bench/support/game_window.h"
#include "platform/machine.h"
#include "platform/sdl_frontend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

pc::SdlFrontend* frontend = nullptr;
pid_t server_pid = -1;
int frames = 120;

constexpr int CURSOR = 16;

uint8_t* screen() {
    return pc::host_pointer({pc::VGA_SEGMENT, 0}, 64000);
}

void picture(int seed) {
    uint8_t* vga = screen();
    for (int i = 0; i < 64000; ++i)
        vga[i] = static_cast<uint8_t>((i % 320) / 4 + (i / 320) / 4 + seed);
}

void change_pixel(int i) {
    screen()[(i * 97) % 64000] ^= 0x55;
}

// The game's cursor: the saved background goes back, the cursor is drawn a few pixels on.
void move_cursor(int i) {
    static uint8_t under[CURSOR * CURSOR];
    static int x = -1, y = 0;
    uint8_t* vga = screen();
    if (x >= 0)
        for (int row = 0; row < CURSOR; ++row)
            std::memcpy(vga + (y + row) * 320 + x, under + row * CURSOR, CURSOR);
    x = 20 + (i * 3) % 280;
    y = 20 + (i * 2) % 160;
    for (int row = 0; row < CURSOR; ++row) {
        std::memcpy(under + row * CURSOR, vga + (y + row) * 320 + x, CURSOR);
        for (int column = 0; column < CURSOR - row; ++column)
            vga[(y + row) * 320 + x + column] = 240 + (column + row) % 8;
    }
}

void change_everything(int i) {
    picture(i * 17 + 1);
}

void change_nothing(int) {}

struct CaseFigures {
    double cpu_ms = 0, wall_ms = 0, server_ms = 0;
};

CaseFigures measure(void (*change)(int)) {
    std::vector<double> cpu, wall;
    const double server_start = process_cpu_seconds(server_pid);
    for (int i = 0; i < frames; ++i) {
        // Past the frame interval, so the next quiet point presents.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        change(i);
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = cpu_seconds();
        pc::bios_key_waiting();
        cpu.push_back((cpu_seconds() - cpu_start) * 1000);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // Let the server finish with the last frame before its time is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double server_end = process_cpu_seconds(server_pid);
    CaseFigures figures{median(cpu), median(wall), -1};
    if (server_pid > 0)
        figures.server_ms = (server_end - server_start) * 1000 / frames;
    return figures;
}

int program() {
    pc::bios_set_video_mode(0x13);
    pc::outb(0x3C8, 0);
    for (int i = 0; i < 256; ++i) {
        pc::outb(0x3C9, static_cast<uint8_t>(i % 64));
        pc::outb(0x3C9, static_cast<uint8_t>((i * 3) % 64));
        pc::outb(0x3C9, static_cast<uint8_t>((i * 7) % 64));
    }
    picture(0);
    pc::delay_ms(300); // the window maps and settles
    int width = 0, height = 0;
    SDL_GetWindowSize(frontend->window(), &width, &height);
    std::printf("  window %d x %d, drawing: %s\n", width, height,
                drawing_path(frontend->window()).c_str());
    const struct {
        const char* name;
        void (*change)(int);
    } cases[] = {{"one changed pixel", change_pixel},
                 {"cursor moved", move_cursor},
                 {"whole frame changed", change_everything},
                 {"unchanged frame", change_nothing}};
    for (const auto& c : cases) {
        const CaseFigures f = measure(c.change);
        std::printf("  %-20s CPU %7.3f ms   wall %7.3f ms   X server %7.3f ms\n", c.name, f.cpu_ms,
                    f.wall_ms, f.server_ms);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string display_name;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--display") == 0)
            display_name = argv[i + 1];
        else if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::max(5, std::atoi(argv[i + 1]));
    }
    BenchDisplay display(display_name);
    if (!display.ready()) {
        std::fprintf(stderr, "frame_cost: needs Xvfb or --display\n");
        return 1;
    }
    server_pid = display.server_pid();
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::printf("frame_cost: medians of %d frames per case, display %s\n", frames,
                display.name().c_str());
    pc::SdlFrontend window("frame_cost");
    frontend = &window;
    pc::RealClock clock;
    pc::Machine machine(pc::HardwareConfig{}, clock, window);
    machine.run(program);
    std::printf("  aims: whole frame below 2 ms of CPU, cursor move below 0.5 ms (llvmpipe)\n");
    return 0;
}
