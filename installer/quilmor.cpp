/*
 * Drives an installation from the first screen to the DOS exit. run_installer owns one
 * Installation and passes it in a fixed order through the disk prompt, header, destination entry,
 * directory making and record loop; a step that fails or is cancelled goes to stop, which does not
 * return. DosFileServices forwards the file calls to pc, while ScreenView turns the events
 * reported along the way into drawing and remembers the bar values on screen.
 */
#include "quilmor.h"

#include "pc.h"
#include "records.h"
#include "screens.h"
#include "text_screen.h"

#include <cstring>

namespace quilmor {
namespace {

constexpr uint8_t ENTER = 13, ESC = 27;
constexpr uint8_t UNDERLINE_TOP = 6, UNDERLINE_BOTTOM = 7;
constexpr uint8_t LINE_CAPACITY = 63; // characters including the final Enter

// The BIOS returns the scan code in the high byte and the character in the low one; function keys
// come back as 0 and so match neither ENTER nor ESC.
uint8_t read_ascii() {
    return static_cast<uint8_t>(pc::bios_read_key() & 0xFF);
}

[[noreturn]] void leave(Installation& state, FileServices& files, uint8_t code) {
    close_all(state, files);
    pc::bios_set_video_mode(TEXT_MODE);
    pc::dos_exit(code);
}

// Every way the installation can stop, with its screen and exit code.
[[noreturn]] void stop(Step step, Installation& state, FileServices& files) {
    if (step == Step::Cancelled)
        leave(state, files, 0);
    // Closed before the wait for a key, so no file stays open while the message stands. leave
    // calls close_all again, which therefore has to accept a state already closed.
    close_all(state, files);
    if (step == Step::DosError)
        draw_dos_error_screen(state.last_error);
    else
        draw_damaged_screen();
    read_ascii();
    leave(state, files, 1);
}

// The destination typed on the setup screen; false when the user cancelled with ESC.
bool take_destination(Installation& state) {
    static_assert(sizeof state.destination == sizeof state.default_dir);
    // The default goes in first, so an empty entry simply leaves it in place.
    std::memcpy(state.destination, state.default_dir, sizeof state.destination);
    draw_setup_screen(state);
    pc::bios_set_cursor_position(ENTRY_ROW, ENTRY_COLUMN);
    pc::bios_set_cursor_shape(UNDERLINE_TOP, UNDERLINE_BOTTOM);
    // DOS line input takes the capacity in byte 0, returns the count without the Enter in byte 1
    // and the text from byte 2. A capacity of 63 allows 62 characters.
    uint8_t line[2 + LINE_CAPACITY] = {LINE_CAPACITY};
    pc::dos_buffered_input(line);
    pc::bios_set_cursor_shape(HIDDEN_CURSOR, 0);
    const uint8_t typed = line[1] < LINE_CAPACITY ? line[1] : LINE_CAPACITY - 1;
    // ESC cancels when it is the whole line, not when it stands among other characters.
    if (typed == 1 && line[2] == ESC)
        return false;
    if (typed > 0) {
        std::memcpy(state.destination, line + 2, typed);
        state.destination[typed] = '\0';
    }
    trim_destination(state.destination);
    return true;
}

} // namespace

uint16_t DosFileServices::open_read(const char* name, uint16_t& handle) {
    return pc::dos_open(name, pc::DOS_READ, handle);
}

uint16_t DosFileServices::create(const char* name, uint16_t& handle) {
    return pc::dos_create(name, handle);
}

uint16_t DosFileServices::read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
    return pc::dos_read(handle, buffer, count, done);
}

uint16_t DosFileServices::write(uint16_t handle, const void* buffer, uint16_t count,
                                uint16_t& done) {
    return pc::dos_write(handle, buffer, count, done);
}

// The cast needs SeekFrom and pc::DosSeek to keep the same numeric values.
uint16_t DosFileServices::seek(uint16_t handle, int32_t offset, SeekFrom from, uint32_t& position) {
    return pc::dos_seek(handle, offset, static_cast<pc::DosSeek>(from), position);
}

