#include "platform/x_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace pc {
namespace {

int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// The 32-bit items of a window's property of the given type; empty when it has none.
std::vector<unsigned long> property(Display* display, Window window, const char* name, Atom type) {
    Atom actual_type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type,
                           &actual_type, &format, &count, &remaining, &data) == Success &&
        actual_type == type && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// The check window a manager names on the root window names itself too while the manager runs.
bool window_manager_running(Display* display, Window root) {
    std::vector<unsigned long> manager =
        property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (manager.empty())
        return false;
    // A manager that has gone leaves its check window named: asking that window then fails,
    // and the error must not end the program.
    XSync(display, False);
    auto previous_handler = XSetErrorHandler(ignore_x_error);
    std::vector<unsigned long> itself =
        property(display, manager[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    XSync(display, False);
    XSetErrorHandler(previous_handler);
    return itself == manager;
}

} // namespace

bool window_manager_does_full_screen(Display* display) {
    Window root = DefaultRootWindow(display);
    if (!window_manager_running(display, root))
        return false;
    std::vector<unsigned long> supported = property(display, root, "_NET_SUPPORTED", XA_ATOM);
    Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    return std::find(supported.begin(), supported.end(), full_screen) != supported.end();
}

} // namespace pc
