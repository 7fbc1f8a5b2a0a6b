// The sound setting shared by the game and the set-up program, kept in VELMARO.CFG in the
// current directory.
#pragma once

#include <cstdint>

// 1 when the game may use sound; read once at start-up.
extern int16_t sound_enabled;

// Answers 0 when the file turns sound off, otherwise 1 (also when there is no file).
int16_t read_sound_config();

// Writes the file with the given setting (0 or 1); answers 1 when it was written whole, else 0
// with a line on standard error that says why.
int16_t write_sound_config(int16_t sound);
