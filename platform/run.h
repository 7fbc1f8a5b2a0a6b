// Starting a program on the machine. The program's main runs on the calling thread; dos_exit
// (and closing the window) end it through the runner, which answers the exit code.
#pragma once

#include "platform/pc.h"

#include <cstdint>

namespace pc {

using ProgramMain = int (*)();

// The window's picture in the title bar and task switcher: width x height pixels of
// 0xAARRGGBB, row by row. Without pixels the window keeps the desktop's default.
struct WindowIcon {
    int width = 0, height = 0;
    const uint32_t* argb = nullptr;
};

// The game: an SDL window with audio, real time.
int run_in_window(const char* title, const HardwareConfig& config, ProgramMain program,
                  const WindowIcon& icon = {});

// setup and QUILMOR: the 80 x 25 text screen in the user's terminal, real time.
int run_in_terminal(const HardwareConfig& config, ProgramMain program);

} // namespace pc
