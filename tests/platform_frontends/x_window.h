// The X window behind an SDL window, for tests and benchmarks that act on it as the user would:
// found through the program's own SDL window, never by its title, which a window closing at the
// same time may still carry.
#pragma once

#include <chrono>

struct SDL_Window;

// 0 when the window is not on X11.
unsigned long x_window_of(SDL_Window* window);

// Waits until the window is viewable on the X display (mapped, and all its ancestors too), so
// that input sent to it arrives; false when it is not after `limit`, or is gone.
bool wait_until_viewable(unsigned long x_window, std::chrono::milliseconds limit);

// Moves the pointer to (x, y) in the window over its own connection to the X server; the
// connection is opened on first use on the calling thread and closed with close_pointer_hand.
bool warp_pointer(unsigned long x_window, int x, int y);
void close_pointer_hand();
