// A minimal machine for the media tests until the headless PC stand-in is in this build:
// memory, the DAC, host files in the current directory, a scripted keyboard and virtual time.
// Ports other than the DAC answer 0xFF, so no sound hardware is found.
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "tests/media/media_machine.h"

namespace {

// Thrown to leave game code from any call depth. run_program catches it and turns it into the exit
// code.
struct ExitRequest {
    int code;
};

// The member initialisers describe a machine at power-on, so a reset builds a new object instead
// of clearing fields. There is no destructor to close the files: whoever deletes a Machine must
// close them first.
struct Machine {
    std::vector<uint8_t> memory = std::vector<uint8_t>(1 << 20, 0);
    uint8_t dac[256][3] = {};
    int dac_index = 0;
    int dac_component = 0;
    uint8_t mode = 3;
    int64_t now_ms = 0;
    // Pairs of earliest time and key code, in the order pushed. Just the front one is looked at,
    // so a key with an earlier time waits behind one pushed before it.
    std::deque<std::pair<int64_t, uint16_t>> keys;
    std::string out;
    std::map<uint16_t, std::FILE*> files;
    // DOS keeps handles 0 to 4 for its standard devices.
    uint16_t next_handle = 5;
    uint32_t heap_next = 0x10000;
};

Machine* machine = nullptr;

// Creates the machine on first use, so helpers work even before reset_machine has been called.
Machine& m() {
    if (machine == nullptr) {
        machine = new Machine;
    }
    return *machine;
}

} // namespace

namespace media_test {

void reset_machine(const pc::HardwareConfig&) {
    if (machine != nullptr) {
        for (auto& [handle, file] : machine->files) {
            std::fclose(file);
        }
        delete machine;
    }
    machine = new Machine;
}

uint8_t screen_pixel(int x, int y) {
    return m().memory[0xA0000 + y * 320 + x];
}

std::array<uint8_t, 3> dac_entry(int index) {
    return {m().dac[index][0], m().dac[index][1], m().dac[index][2]};
}

std::string standard_output() {
    return m().out;
}

uint8_t video_mode() {
    return m().mode;
}

int64_t elapsed_ms() {
    return m().now_ms;
}

void push_key(uint16_t bios_code, int64_t at_ms) {
    m().keys.emplace_back(at_ms, bios_code);
}

// The machine is kept after the run, so a test can still read the screen, DAC and output of a
// program that ended through dos_exit.
int run_program(pc::ProgramMain program) {
    try {
        return program();
    } catch (const ExitRequest& request) {
        return request.code;
    }
}

} // namespace media_test

