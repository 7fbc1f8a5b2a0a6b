// Starting a program on the machine. The program's main runs on the calling thread; dos_exit
// (and closing the window) end it through the runner, which answers the exit code.
#pragma once

#include "pc.h"

#include <functional>
#include <map>
#include <string>

#include <cstdint>

namespace pc {

using ProgramMain = int (*)();

// The window's picture in the title bar and task switcher: width x height pixels of
// 0xAARRGGBB, row by row. Without pixels the window keeps the desktop's default.
struct WindowIcon {
    int width = 0, height = 0;
    const uint32_t* argb = nullptr;
};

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

// How the game's window starts.
struct WindowOptions {
    bool fullscreen = false;
    // The window's size; 0: the largest whole multiple of 320 x 240 that fits the desktop.
    int width = 0, height = 0;
    // Where the window's top-left corner goes, when the desktop allows; else it is centred.
    bool placed = false;
    int x = 0, y = 0;
    OplCore opl_core = OplCore::CLASSIC;
    // Of the sound: 0 silent .. 100 full.
    int music_volume = 100, effects_volume = 100;
    WindowIcon icon;
    // F12 writes screenshots into <user_dir>/screenshots; empty: the current directory.
    std::string user_dir;
    // The host's settings file (see HOST_SETTINGS_FILE), which remembers from run to run how
    // the window was and how the sound was mixed; empty: nothing is remembered.
    std::string settings_file;
    // What the command line asked for this run: it wins over what the settings file remembers,
    // which keeps its own values unless the player changes them while playing.
    struct Asked {
        bool fullscreen = false, size = false, opl_core = false, volume = false;
    } asked;
};

// The name of the host's settings file in the user's directory: not a DOS 8.3 name, so the
// programs never see it among their files.
constexpr const char* HOST_SETTINGS_FILE = "settings.conf";

// The game: an SDL window with audio, real time. Without a display to open the window on, it
// says so on standard error and answers 1.
int run_in_window(const char* title, const HardwareConfig& config, const DosOptions& dos,
                  const WindowOptions& window, ProgramMain program);

// setup and QUILMOR: the 80 x 25 text screen in the user's terminal, real time.
int run_in_terminal(const HardwareConfig& config, const DosOptions& dos, ProgramMain program);

} // namespace pc
