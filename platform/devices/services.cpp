// The program-facing services of pc.h on the running machine.
#include "devices.h"

#include <cstring>
#include <filesystem>
#include <string_view>

namespace pc {
namespace {

// Services get at the devices through this call, so d.service() has run before their own work
// starts. It throws when there is no machine, so callers need no null check.
Devices& machine() {
    Machine* m = current_machine();
    if (!m)
        throw ProgramExit{255}; // a service called with no program running
    Devices& d = m->devices();
    d.service();
    return d;
}

constexpr uint8_t ASCII_BACKSPACE = 8, ASCII_ENTER = 13, ASCII_ESC = 27;

} // namespace

uint8_t inb(uint16_t port) {
    Devices& d = machine();
    d.bus_cycle();
    return d.bus.in(port);
}

void outb(uint16_t port, uint8_t value) {
    Devices& d = machine();
    d.bus_cycle();
    d.bus.out(port, value);
    d.deliver_interrupts(); // an unmask or an end of interrupt may release a waiting request
}

void disable_interrupts() {
    machine().interrupts_enabled = false;
}

// Requests held back while interrupts were off get their chance here, so a handler may run before
// this returns.
void enable_interrupts() {
    Devices& d = machine();
    d.interrupts_enabled = true;
    d.deliver_interrupts();
}

InterruptHandler get_vector(uint8_t vector) {
    return machine().vectors[vector];
}

void set_vector(uint8_t vector, InterruptHandler handler) {
    machine().vectors[vector] = handler;
}

uint8_t* host_pointer(FarPtr p, uint32_t length) {
    Devices& d = machine();
    uint8_t* host = d.memory.span(physical_address(p), length);
    // The caller can write through the raw pointer without another call, so the whole span is
    // reported as changed now. A span outside memory gives null and reports nothing.
    if (host)
        d.screen_changes.note_memory(physical_address(p), length);
    return host;
}

// A failed allocation comes back as 0000:0000. No block can start there, since the heap begins at
// segment 0x1000.
FarPtr far_alloc(uint32_t bytes) {
    const uint16_t segment = machine().memory.allocate(bytes);
    return FarPtr{segment, 0};
}

void far_free(FarPtr block) {
    // Only the start of a block frees it; anything else is ignored, as DOS refuses it.
    if (block.offset == 0)
        machine().memory.release(block.segment);
}

void bios_set_video_mode(uint8_t mode) {
    machine().video.set_mode(mode);
}

uint8_t bios_video_mode() {
    return machine().video.mode();
}

void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right) {
    machine().video.scroll_up(lines, attribute, top, left, bottom, right);
}

void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    machine().video.set_cursor_shape(start_line, end_line);
}

void bios_set_cursor_position(uint8_t row, uint8_t column) {
    machine().video.set_cursor_position(row, column);
}

uint32_t bios_ticks() {
    Devices& d = machine();
    d.poll(Poll::Clock);
    d.last_tick_read_ns = d.clock.now_ns();
    const uint32_t ticks = d.ticks();
    // The same tick twice in a row suggests a program looping on the clock, so it idles.
    if (ticks == d.last_ticks)
        d.idle();
    d.last_ticks = ticks;
    return ticks;
}

bool bios_key_waiting() {
    Devices& d = machine();
    // Polled before looking, so that a key which has just arrived is seen in this call.
    d.poll(Poll::KeyCheck);
    if (!d.keys.empty())
        return true;
    d.idle();
    return false;
}

// Blocks until there is a key, then takes it off the queue. The low byte is the character, as
// dos_buffered_input() uses it.
uint16_t bios_read_key() {
    Devices& d = machine();
    while (d.keys.empty()) {
        d.poll(Poll::KeyWait);
        if (!d.keys.empty())
            break;
        d.idle();
        // machine() serviced the devices only once on entry; a long wait has to keep doing it
        // here.
        d.service();
    }
    const uint16_t key = d.keys.front();
    d.keys.pop();
    return key;
}

uint8_t bios_shift_flags() {
    return machine().shift_flags;
}

void mouse_interrupt(MouseRegs& regs) {
    Devices& d = machine();
    // Noted before the call, since interrupt() may put its answer in ax.
    const bool reading = regs.ax == 3;
    if (reading)
        d.poll(Poll::Mouse);
    d.mouse.interrupt(regs);
    if (reading && d.mouse.installed()) {
        const MouseRegs& last = d.last_mouse_read;
        // A read that equals the previous one means the program is polling a still mouse, so it
        // idles. Without a driver the registers are no answer and are not compared.
        if (regs.bx == last.bx && regs.cx == last.cx && regs.dx == last.dx)
            d.idle();
        d.last_mouse_read = regs;
    }
}

