/*
 * Hands requests for the clock, keyboard, memory, DOS and the host window on to the pc layer,
 * narrowing a value or turning an answer into a yes or no where needed. Only the keyboard has
 * state of its own here: read_key and key_waiting share the pending scan code, so keystrokes must
 * be taken through read_key alone.
 */
#include "services.h"

namespace {

// The scan code of an extended key, handed out by the read after the one that gave 0.
int pending_scan_code = -1;

} // namespace

uint32_t bios_ticks() {
    return pc::bios_ticks();
}

int key_waiting() {
    // The second half of an extended key counts as waiting, so a caller that polls before each
    // read still gets it.
    return pending_scan_code >= 0 || pc::bios_key_waiting() ? 1 : 0;
}

int read_key() {
    if (pending_scan_code >= 0) {
        const int scan = pending_scan_code;
        pending_scan_code = -1;
        return scan;
    }
    const uint16_t key = pc::bios_read_key();
    const int ascii = key & 0xFF;
    // Enhanced keyboards mark the grey cursor keys with 0xE0; they are extended keys all the same.
    if (ascii == 0 || (ascii == 0xE0 && (key >> 8) != 0)) {
        // Up arrives as 0x4800: this call gives 0 and the next gives 0x48, which is 72, without
        // asking the BIOS.
        pending_scan_code = key >> 8;
        return 0;
    }
    return ascii;
}

uint8_t keyboard_shift_flags() {
    return pc::bios_shift_flags();
}

void delay_ms(uint32_t milliseconds) {
    pc::delay_ms(milliseconds);
}

const char* get_environment(const char* name) {
    return pc::dos_getenv(name);
}

pc::FarPtr far_alloc(uint32_t bytes) {
    return pc::far_alloc(bytes);
}

void far_free(pc::FarPtr block) {
    pc::far_free(block);
}

void write_stdout(const char* text) {
    pc::dos_write_stdout(text);
}

void exit_program(int code) {
    pc::dos_exit(static_cast<uint8_t>(code));
}

void set_break_handler(void (*handler)()) {
    pc::set_vector(pc::CTRL_BREAK_VECTOR, handler);
}

int read_host_setting(pc::HostSetting which) {
    return pc::host_setting(which);
}

void change_host_setting(pc::HostSetting which, int value) {
    pc::host_change_setting(which, value);
}

const char* user_directory_shown() {
    return pc::host_user_directory();
}

void tell_unsaved_changes(bool unsaved) {
    pc::host_set_unsaved_changes(unsaved);
}

bool close_requested() {
    return pc::host_close_requested();
}

void decline_close() {
    pc::host_close_declined();
}

bool host_terminating() {
    return pc::host_quit_reason() == pc::HOST_QUIT_TERMINATE;
}
