/*
 * Turns an SDL window into its X11 id and warps the pointer there through a per-thread connection,
 * which only the thread that opened it can close.
 */
#include "bench/support/x_window.h"

#include <SDL_syswm.h>

namespace {

thread_local Display* hand = nullptr;

} // namespace

unsigned long x_window_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return info.info.x11.window;
    return 0;
}

bool warp_pointer(unsigned long x_window, int x, int y) {
    if (!hand)
        hand = XOpenDisplay(nullptr);
    if (!hand || x_window == 0)
        return false;
    XWarpPointer(hand, 0, x_window, 0, 0, 0, 0, x, y);
    // Xlib buffers requests; unflushed, the warp could wait unsent.
    XFlush(hand);
    return true;
}

void close_pointer_hand() {
    if (hand)
        XCloseDisplay(hand);
    hand = nullptr;
}
