// The PC services the game and the set-up program take from the BIOS and DOS: the tick count,
// the keyboard, delays, the environment, far memory, standard output and the exit code.
#pragma once

#include "pc.h"

#include <cstdint>

// Timer ticks since midnight, about 18.2 a second, restarting at 0 at midnight.
uint32_t bios_ticks();

// 1 when a keystroke is waiting, without taking it.
int key_waiting();
// The next keystroke's code, waiting for one, without echo. An extended key gives 0 first and
// its scan code on the next call (72 Up, 75 Left, 77 Right, 80 Down).
int read_key();

// Shift, Ctrl, Alt and Caps Lock as they stand now (pc.h's SHIFT_FLAG_... bits).
uint8_t keyboard_shift_flags();

void delay_ms(uint32_t milliseconds);

// The text of an environment variable, or null.
const char* get_environment(const char* name);

// Blocks of memory outside the program's data area; a null pointer when there is no room.
pc::FarPtr far_alloc(uint32_t bytes);
void far_free(pc::FarPtr block);

void write_stdout(const char* text);
[[noreturn]] void exit_program(int code);
// What runs when the program is broken into (Ctrl+Break; on the host, closing the window or
// a termination signal) before it ends; it may end the program with a code of its own.
void set_break_handler(void (*handler)());

// ---- The host around the machine: its window, its sound mix, the user closing the window ----

int read_host_setting(pc::HostSetting which);
// Takes effect at once; the host remembers it for the next run.
void change_host_setting(pc::HostSetting which, int value);
// Where the user's files are kept, as a host path for people to read.
const char* user_directory_shown();
// The program holds work the user would lose by ending now: closing the window then asks the
// program (close_requested) instead of ending it.
void tell_unsaved_changes(bool unsaved);
// True once for each such close; the program then ends or calls decline_close.
bool close_requested();
void decline_close();
// Asked by the break handler: the host is going away (a termination signal), not the user
// closing the window.
bool host_terminating();
