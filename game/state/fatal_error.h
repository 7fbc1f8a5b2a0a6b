// The one way the game reports an unrecoverable problem: it releases what is held, returns to
// text mode, prints the error screen and ends the program with exit code 1.
#pragma once

[[noreturn]] void fatal_error(const char* title, const char* detail);