MouseRegs mouse_call(uint16_t ax, uint16_t cx, uint16_t dx) {
    MouseRegs regs;
    regs.ax = ax;
    regs.cx = cx;
    regs.dx = dx;
    mouse_interrupt(regs);
    return regs;
}

uint16_t dos_open(const char* name, DosAccess access, uint16_t& handle) {
    return machine().files.open(name, access, handle);
}

uint16_t dos_create(const char* name, uint16_t& handle) {
    return machine().files.create(name, handle);
}

uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
    return machine().files.read(handle, buffer, count, done);
}

uint16_t dos_write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
    return machine().files.write(handle, buffer, count, done);
}

uint16_t dos_seek(uint16_t handle, int32_t offset, DosSeek whence, uint32_t& position) {
    return machine().files.seek(handle, offset, whence, position);
}

uint16_t dos_commit(uint16_t handle) {
    return machine().files.commit(handle);
}

uint16_t dos_close(uint16_t handle) {
    return machine().files.close(handle);
}

uint16_t dos_mkdir(const char* name) {
    return machine().files.mkdir(name);
}

uint16_t dos_delete(const char* name) {
    return machine().files.remove(name);
}

uint16_t dos_rename(const char* from, const char* to) {
    return machine().files.rename(from, to);
}

// Null when no host error is recorded. The text belongs to the C library and a later strerror()
// may overwrite it, so copy it to keep it.
const char* dos_host_reason() {
    const int error = machine().files.host_error();
    return error != 0 ? std::strerror(error) : nullptr;
}

