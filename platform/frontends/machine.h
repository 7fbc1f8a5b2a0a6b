// The machine behind pc.h: memory, devices, BIOS, mouse driver and DOS services, driven
// by one clock and shown and fed by one frontend. Frontends and the test harness use this
// header; programs use only pc.h.
#pragma once

#include "frontend.h"
#include "pc.h"
#include "run.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pc {

struct Devices;

class Machine {
  public:
    Machine(const HardwareConfig& config, Clock& clock, Frontend& frontend,
            const DosOptions& dos = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Runs the program on the calling thread until it returns or calls dos_exit; answers the
    // exit code. Only one machine runs a program at a time in a process.
    int run(ProgramMain program);

    // ---- Input, for Frontend::poll_input -------------------------------------------------
    // Into the BIOS buffer, or queued behind it when it is full (keyboard.h); when the queue is
    // full too, the frontend rings its bell and the key is lost.
    void press_key(uint16_t bios_code);
    // Shift, Ctrl, Alt and Caps Lock as the host has them now (pc.h's SHIFT_FLAG_...).
    void set_shift_flags(uint8_t flags);
    void move_mouse(int x, int y);            // host pointer over the screen, 0..319 x 0..199
    void set_mouse_buttons(uint16_t buttons); // bit 0 left, bit 1 right, bit 2 middle
    void turn_wheel(int steps);               // towards the user positive
    // Closing the window (from any thread): ends the program as Ctrl+Break does (see
    // CTRL_BREAK_VECTOR), or, while it holds unsaved changes, asks it to ask its user (see
    // pc::host_close_requested); a second close before it answers ends it.
    void request_quit();
    // The host is going away (SIGTERM, SIGHUP; from any thread): ends the program at once
    // through its Ctrl+Break handler, which pc::host_quit_reason tells so.
    void request_termination();
    size_t keys_waiting() const; // keystrokes in the BIOS buffer

    // ---- Audio, for a frontend's audio callback (thread-safe) ------------------------------
    // Before the program starts: the output rate (default 44100) and the OPL core.
    void set_audio_rate(int rate_hz, OplCore core = OplCore::NUKED);
    // 0 (silent) to 100 (full, the default): music and effects alike, or each on its own.
    void set_audio_volume(int percent);
    void set_audio_volumes(int music_percent, int effects_percent);
    // Another core from now on, the chip's notes going on.
    void set_opl_core(OplCore core);
    // Called once, on the program's thread, when the program first makes a sound; it runs with
    // the audio locked and must not call back into the machine. It answers whether a device
    // now pulls; without one the machine stops synthesising.
    void on_first_sound(std::function<bool()> start);
    // Mono signed 16-bit samples of the OPL2 and the Sound Blaster: one device buffer, which
    // ends at "now".
    void pull_audio(int16_t* out, size_t frames);

    // ---- Inspection ------------------------------------------------------------------------
    ScreenView screen() const;
    const HardwareConfig& config() const;
    Clock& clock();

    Devices& devices() { return *d_; } // platform-internal

  private:
    std::unique_ptr<Devices> d_;
};

// The machine running the current program; pc.h services call it. Null outside Machine::run.
Machine* current_machine();

} // namespace pc
