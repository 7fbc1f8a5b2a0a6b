/*
 * Finds the X11 id behind an SDL window, polls the X server until that window is viewable, and
 * moves the pointer inside it. The id travels as a plain number in which 0 means no window, and
 * both the wait and the warp answer 0 with false. The wait opens an xcb connection and closes it
 * before returning, while the pointer's Xlib connection is kept per thread between calls.
 */
#include "x_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <thread>

namespace {

thread_local Display* hand = nullptr;

// The window's map state, or nothing when the window is gone: xcb answers a missing window with
// an error for this request alone, where Xlib would end the process.
bool viewable(xcb_connection_t* connection, xcb_window_t window, bool& gone) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), &error);
    gone = reply == nullptr;
    const bool answer = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    std::free(error);
    return answer;
}

} // namespace

unsigned long x_window_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of info, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return info.info.x11.window;
    return 0;
}

bool wait_until_viewable(unsigned long x_window, std::chrono::milliseconds limit) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool shown = false, gone = false;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (x_window != 0 && !xcb_connection_has_error(connection) && !gone) {
        shown = viewable(connection, static_cast<xcb_window_t>(x_window), gone);
        // The state is read before the clock, so a limit of 0 still gets one look.
        if (shown || std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    xcb_disconnect(connection);
    return shown;
}

bool warp_pointer(unsigned long x_window, int x, int y) {
    if (!hand)
        hand = XOpenDisplay(nullptr);
    if (!hand || x_window == 0)
        return false;
    // A source window of 0 makes the move unconditional; the flush sends it now instead of leaving
    // it in Xlib's buffer.
    XWarpPointer(hand, 0, x_window, 0, 0, 0, 0, x, y);
    XFlush(hand);
    return true;
}

void close_pointer_hand() {
    if (hand)
        XCloseDisplay(hand);
    hand = nullptr;
}
