// The X window behind an SDL window, for benchmarks that act on it as the user would.
#pragma once

#include <SDL.h>

// 0 when the window is not on X11.
unsigned long x_window_of(SDL_Window* window);

// Moves the pointer to (x, y) in the window over its own connection to the X server; the
// connection is opened on first use on the calling thread and closed with close_pointer_hand.
bool warp_pointer(unsigned long x_window, int x, int y);
void close_pointer_hand();
