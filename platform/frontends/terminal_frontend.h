// The text screen in the user's terminal, through ncursesw: 80 x 25 cells in the 16 PC colours
// with the PC's box and shade characters, keys as BIOS codes. The terminal is put back as it
// was on every way out: normal exit, Ctrl+C, SIGTERM, SIGHUP and crashes.
#pragma once

#include "frontend.h"

#include <string>
#include <vector>

namespace pc {

class TerminalFrontend final : public Frontend {
  public:
    // Takes over the terminal; throws std::runtime_error when there is none to take.
    TerminalFrontend();
    // Gives the terminal back, then prints what the program wrote to standard output and
    // standard error, so that it stays readable after the screen is gone.
    ~TerminalFrontend() override;
    TerminalFrontend(const TerminalFrontend&) = delete;
    TerminalFrontend& operator=(const TerminalFrontend&) = delete;

    void present(const ScreenView& screen) override;
    void poll_input(Machine& machine, Poll why) override;
    void wait_for_events(int64_t timeout_ns) override;
    void write_stdout(std::string_view text) override;
    void write_stderr(std::string_view text) override;
    void bell() override;

  private:
    void draw_cells();
    short colour_pair(int foreground, int background);

    std::vector<uint8_t> shown_; // cells, then cursor row, column and visibility
    bool stale_ = true;
    bool unicode_ = true;
    int colours_ = 0;
    std::vector<short> pairs_; // pair number for each foreground + 16 * background, 0: none yet
    short next_pair_ = 1;
    std::string output_;
    std::string errors_;
};

} // namespace pc
