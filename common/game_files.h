// Where the game and the set-up program find the game's data and keep the player's files: both
// run with the same current directory, so setup writes the VELMARO.CFG the game reads.
#pragma once

#include "platform/command_line.h"
#include "platform/machine.h"

pc::DosOptions game_file_places(const pc::FilePlaces& asked);
