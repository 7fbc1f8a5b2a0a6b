// The PC as the programs see it: ports, interrupts, real-mode memory, and the BIOS, mouse
// driver and DOS services. Programs are written against this header only; the machine behind
// it (devices, clock, frontends) lives in platform/ and is chosen by whoever starts the program.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// ---- Hardware configuration, fixed when the machine is built --------------------------------

struct HardwareConfig {
    bool opl2 = true;
    bool sound_blaster = true;
    uint16_t sb_base_port = 0x220;
    uint8_t sb_irq = 5;
    uint8_t sb_dma = 1;
    bool mouse = true;
};

// ---- Port I/O -------------------------------------------------------------------------------

uint8_t inb(uint16_t port); // unmapped ports read 0xFF
void outb(uint16_t port, uint8_t value);

// ---- CPU: interrupt flag and vector table ---------------------------------------------------

using InterruptHandler = void (*)();

// Closing the window (unless the program holds unsaved changes: see host_set_unsaved_changes)
// or a termination signal breaks into the program as Ctrl+Break does: the handler in this vector
// runs (host_quit_reason tells which; it may end the program with its own code through
// dos_exit), then the program ends with code 0.
constexpr uint8_t CTRL_BREAK_VECTOR = 0x23;

void disable_interrupts(); // cli
void enable_interrupts();  // sti
InterruptHandler get_vector(uint8_t vector);
void set_vector(uint8_t vector, InterruptHandler handler);

// ---- Real-mode memory (1 MiB) ---------------------------------------------------------------

struct FarPtr {
    uint16_t segment = 0;
    uint16_t offset = 0;
    bool is_null() const { return segment == 0 && offset == 0; }
};

constexpr uint16_t VGA_SEGMENT = 0xA000;  // mode 13h screen, 320 x 200 bytes
constexpr uint16_t TEXT_SEGMENT = 0xB800; // colour text screen, 80 x 25 (char, attribute)

constexpr uint32_t physical_address(FarPtr p) {
    return (static_cast<uint32_t>(p.segment) << 4) + p.offset;
}
// Normalised pointer: offset 0..15.
constexpr FarPtr far_pointer(uint32_t physical) {
    return FarPtr{static_cast<uint16_t>(physical >> 4), static_cast<uint16_t>(physical & 15)};
}

// Host view of [p, p + length) in machine memory; null when any of it lies outside 1 MiB.
// A view of screen memory counts as a write to the rows it covers, which is how the frontend
// learns what to show again: look it up anew for drawing after any call that may wait (input
// polls, tick reads, delays) rather than keeping it across one.
uint8_t* host_pointer(FarPtr p, uint32_t length);

// Far heap in conventional memory; a null FarPtr when there is no room.
FarPtr far_alloc(uint32_t bytes);
void far_free(FarPtr block);

// ---- BIOS -----------------------------------------------------------------------------------

void bios_set_video_mode(uint8_t mode); // int 10h AH=00h: 0x13 graphics, 0x03 text (clears it)
uint8_t bios_video_mode();
// int 10h AH=06h: scroll rows top..bottom, columns left..right up by `lines` (0 clears),
// filling with blanks in `attribute`.
void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right);
void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line); // int 10h AH=01h; 0x20 hides
void bios_set_cursor_position(uint8_t row, uint8_t column);       // int 10h AH=02h, from 0

uint32_t bios_ticks(); // int 1Ah AH=00h: ticks since midnight, ~18.2 a second

bool bios_key_waiting(); // int 16h AH=01h
// int 16h AH=00h: waits; scan code in the high byte, ASCII in the low byte (0 for extended keys).
uint16_t bios_read_key();
// int 16h AH=02h: the shift flags, what is held or locked on the keyboard now.
enum ShiftFlag : uint8_t {
    SHIFT_FLAG_RIGHT_SHIFT = 0x01,
    SHIFT_FLAG_LEFT_SHIFT = 0x02,
    SHIFT_FLAG_CTRL = 0x04,
    SHIFT_FLAG_ALT = 0x08,
    SHIFT_FLAG_CAPS_LOCK = 0x40,
};
uint8_t bios_shift_flags();

// ---- Mouse driver (int 33h); registers in and out. With no mouse, reset leaves AX = 0. -----

struct MouseRegs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
void mouse_interrupt(MouseRegs& regs);
// The same call with AX, CX and DX given (BX 0); answers the registers as the driver left them.
MouseRegs mouse_call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0);

// ---- DOS ------------------------------------------------------------------------------------

// DOS error codes as the programs show them.
enum DosError : uint16_t {
    DOS_OK = 0,
    DOS_FILE_NOT_FOUND = 2,
    DOS_PATH_NOT_FOUND = 3,
    DOS_TOO_MANY_FILES = 4,
    DOS_ACCESS_DENIED = 5,
    DOS_INVALID_HANDLE = 6,
    DOS_INVALID_ACCESS = 12,
    DOS_NO_MORE_FILES = 18,
    DOS_WRITE_FAULT = 0x1D,
    DOS_READ_FAULT = 0x1E,
};

enum DosAccess : uint8_t { DOS_READ = 0, DOS_WRITE = 1, DOS_READ_WRITE = 2 };
enum DosSeek : uint8_t { DOS_SEEK_SET = 0, DOS_SEEK_CUR = 1, DOS_SEEK_END = 2 };

