// Inside the machine: its parts and the rules that tie them to the clock and the frontend
// (interrupt delivery, idle waits, frame pacing). Platform-internal.
#pragma once

#include "bios_video.h"
#include "dma.h"
#include "dos_files.h"
#include "dos_search.h"
#include "keyboard.h"
#include "machine.h"
#include "memory.h"
#include "mouse.h"
#include "opl2.h"
#include "pic.h"
#include "port_bus.h"
#include "screen_changes.h"
#include "sound_blaster.h"
#include "vga.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>

namespace pc {

// dos_exit unwinds the program with this; Machine::run catches it.
struct ProgramExit {
    int code;
};

struct Devices {
    Devices(Machine& machine, const HardwareConfig& config, Clock& clock, Frontend& frontend,
            const DosOptions& dos);

    // Every service starts here: a quit request ends the program, devices catch up with the
    // clock, and pending hardware interrupts run.
    void service();
    // Closing the window (or a signal) ends the program here, through its Ctrl+Break handler;
    // a close while it holds unsaved changes waits for it to ask its user instead.
    void end_if_quit_requested();
    [[noreturn]] void break_program(HostQuit reason);
    void end_program();
    void deliver_interrupts();
    // A port access takes about a microsecond of ISA bus time.
    void bus_cycle();
    // Ask the frontend for input and show a frame when one is due.
    void poll(Poll why);
    // The poll found nothing new: let time pass instead of spinning.
    void idle();
    // How long a waiting program may sleep on a real clock: until the next moment it could see
    // anything change apart from host input, which ends the wait at once.
    int64_t quiet_wait_ns(int64_t now);
    void present_if_due(Poll why);
    void present();
    void write_stdout(std::string_view text);
    void write_stderr(std::string_view text) { frontend.write_stderr(text); }
    uint32_t ticks();
    int64_t ns_to_next_tick();
    int64_t us_since_midnight();

    Machine& machine;
    HardwareConfig config;
    Clock& clock;
    Frontend& frontend;

    Memory memory;
    PortBus bus;
    VgaDac dac;
    AudioOutput audio;
    Opl2 opl;
    Dma8237 dma;
    Pic8259Pair pic;
    std::unique_ptr<SoundBlaster> sound_blaster;
    ScreenChanges screen_changes;
    BiosVideo video;
    MouseDriver mouse;
    KeyboardBuffer keys;
    uint8_t shift_flags = 0; // as the frontend last saw the host's modifier keys
    DosFiles files;
    DosSearches searches{files};
    std::map<std::string, std::string> environment;

    bool interrupts_enabled = true;
    std::array<InterruptHandler, 256> vectors{};
    int handler_depth = 0;

    // Host requests from any thread, taken on the program's at its next call.
    std::atomic<int> close_requests{0};
    std::atomic<bool> termination_requested{false};
    // The program's side of a close: it holds unsaved changes; a close waits for it to ask.
    enum class Close : uint8_t { NONE, WAITING, ASKING } close = Close::NONE;
    bool unsaved_changes = false;
    HostQuit quit_reason = HOST_QUIT_CLOSE;
    int music_volume = 100, effects_volume = 100;
    OplCore opl_core = OplCore::NUKED;
    std::string user_dir_shown; // the user's directory for people to read: ~ for home
    int64_t last_present_ns = -1;
    int64_t last_idle_ns = -1;
    int64_t last_tick_read_ns = -1;
    uint32_t last_ticks = 0xFFFFFFFF;
    MouseRegs last_mouse_read{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};

} // namespace pc
