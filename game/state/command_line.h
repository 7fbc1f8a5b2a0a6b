// The game's command line: where its files are, how its window starts, and sound for one run.
#pragma once

#include "platform/command_line.h"
#include "platform/run.h"

struct GameStart {
    pc::FilePlaces files;
    pc::WindowOptions window;
    bool no_sound = false;
};

// Reads the arguments into `start`; answers pc::RUN_PROGRAM or the exit code, as
// pc::read_command_line does.
int read_game_command_line(int argc, char** argv, GameStart& start);