// Names are DOS paths ("A:\DIR\FILE.EXT", "DIR\FILE") or host paths; see the README for how
// they map onto the host. Each call answers a DosError.
uint16_t dos_open(const char* name, DosAccess access, uint16_t& handle);          // 3Dh
uint16_t dos_create(const char* name, uint16_t& handle);                          // 3Ch, truncates
uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done); // 3Fh
uint16_t dos_write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done); // 40h
uint16_t dos_seek(uint16_t handle, int32_t offset, DosSeek whence, uint32_t& position);  // 42h
uint16_t dos_commit(uint16_t handle);                  // 68h: flush to the disk
uint16_t dos_close(uint16_t handle);                   // 3Eh
uint16_t dos_mkdir(const char* name);                  // 39h
uint16_t dos_delete(const char* name);                 // 41h
uint16_t dos_rename(const char* from, const char* to); // 56h, replaces an existing `to`
// (a read-only `to` is not replaced: access denied, as for a directory); the new name is on the
// disk when it answers

// The host's side of the file services, for messages that tell the user where and why: the
// system's reason (strerror) when the last DOS file call failed or fell short (a write that
// took fewer bytes) on the host, null when it did not; and the absolute host path a DOS name
// stands for (the file, or where it would be made; "." the current directory), empty for a
// name that names nothing. Neither changes what the DOS calls answer.
const char* dos_host_reason();
std::string dos_host_path(const char* name);

// 4Eh / 4Fh: the entries of a directory whose 8.3 names match a pattern with * and ? ("*.SAV",
// "SAVES\A?.DAT"), one per call, in name order; the search goes on from `found`. Files come
// always, directories only with DOS_ATTR_DIRECTORY asked for. Host names that are not 8.3
// names are not seen. DOS_NO_MORE_FILES when there is none (more).
struct DosFindData {
    uint8_t search[21]; // where the search stands, kept by DOS
    uint8_t attribute;  // DOS_ATTR_*
    uint16_t time;      // last written: hours << 11 | minutes << 5 | seconds / 2
    uint16_t date;      // last written: (year - 1980) << 9 | month << 5 | day
    uint32_t size;
    char name[13]; // "NAME.EXT" in upper case
};
constexpr uint8_t DOS_ATTR_READ_ONLY = 0x01, DOS_ATTR_DIRECTORY = 0x10, DOS_ATTR_ARCHIVE = 0x20;
uint16_t dos_find_first(const char* pattern, uint8_t attributes, DosFindData& found);
uint16_t dos_find_next(DosFindData& found);

// Environment; null when the variable is not set.
const char* dos_getenv(const char* name);

// int 21h AH=0Ah: buffer[0] holds the capacity including the final CR; on return buffer[1]
// holds the count of characters, then the characters, then CR. Echoes and edits on screen; a
// key it cannot take (a character past the capacity, a key that is none) rings the bell.
void dos_buffered_input(uint8_t* buffer);

// Standard output: reaches the text screen at the cursor and the host's standard output.
void dos_write_stdout(const char* text);
// Standard error: the host's only (after the terminal is given back, for a program in one); the
// screen stays the program's.
void dos_write_stderr(const char* text);

// int 21h AH=4Ch. Ends the program; does not return.
[[noreturn]] void dos_exit(uint8_t code);

// ---- The host around the machine ------------------------------------------------------------
// What only the host has, which no DOS program on a real PC could ask for: its window, the mix
// of its sound, where it keeps the user's files, and the user closing the window.

// The synthesis core that makes the OPL2's sound.
enum class OplCore : uint8_t {
    NUKED,   // libadplug's Nuked OPL3 core, kept in OPL2 mode (OPL3 registers never enabled)
    CLASSIC, // libadplug's older core: less exact, about six times cheaper
};

enum HostSetting : uint8_t {
    HOST_FULL_SCREEN,    // 1 when the window fills the screen; always 0 without a window
    HOST_MUSIC_VOLUME,   // the FM chip's loudness, 0 (silent) to 100 percent
    HOST_EFFECTS_VOLUME, // the Sound Blaster's loudness, 0 to 100 percent
    HOST_OPL_CORE,       // the OplCore synthesising the FM chip
};
int host_setting(HostSetting which);
// Takes effect at once; a host that keeps settings remembers it for the next run.
void host_change_setting(HostSetting which, int value);
// Where the host keeps the user's files (and its own settings beside them), as a host path to
// show people; "" when that is the process's current directory.
const char* host_user_directory();

// The program holds work the user would lose by ending now. While it does, closing the window
// does not end the program: it is told (host_close_requested) and asks its user.
void host_set_unsaved_changes(bool unsaved);
// True once for each close asked for while the program held unsaved changes. The program then
// ends (dos_exit) or calls host_close_declined; a second close meanwhile ends it at once.
bool host_close_requested();
void host_close_declined();

// Why the program is being broken into, for its CTRL_BREAK_VECTOR handler.
enum HostQuit : uint8_t {
    HOST_QUIT_CLOSE,     // the window closed (or Ctrl+Break): the user's own choice
    HOST_QUIT_TERMINATE, // the host is going away (SIGTERM, SIGHUP): no time to ask anyone
};
HostQuit host_quit_reason();

// ---- C library services the programs use -----------------------------------------------------

void delay_ms(uint32_t milliseconds);

} // namespace pc
