// A private X display (Xvfb) for tests and benchmarks of the window: started on a display number
// the server picks itself, so parallel runs never collide, and stopped on destruction.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

class VirtualDisplay {
  public:
    // Starts Xvfb and points DISPLAY at it; started() is false when Xvfb is not installed or
    // does not come up.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& name() const { return name_; } // ":N"
    pid_t pid() const { return pid_; }
    static bool installed();

  private:
    pid_t pid_ = -1;
    std::string name_;
};

// One display for a whole suite of window tests, with SDL pointed at it and at its dummy audio
// device (a real stream, pulled from the machine); null when Xvfb is not installed.
std::unique_ptr<VirtualDisplay> display_for_window_tests();

// What a window manager sends a window whose close button is pressed (WM_DELETE_WINDOW), to
// the window of that id on the display DISPLAY names; false when it could not be sent.
bool ask_window_to_close(const std::string& window_id);
