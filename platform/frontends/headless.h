// The headless machine for tests: a whole program runs in-process on virtual time, fed by a
// script of keys, mouse moves and checks, and everything it produced can be read back.
//
//     pc::Headless h;                      // default hardware: OPL2, SB at 0x220/5/1, mouse
//     h.keys("1").key(pc::KEY_ENTER);      // typed one at a time when the program polls
//     int code = h.run(setup_main);        // to its exit; Headless::STOPPED when it was left
//                                          // waiting for input with the script used up
//     EXPECT_EQ(h.text_row(18).substr(13, 33), "Configuration saved successfully.");
//
// Step by step, inspecting between inputs (the program runs on its own thread in lockstep with
// the test: only one of them runs at a time, so everything stays deterministic):
//
//     h.start(game_main);                  // returns once the program waits for input
//     EXPECT_EQ(h.pixel(10, 10), 251);
//     h.click(100, 50);                    // press, then release at the next mouse read
//     h.resume();                          // runs until it waits again (false: it ended)
//     h.key(pc::KEY_ESC).resume();
//     EXPECT_EQ(h.exit_code(), 0);
//
// Script steps run strictly in order:
//   key / keys   into the BIOS buffer at a keyboard poll that finds it empty: a blocking read,
//                or a "key waiting?" check that follows a check which found nothing (so a
//                flush of the buffer right after a key was read never swallows the next key);
//   paste        every key of a text at once, at such a poll, as a paste or a fast typist
//                delivers them: what the BIOS buffer has no room for waits in the host queue;
//   mouse        position (screen pixels 0..319, 0..199) and buttons, at the next mouse read;
//   tap          a left click whose press and release both arrive before the next mouse read;
//   wheel        notches of the mouse wheel, at the next mouse read (towards the user positive);
//   shift_flags  Shift, Ctrl, Alt and Caps Lock held from here on (pc.h's SHIFT_FLAG_...);
//   wait_ms      the next step comes no earlier than this much virtual time after the last;
//   at_ms        the next step comes no earlier than this virtual time since the start;
//   then         a check of yours, run at the program's next call for input (a quiet point);
//   quit         closing the window: the program ends with exit code 0, or, while it holds
//                unsaved changes, is asked to ask its user;
//   terminate    the host going away (SIGTERM): the program ends at once with exit code 0.
// The program "waits for input" when the script is used up and it either blocks reading a key
// or has polled keyboard or mouse for idle_limit_ms of virtual time (default 500). So that no
// test hangs, it also counts as waiting past time_limit_ms, and when it leaves a key or mouse
// step undelivered for a minute of virtual time while polling (the other device).
//
// An exception the program lets escape (other than its exit) is rethrown from run, start or
// resume on the test's thread.
//
// A program run on the caller's thread (machine().run) has nobody to wait for: where a test
// would be handed control, it ends with std::runtime_error instead.
//
// Virtual time moves 1 ms on every poll that finds nothing new, by every delay_ms and tick read
// in a wait loop, and 1 us per port access. Files: the program's current directory is the
// test's unless directories() lays a user directory over a data directory; drive letters map to
// directories you give with drive() (default <cwd>/drive_<x>).
// The environment is empty apart from BLASTER (for the configured card) and what setenv adds.
#pragma once

#include "device_records.h"
#include "frontend.h"
#include "machine.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class Headless {
  public:
    static constexpr int STOPPED = -1;

    explicit Headless(const HardwareConfig& config = {});
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    // ---- Before the start ------------------------------------------------------------------
    Headless& time_of_day(int hours, int minutes, int seconds = 0); // default 12:00:00
    Headless& drive(char letter, const std::string& host_directory);
    // The program's current directory: `user_dir` over `data_dir` (see DosOptions).
    Headless& directories(const std::string& user_dir, const std::string& data_dir);
    Headless& setenv(const std::string& name, const std::string& value); // "" removes it
    // Synthesise the sound; read it with audio().
    Headless& listen(int rate_hz = 44100, OplCore core = OplCore::NUKED);
    Headless& idle_limit_ms(int64_t ms);
    // Virtual time after which a program counts as waiting for input (default two hours).
    Headless& time_limit_ms(int64_t ms);

    // ---- Script ------------------------------------------------------------------------------
    Headless& key(uint16_t bios_code);
    // Each character as bios_key_for_char gives it; "\n" and "\r" are both Enter.
    Headless& keys(std::string_view text);
    Headless& paste(std::string_view text); // all keys at once; "\n" is Enter
    Headless& mouse(int x, int y, uint16_t buttons = 0);
    Headless& click(int x, int y); // left button down at one mouse read, up at the next
    Headless& tap(int x, int y);   // left button down and up again before one mouse read
    Headless& wheel(int steps);
    Headless& shift_flags(uint8_t flags);
    Headless& wait_ms(int64_t ms);
    Headless& at_ms(int64_t ms);
    Headless& then(std::function<void()> check);
    Headless& quit();
    Headless& terminate();

    // ---- Running ----------------------------------------------------------------------------
    int run(std::function<int()> program); // start, then stop it if it waits for input
    void start(std::function<int()> program);
    bool resume(); // false once the program has ended
    void stop();   // ends a program that is waiting
    bool finished() const;
    int exit_code() const; // STOPPED when stopped

    // ---- Read-back (while the program waits, or after it ended) --------------------------
    Machine& machine();
    const uint8_t* vga() const; // 320 x 200 bytes at 0xA000:0000
    uint8_t pixel(int x, int y) const;
    std::array<uint8_t, 3> dac(int index) const;
    uint8_t video_mode() const;
    std::string text_row(int row) const; // 80 characters
    std::string text_screen() const;     // 25 rows joined by '\n', trailing blanks removed
    uint8_t text_attribute(int row, int column) const;
    bool text_contains(std::string_view text) const;
    int cursor_row() const;
    int cursor_column() const;
    const std::vector<OplWrite>& opl_writes() const;
    const std::vector<SbBlock>& sb_blocks() const;
    const std::string& stdout_text() const;
    const std::string& stderr_text() const;
    int bells() const; // keys lost to a full keyboard buffer and queue, or refused by a line input
    // What the program asked of the host: a full screen, and whether it holds unsaved changes.
    bool full_screen() const;
    bool unsaved_changes() const;
    std::vector<int16_t> audio(); // samples synthesised so far (after listen())
    int64_t now_ms() const;
    // The screen as a picture for people: PPM (P6) of the graphics or text screen.
    bool write_ppm(const std::string& path) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace pc