// Gives an empty string when the name has no host path.
std::string dos_host_path(const char* name) {
    const auto path = machine().files.host_path(name);
    if (!path)
        return {};
    std::error_code ignored;
    std::string absolute = std::filesystem::absolute(*path, ignored).lexically_normal().string();
    // Drops a trailing slash, so "/games/save/" becomes "/games/save"; the size test keeps the
    // root "/" whole.
    if (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    return absolute;
}

uint16_t dos_find_first(const char* pattern, uint8_t attributes, DosFindData& found) {
    return machine().searches.first(pattern, attributes, found);
}

uint16_t dos_find_next(DosFindData& found) {
    return machine().searches.next(found);
}

const char* dos_getenv(const char* name) {
    Devices& d = machine();
    if (!name)
        return nullptr;
    // The pointer returned is into the stored string and holds only while that entry is unchanged.
    const auto it = d.environment.find(name);
    return it == d.environment.end() ? nullptr : it->second.c_str();
}

// Byte 0 of the buffer gives the room including the CR, byte 1 receives the count and the text
// starts at byte 2, so the buffer needs buffer[0] + 2 bytes. With a size of 5, typing "ab" and
// Enter stores 2, 'a', 'b' and the CR at index 4.
void dos_buffered_input(uint8_t* buffer) {
    Devices& d = machine();
    // The echo belongs to the screen only: it is not program output for the host to keep.
    if (!buffer || buffer[0] == 0)
        return;
    // A size of 1 leaves no room: each character is refused and only Enter ends the input.
    const uint8_t room = static_cast<uint8_t>(buffer[0] - 1); // characters before the CR
    uint8_t count = 0;
    for (;;) {
        const auto ascii = static_cast<uint8_t>(bios_read_key() & 0xFF);
        if (ascii == ASCII_ENTER)
            break;
        if (ascii == ASCII_BACKSPACE) {
            if (count > 0) {
                --count;
                // Steps back, blanks the character and steps back again, as a backspace alone
                // would leave it on the screen.
                d.video.write_tty("\b \b");
            } else {
                d.frontend.bell(); // nothing to take back
            }
        } else if (ascii == ASCII_ESC) {
            // Esc on an empty line ends the input at once, as a line of one character, 27, so the
            // caller can tell it from a plain Enter.
            if (count == 0 && room > 0) {
                buffer[2] = ASCII_ESC;
                count = 1;
                break;
            }
            // Esc on a typed line wipes it and editing starts over.
            for (; count > 0; --count)
                d.video.write_tty("\b \b");
        } else if (ascii >= 32 && count < room) {
            buffer[2 + count++] = ascii;
            const char echo = static_cast<char>(ascii);
            d.video.write_tty(std::string_view(&echo, 1));
        } else {
            // A full line, or a key that is no character: refused with the bell, as DOS does.
            d.frontend.bell();
        }
    }
    // The count leaves out the CR, which is stored even after a full line; room was cut by one for
    // it.
    buffer[1] = count;
    buffer[2 + count] = ASCII_ENTER;
    d.video.write_tty("\r");
}

void dos_write_stdout(const char* text) {
    Devices& d = machine();
    if (text)
        d.write_stdout(text);
}

void dos_write_stderr(const char* text) {
    Devices& d = machine();
    if (text)
        d.write_stderr(text);
}

// Ends the program by unwinding its stack, so destructors run on the way. Program code that
// catches everything must let ProgramExit through.
void dos_exit(uint8_t code) {
    throw ProgramExit{code};
}

int host_setting(HostSetting which) {
    Devices& d = machine();
    switch (which) {
    case HOST_FULL_SCREEN:
        return d.frontend.full_screen() ? 1 : 0;
    case HOST_MUSIC_VOLUME:
        return d.music_volume;
    case HOST_EFFECTS_VOLUME:
        return d.effects_volume;
    case HOST_OPL_CORE:
        return static_cast<int>(d.opl_core);
    }
    return 0;
}

void host_change_setting(HostSetting which, int value) {
    Devices& d = machine();
    switch (which) {
    case HOST_FULL_SCREEN:
        d.frontend.set_full_screen(value != 0);
        break;
    case HOST_MUSIC_VOLUME:
        // The two volumes are set together, so the one not being changed is passed on as it
        // stands.
        d.machine.set_audio_volumes(value, d.effects_volume);
        break;
    case HOST_EFFECTS_VOLUME:
        d.machine.set_audio_volumes(d.music_volume, value);
        break;
    case HOST_OPL_CORE:
        // Checked before the cast, so an unknown core changes nothing and the frontend is not
        // told.
        if (value != static_cast<int>(OplCore::NUKED) &&
            value != static_cast<int>(OplCore::CLASSIC))
            return;
        d.machine.set_opl_core(static_cast<OplCore>(value));
        break;
    default:
        return;
    }
    // Reads the setting back instead of passing value on, so the frontend hears what is in force:
    // a full-screen value of 5 is reported as 0 or 1.
    d.frontend.setting_changed(which, host_setting(which));
}

const char* host_user_directory() {
    return machine().user_dir_shown.c_str();
}

void host_set_unsaved_changes(bool unsaved) {
    Devices& d = machine();
    // Only a change reaches the frontend, so the program may call this as often as it likes.
    if (unsaved == d.unsaved_changes)
        return;
    d.unsaved_changes = unsaved;
    d.frontend.unsaved_changes(unsaved);
}

bool host_close_requested() {
    Devices& d = machine();
    if (d.close != Devices::Close::WAITING)
        return false;
    // Moving on to ASKING makes one request answer true only once; host_close_declined() then
    // clears it.
    d.close = Devices::Close::ASKING;
    return true;
}

void host_close_declined() {
    machine().close = Devices::Close::NONE;
}

HostQuit host_quit_reason() {
    return machine().quit_reason;
}

void delay_ms(uint32_t milliseconds) {
    Devices& d = machine();
    // The deadline is fixed at the start, so time spent in polling and servicing counts towards
    // the delay. The product is taken in 64 bits, as 5000 ms is already 5,000,000,000 ns.
    const int64_t deadline = d.clock.now_ns() + static_cast<int64_t>(milliseconds) * 1000000;
    for (;;) {
        // Comes before the time check, so even a delay of 0 polls once.
        d.poll(Poll::Delay);
        const int64_t now = d.clock.now_ns();
        if (now >= deadline)
            break;
        // A virtual clock is moved on by hand, at most 1 ms a step, so the devices are serviced in
        // between and not only at the end. On a real clock the wait is cut to the time left or
        // quiet_wait_ns(), whichever is shorter.
        if (d.clock.is_virtual())
            d.clock.advance_ns(std::min<int64_t>(deadline - now, 1000000));
        else
            d.frontend.wait_for_events(std::min(deadline - now, d.quiet_wait_ns(now)));
        d.service();
    }
}

} // namespace pc
