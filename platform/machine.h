// The machine behind platform/pc.h: memory, devices, BIOS, mouse driver and DOS services, driven
// by one clock and shown and fed by one frontend. Frontends and the test harness use this
// header; programs use only pc.h.
#pragma once

#include "platform/frontend.h"
#include "platform/opl_synth.h"
#include "platform/pc.h"
#include "platform/run.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pc {

// How DOS names reach the host and what the program's environment holds.
struct DosOptions {
    // Host directory of each drive letter ("C:\GAMES" is <root of C>/GAMES). A drive without an
    // entry maps to $VELMARO_DRIVE_<letter> when set, else to $HOME/dos/<letter in lower case>.
    std::map<char, std::string> drive_roots;
    // The program's current directory: the user's directory (where everything the program makes
    // goes; made when it first makes something there) laid over the read-only data directory
    // (names the user's directory lacks are found there). Empty: the process's current
    // directory. Both the same: that directory alone, as on DOS.
    std::string user_dir;
    std::string data_dir;
    // Start from the host's environment (false: start empty, as tests do).
    bool host_environment = true;
    // Set on top (an empty value removes the variable).
    std::map<std::string, std::string> environment;
    // Runs after the program changed its files for good (see DosFiles), for a frontend that
    // keeps them somewhere lasting.
    std::function<void()> files_changed;
};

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
    void move_mouse(int x, int y);            // host pointer over the screen, 0..319 x 0..199
    void set_mouse_buttons(uint16_t buttons); // bit 0 left, bit 1 right, bit 2 middle
    void request_quit();                      // ends the program: see CTRL_BREAK_VECTOR
    size_t keys_waiting() const;              // keystrokes in the BIOS buffer

    // ---- Audio, for a frontend's audio callback (thread-safe) ------------------------------
    // Before the program starts: the output rate (default 44100) and the OPL core.
    void set_audio_rate(int rate_hz, OplCore core = OplCore::NUKED);
    // 0 (silent) to 100 (full, the default).
    void set_audio_volume(int percent);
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
