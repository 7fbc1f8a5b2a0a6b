// Starting a program on the machine. The program's main runs on the calling thread; dos_exit
// (and closing the window) end it through the runner, which answers the exit code.
#pragma once

#include "platform/opl_synth.h"
#include "platform/pc.h"

#include <string>

#include <cstdint>

namespace pc {

using ProgramMain = int (*)();

// The window's picture in the title bar and task switcher: width x height pixels of
// 0xAARRGGBB, row by row. Without pixels the window keeps the desktop's default.
struct WindowIcon {
    int width = 0, height = 0;
    const uint32_t* argb = nullptr;
};

struct DosOptions; // platform/machine.h

// How the game's window starts.
struct WindowOptions {
    bool fullscreen = false;
    // The window's size; 0: the largest whole multiple of 320 x 240 that fits the desktop.
    int width = 0, height = 0;
    OplCore opl_core = OplCore::CLASSIC;
    int volume_percent = 100; // of the sound: 0 silent .. 100 full
    WindowIcon icon;
    // F12 writes screenshots into <user_dir>/screenshots; empty: the current directory.
    std::string user_dir;
};

// The game: an SDL window with audio, real time. Without a display to open the window on, it
// says so on standard error and answers 1.
int run_in_window(const char* title, const HardwareConfig& config, const DosOptions& dos,
                  const WindowOptions& window, ProgramMain program);

// setup and QUILMOR: the 80 x 25 text screen in the user's terminal, real time.
int run_in_terminal(const HardwareConfig& config, const DosOptions& dos, ProgramMain program);

} // namespace pc