namespace pc {

uint8_t inb(uint16_t) {
    return 0xFF;
}

// Port 0x3C8 selects an entry and restarts at its first component. Three writes to 0x3C9 then fill
// the entry and move on to the next, wrapping from 255 to 0, so a whole palette needs just one
// index write.
void outb(uint16_t port, uint8_t value) {
    Machine& mm = m();
    if (port == 0x3C8) {
        mm.dac_index = value;
        mm.dac_component = 0;
    } else if (port == 0x3C9) {
        // Only six bits are kept: an unscaled 64 would be stored as 0.
        mm.dac[mm.dac_index][mm.dac_component] = value & 63;
        if (++mm.dac_component == 3) {
            mm.dac_component = 0;
            mm.dac_index = (mm.dac_index + 1) & 255;
        }
    }
}

void disable_interrupts() {}
void enable_interrupts() {}
InterruptHandler get_vector(uint8_t) {
    return nullptr;
}
void set_vector(uint8_t, InterruptHandler) {}

// A range may end exactly at 1 MB; one that goes past it gives null. The pointer leads into the
// machine's own memory and dies with it at the next reset.
uint8_t* host_pointer(FarPtr p, uint32_t length) {
    const uint32_t address = physical_address(p);
    if (address + length > (1u << 20)) {
        return nullptr;
    }
    return m().memory.data() + address;
}

// Hands out memory upwards from 0x10000 and returns an empty pointer when a block would run into
// screen memory at 0xA0000.
FarPtr far_alloc(uint32_t bytes) {
    Machine& mm = m();
    if (mm.heap_next + bytes > 0xA0000) {
        return FarPtr{};
    }
    const FarPtr block = far_pointer(mm.heap_next);
    // Rounds up to 16 bytes, so blocks start on a paragraph boundary: 17 bytes use up 32.
    mm.heap_next += (bytes + 15) & ~15u;
    return block;
}

// Blocks are not reused; the heap starts afresh only with a new machine.
void far_free(FarPtr) {}

void bios_set_video_mode(uint8_t mode) {
    m().mode = mode;
}
uint8_t bios_video_mode() {
    return m().mode;
}
void bios_scroll_up(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) {}
void bios_set_cursor_shape(uint8_t, uint8_t) {}
void bios_set_cursor_position(uint8_t, uint8_t) {}

// The BIOS clock runs at about 18.2 ticks a second: 1000 ms gives 182000 / 10000 = 18 ticks.
uint32_t bios_ticks() {
    return static_cast<uint32_t>(m().now_ms * 182 / 10000);
}

bool bios_key_waiting() {
    Machine& mm = m();
    ++mm.now_ms; // a poll takes time, so wait loops move the clock
    // One virtual hour without a queued key ends the run with code 98, so a polling loop cannot
    // hang the test.
    if (mm.keys.empty() && mm.now_ms > 3600 * 1000) {
        throw ExitRequest{98}; // waiting for a key the test never scripted
    }
    return !mm.keys.empty() && mm.keys.front().first <= mm.now_ms;
}

uint16_t bios_read_key() {
    Machine& mm = m();
    if (mm.keys.empty()) {
        throw ExitRequest{99}; // a test that waits for a key it never scripted
    }
    // A blocking read jumps the clock to the key's time: a key due at 500 ms, read at 200 ms,
    // leaves the clock at 500.
    if (mm.keys.front().first > mm.now_ms) {
        mm.now_ms = mm.keys.front().first;
    }
    const uint16_t key = mm.keys.front().second;
    mm.keys.pop_front();
    return key;
}

// Function 0 is the driver check; ax still 0 on return means that no mouse is installed.
void mouse_interrupt(MouseRegs& regs) {
    if (regs.ax == 0) {
        regs.ax = 0;
    }
}

// The access mode is ignored and the file is opened for reading. Any failure to open counts as
// file not found, and leaves the handle untouched.
uint16_t dos_open(const char* name, DosAccess, uint16_t& handle) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        return DOS_FILE_NOT_FOUND;
    }
    handle = m().next_handle++;
    m().files[handle] = file;
    return DOS_OK;
}

uint16_t dos_create(const char*, uint16_t&) {
    return DOS_ACCESS_DENIED;
}

uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
    auto it = m().files.find(handle);
    if (it == m().files.end()) {
        return DOS_INVALID_HANDLE;
    }
    // Reading past the end is no error: the result is still DOS_OK, and the caller must compare
    // done with count.
    done = static_cast<uint16_t>(std::fread(buffer, 1, count, it->second));
    return DOS_OK;
}

uint16_t dos_write(uint16_t, const void*, uint16_t, uint16_t&) {
    return DOS_ACCESS_DENIED;
}

uint16_t dos_seek(uint16_t handle, int32_t offset, DosSeek whence, uint32_t& position) {
    auto it = m().files.find(handle);
    if (it == m().files.end()) {
        return DOS_INVALID_HANDLE;
    }
    std::fseek(it->second, offset,
               whence == DOS_SEEK_SET   ? SEEK_SET
               : whence == DOS_SEEK_CUR ? SEEK_CUR
                                        : SEEK_END);
    // The position is counted from the start of the file, so seeking to offset 0 from the end
    // yields its size.
    position = static_cast<uint32_t>(std::ftell(it->second));
    return DOS_OK;
}

uint16_t dos_commit(uint16_t) {
    return DOS_OK;
}

uint16_t dos_close(uint16_t handle) {
    auto it = m().files.find(handle);
    if (it == m().files.end()) {
        return DOS_INVALID_HANDLE;
    }
    std::fclose(it->second);
    m().files.erase(it);
    return DOS_OK;
}

uint16_t dos_mkdir(const char*) {
    return DOS_ACCESS_DENIED;
}
uint16_t dos_delete(const char*) {
    return DOS_ACCESS_DENIED;
}
uint16_t dos_rename(const char*, const char*) {
    return DOS_ACCESS_DENIED;
}

const char* dos_getenv(const char*) {
    return nullptr;
}

// Byte 1 of the buffer is the number of characters typed, so the user appears to have entered an
// empty line.
void dos_buffered_input(uint8_t* buffer) {
    buffer[1] = 0;
}

void dos_write_stdout(const char* text) {
    m().out += text;
}

// Does not return to its caller, just as on DOS, but destructors in the game code's frames run
// while the exception passes.
void dos_exit(uint8_t code) {
    throw ExitRequest{code};
}

void delay_ms(uint32_t milliseconds) {
    m().now_ms += milliseconds;
}

} // namespace pc
