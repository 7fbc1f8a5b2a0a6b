/*
 * Runs a private Xvfb as a child process, and sends close requests to windows as a separate X
 * client. The constructor forks, starts the server and reads the display number it chose from a
 * pipe. The child is recorded and DISPLAY changed only once a number has come, so after a failure
 * the environment is as it was. The destructor stops and reaps the recorded child.
 */
#include "virtual_display.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace {

constexpr const char* xvfb_path = "/usr/bin/Xvfb";

} // namespace

bool VirtualDisplay::installed() {
    return access(xvfb_path, X_OK) == 0;
}

VirtualDisplay::VirtualDisplay() {
    if (!installed())
        return;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return;
    pid_t child = fork();
    if (child < 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        return;
    }
    if (child == 0) {
        close(pipe_fds[0]);
        // Xvfb reports every display number it finds taken on the way; keep that quiet.
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        std::string fd = std::to_string(pipe_fds[1]);
        // Xvfb writes the display number it found free to the descriptor once it listens.
        execl(xvfb_path, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
              "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit avoids running the parent's exit handlers and
        // flushing its copied stdio buffers.
        _exit(127);
    }
    // While the parent held a write end, a server that died would give no end of file, and poll
    // would wait out its full minute.
    close(pipe_fds[1]);
    std::string number;
    struct pollfd ready {
        pipe_fds[0], POLLIN, 0
    };
    // A loaded machine can take many seconds to bring a server up; one that fails closes the
    // pipe at once.
    while (poll(&ready, 1, 60000) > 0) {
        char c;
        if (read(pipe_fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(pipe_fds[0]);
    if (number.empty()) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return;
    }
    pid_ = child;
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    // A signal can interrupt the wait; trying again keeps the child from being left a zombie.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::unique_ptr<VirtualDisplay> display_for_window_tests() {
    if (!VirtualDisplay::installed())
        return nullptr;
    auto display = std::make_unique<VirtualDisplay>();
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return display;
}

bool ask_window_to_close(const std::string& window_id) {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window_id);
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event) != 0;
    // Closing also flushes the request, which XSendEvent has only queued.
    XCloseDisplay(x);
    return sent;
}
