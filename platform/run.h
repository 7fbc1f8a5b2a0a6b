// Starting a program on the machine. The program's main runs on the calling thread; dos_exit
// (and closing the window) end it through the runner, which answers the exit code.
#pragma once

#include "platform/pc.h"

namespace pc {

using ProgramMain = int (*)();

// How the game's window runs.
struct WindowOptions {
    int volume_percent = 100; // of the sound: 0 silent .. 100 full
};

// The game: an SDL window with audio, real time.
int run_in_window(const char* title, const HardwareConfig& config, ProgramMain program,
                  const WindowOptions& window = {});

// setup and QUILMOR: the 80 x 25 text screen in the user's terminal, real time.
int run_in_terminal(const HardwareConfig& config, ProgramMain program);

} // namespace pc
