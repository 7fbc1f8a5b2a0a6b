// What a frontend (SDL window, terminal, headless test harness) implements to show and feed the
// machine, and the machine's clock. The machine calls the frontend only on the program's
// thread, except pull_audio, which a frontend's audio callback may call from its own thread.
#pragma once

#include "pc.h"

#include <cstdint>
#include <string_view>

namespace pc {

class Machine;
struct ScreenChanges;

// ---- Clock ---------------------------------------------------------------------------------

// One monotonic clock for the whole machine, in nanoseconds since the machine was built.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t now_ns() const = 0;
    // Virtual clocks move only when the machine advances them (waits, idle polls, port I/O).
    virtual bool is_virtual() const = 0;
    virtual void advance_ns(int64_t ns) = 0; // no-op on a real clock
    // Time of day at machine start, nanoseconds after midnight; the BIOS tick count grows from it.
    virtual int64_t time_of_day_at_start_ns() const = 0;
};

// Host monotonic time; the time of day is the host's local time when the clock was built.
class RealClock final : public Clock {
  public:
    RealClock();
    int64_t now_ns() const override;
    bool is_virtual() const override { return false; }
    void advance_ns(int64_t) override {}
    int64_t time_of_day_at_start_ns() const override { return time_of_day_ns_; }

  private:
    int64_t start_ns_;
    int64_t time_of_day_ns_;
};

// Deterministic time for tests: starts at 0 (at the given time of day) and moves only when
// advanced.
class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(int64_t time_of_day_ns = 12LL * 3600 * 1000000000)
        : tod_(time_of_day_ns) {}
    int64_t now_ns() const override { return now_; }
    bool is_virtual() const override { return true; }
    void advance_ns(int64_t ns) override {
        if (ns > 0)
            now_ += ns;
    }
    int64_t time_of_day_at_start_ns() const override { return tod_; }

  private:
    int64_t now_ = 0;
    int64_t tod_;
};

// ---- What the frontend shows ----------------------------------------------------------------

constexpr int SCREEN_WIDTH = 320, SCREEN_HEIGHT = 200;
constexpr int TEXT_COLUMNS = 80, TEXT_ROWS = 25;

// A view of the machine's screen, valid only during Frontend::present.
struct ScreenView {
    bool graphics = false;           // mode 13h: show pixels with dac; otherwise the text cells
    const uint8_t* pixels = nullptr; // 320 x 200 palette indexes, row by row
    const uint8_t* dac = nullptr;    // 256 entries of red, green, blue, 6-bit (0..63)
    const uint8_t* text = nullptr;   // 80 x 25 cells of (character, attribute), row by row
    uint8_t cursor_row = 0, cursor_column = 0;
    bool cursor_visible = false; // text cursor shown (bit 5 of its start line clear)
    uint8_t cursor_start_line = 6, cursor_end_line = 7; // scan lines of the 8-line cell
    // What the program wrote since the last present; null when anything may have changed.
    const ScreenChanges* changes = nullptr;
};

// Colours of the 16 text attributes (foreground low nibble, background bits 4..6) in 8-bit RGB.
extern const uint8_t TEXT_PALETTE_RGB[16][3];

// Why the program called into the machine when it asked the frontend for input.
enum class Poll : uint8_t {
    KeyCheck, // "is a key waiting"
    KeyWait,  // a blocking key read found the buffer empty
    Mouse,    // mouse position and buttons read
    Clock,    // the tick count was read
    Delay,    // a millisecond delay is running
};

// ---- The frontend ----------------------------------------------------------------------------

class Frontend {
  public:
    virtual ~Frontend() = default;

    // Show the screen. Called at the program's quiet points (input polls, tick reads in wait
    // loops, delays) after it wrote to the screen, at most about 60 times a second, so a redraw
    // is never seen half done; at once when it then blocks reading a key.
    virtual void present(const ScreenView& screen) = 0;

    // Move pending host input into the machine: Machine::press_key, Machine::move_mouse,
    // Machine::set_mouse_buttons, Machine::turn_wheel, Machine::request_quit,
    // Machine::request_termination.
    virtual void poll_input(Machine& machine, Poll why) = 0;

    // Nothing new for a program that polls in a tight loop: block until a host event arrives or
    // the timeout passes (the next moment the program could see anything change), so an idle
    // program does not spin.
    virtual void wait_for_events(int64_t timeout_ns) = 0;

    // Text the program wrote to standard output (already drawn on the text screen).
    virtual void write_stdout(std::string_view text) = 0;
    // Text the program wrote to standard error, for the host's standard error only.
    virtual void write_stderr(std::string_view text) = 0;

    // A key was lost because the keyboard buffer and the queue behind it are full, or a line
    // input (DOS buffered input) refused one.
    virtual void bell() = 0;

    // ---- The host services of pc.h; the defaults suit a frontend without a window -----------
    virtual bool full_screen() const { return false; }
    virtual void set_full_screen(bool) {}
    // A host setting the program changed, already in force: a frontend that keeps settings
    // remembers it for the next run.
    virtual void setting_changed(HostSetting, int) {}
    // The program now holds (or no longer holds) work the user would lose by ending it.
    virtual void unsaved_changes(bool) {}
};

// Audio, for a frontend's audio callback (any thread): the machine renders the OPL2 and the
// Sound Blaster up to the clock's "now" and mixes them into mono signed 16-bit samples:
//     machine.set_audio_rate(44100);           // once, before the program starts
//     machine.pull_audio(buffer, frames);      // in the callback
// See machine.h.

} // namespace pc