uint16_t DosFileServices::close(uint16_t handle) {
    return pc::dos_close(handle);
}

uint16_t DosFileServices::mkdir(const char* name) {
    return pc::dos_mkdir(name);
}

void ScreenView::show(Shown what, const Installation& state) {
    switch (what) {
    case Shown::DiskPrompt:
        draw_disk_prompt(state);
        // The page was cleared, and -1 equals no bar length, so the next comparison forces a
        // redraw.
        shown_total_ = shown_disk_ = shown_file_ = -1;
        break;
    case Shown::WrongDisk:
        draw_wrong_disk();
        break;
    case Shown::DiskAccepted:
        if (state.copying) { // copying goes on on the restored screen
            const uint8_t file = file_progress(state.file_size, state.written);
            const uint8_t total = total_progress(state);
            // This draws both bars empty, so the real values have to be drawn after it.
            draw_copying_screen(state);
            draw_file_fields(state);
            draw_file_bar(file);
            draw_total_bar(total);
            shown_file_ = file;
            shown_total_ = total;
            shown_disk_ = state.disk;
        }
        break;
    case Shown::ItemRead: {
        const uint8_t total = total_progress(state);
        // The disk is compared as well because the bar can stay equal across a change: the end of
        // disk 1 of 2 and the start of disk 2 both give 20 cells.
        if (shown_total_ != total || shown_disk_ != state.disk) {
            draw_total_bar(total);
            draw_disk_fields(state);
            shown_total_ = total;
            shown_disk_ = state.disk;
        }
        break;
    }
    case Shown::WaitingForDisk:
        draw_status("Waiting for next installation disk...");
        break;
    case Shown::CreatingFile:
        draw_status("Creating destination file...");
        break;
    case Shown::FileCreated:
        draw_file_fields(state);
        draw_file_bar(0);
        shown_file_ = 0;
        draw_status("Writing installation data...");
        break;
    case Shown::ChunkWritten: {
        const uint8_t file = file_progress(state.file_size, state.written);
        if (shown_file_ != file) {
            shown_file_ = file;
            draw_file_bar(file);
        }
        break;
    }
    case Shown::FileCompleted:
        // An empty file has no chunks, so this is where its bar fills.
        draw_file_bar(BAR_CELLS);
        shown_file_ = BAR_CELLS;
        break;
    case Shown::ArchiveEnded:
        draw_file_bar(BAR_CELLS);
        draw_total_bar(BAR_CELLS);
        draw_status("Installation completed.");
        break;
    }
}

bool ScreenView::enter_or_esc() {
    for (;;) {
        const uint8_t ascii = read_ascii();
        if (ascii == ENTER)
            return true;
        if (ascii == ESC)
            return false;
    }
}

void run_installer(FileServices& files, InstallView& view) {
    Installation state;
    draw_startup_screen();

    Step step = ask_for_disk(state, files, view);
    if (step == Step::Ok)
        step = read_header(state, files, view);
    if (step != Step::Ok)
        stop(step, state, files);
    if (!take_destination(state))
        stop(Step::Cancelled, state, files);
    draw_confirmation_screen(state);
    if (!view.enter_or_esc())
        stop(Step::Cancelled, state, files);

    // The trimmed path has no separator after its last directory, so that one is made only because
    // whole is true.
    step = make_directories(state, files, state.destination, true);
    if (step != Step::Ok)
        stop(step, state, files);
    // Must be set before the loop: DiskAccepted restores the copying screen only when it is set.
    state.copying = true;
    draw_copying_screen(state);
    draw_total_bar(total_progress(state));

    step = run_record_loop(state, files, view);
    // The loop reports success as Complete, not Ok.
    if (step != Step::Complete)
        stop(step, state, files);
    draw_completion_screen(state);
    read_ascii();
    leave(state, files, 0);
}

int quilmor_main() {
    DosFileServices files;
    ScreenView view;
    run_installer(files, view);
}

} // namespace quilmor
