/*
 * Presents the archives of a disk set as one continuous stream of items. disk_check compares
 * DISK.ID and the archive header with the set and leaves the archive open behind its header;
 * next_item then serves bytes from the read-ahead and, when a disk runs out, writes the gathered
 * output, closes the archive and asks for the next disk. All progress is kept in Installation.
 * Disk 1 must be accepted first, because its disk count and set id are what everything later is
 * compared with.
 */
#include "media.h"

#include <cstring>

namespace quilmor {
namespace {

// Resetting the handle makes a second close do nothing, so cleanup can run after any step.
void close_handle(FileServices& files, uint16_t& handle) {
    if (handle != NO_HANDLE) {
        files.close(handle);
        handle = NO_HANDLE;
    }
}

// Opens `name` and reads its first `length` bytes into `out`; false unless all of them came.
bool read_start(FileServices& files, const char* name, uint16_t& handle, uint8_t* out,
                uint16_t length) {
    if (files.open_read(name, handle) != 0) {
        // Whatever a failed open left in the handle must not be closed later.
        handle = NO_HANDLE;
        return false;
    }
    uint16_t done = 0;
    // A short read counts as failure. The file stays open either way, and closing it is left to
    // the caller.
    return files.read(handle, out, length, done) == 0 && done == length;
}

bool check_disk_id(Installation& state, FileServices& files, uint8_t disk) {
    uint8_t id[DISK_ID_SIZE];
    const bool read = read_start(files, DISK_ID_NAME, state.check_file, id, DISK_ID_SIZE);
    // Closed before the contents are judged, so no return below leaves DISK.ID open.
    close_handle(files, state.check_file);
    if (!read || std::memcmp(id, DISK_ID_MAGIC, 4) != 0 || id[4] != FORMAT_VERSION || id[5] != disk)
        return false;
    // Disk 1 defines the set and has nothing to be compared with. A later attempt at disk 1 simply
    // overwrites the count and set id.
    if (disk == 1) {
        if (id[6] == 0)
            return false;
        state.disk_count = id[6];
        std::memcpy(state.set_id, id + SET_ID_OFFSET, SET_ID_SIZE);
        return true;
    }
    return id[6] == state.disk_count &&
           std::memcmp(id + SET_ID_OFFSET, state.set_id, SET_ID_SIZE) == 0;
}

bool open_archive(Installation& state, FileServices& files, uint8_t disk) {
    // read_start overwrites the handle, so an archive still open would otherwise be lost without
    // being closed.
    close_handle(files, state.archive);
    char name[ARCHIVE_NAME_SIZE];
    archive_name(disk, name);
    uint8_t header[ARCHIVE_HEADER_SIZE];
    if (!read_start(files, name, state.archive, header, ARCHIVE_HEADER_SIZE) ||
        std::memcmp(header, ARCHIVE_MAGIC, 4) != 0 || header[4] != FORMAT_VERSION ||
        header[5] != disk || header[6] != state.disk_count ||
        std::memcmp(header + SET_ID_OFFSET, state.set_id, ARCHIVE_SET_ID_SIZE) != 0)
        return false;
    uint32_t size = 0, position = 0;
    // Seeking to the end yields the size, and the second seek returns to the first payload byte. A
    // file of 5016 bytes has a payload of 5000.
    if (files.seek(state.archive, 0, FROM_END, size) != 0 || size < ARCHIVE_HEADER_SIZE ||
        files.seek(state.archive, ARCHIVE_HEADER_SIZE, FROM_START, position) != 0)
        return false;
    state.payload_size = size - ARCHIVE_HEADER_SIZE;
    state.consumed = 0;
    state.ahead_at = state.ahead_end = 0;
    return true;
}

// Tops the read-ahead up to at least `length` bytes unless the disk's file ends first.
uint16_t fill_read_ahead(Installation& state, FileServices& files, uint16_t length) {
    if (state.ahead_end - state.ahead_at >= length)
        return 0;
    // The unread tail moves to the front to make room. With ahead_at 61000, ahead_end 61440 and
    // 1000 bytes wanted, 440 are kept and up to 61000 more are read. The length must not exceed
    // READ_AHEAD_SIZE.
    const uint16_t kept = static_cast<uint16_t>(state.ahead_end - state.ahead_at);
    std::memmove(state.read_ahead, state.read_ahead + state.ahead_at, kept);
    state.ahead_at = 0;
    state.ahead_end = kept;
    while (state.ahead_end < length) {
        uint16_t done = 0;
        const uint16_t error =
            files.read(state.archive, state.read_ahead + state.ahead_end,
                       static_cast<uint16_t>(READ_AHEAD_SIZE - state.ahead_end), done);
        if (error != 0)
            return error;
        // No error and no bytes means the end of the file; next_item judges whether what is left
        // will do.
        if (done == 0)
            break;
        state.ahead_end = static_cast<uint16_t>(state.ahead_end + done);
    }
    return 0;
}

} // namespace

bool disk_check(Installation& state, FileServices& files, uint8_t disk) {
    if (check_disk_id(state, files, disk) && open_archive(state, files, disk))
        return true;
    // DISK.ID may have passed while the archive failed, which leaves the archive open until here.
    close_handle(files, state.archive);
    return false;
}

Step ask_for_disk(Installation& state, FileServices& files, InstallView& view) {
    view.show(Shown::DiskPrompt, state);
    for (;;) {
        if (!view.enter_or_esc())
            return Step::Cancelled;
        // state.disk is not changed here, so after a refusal the same disk is asked for again.
        if (disk_check(state, files, state.disk))
            break;
        view.show(Shown::WrongDisk, state);
    }
    view.show(Shown::DiskAccepted, state);
    return Step::Ok;
}

Step next_item(Installation& state, FileServices& files, InstallView& view, uint16_t length,
               const uint8_t*& item) {
    for (;;) {
        if (const uint16_t error = fill_read_ahead(state, files, length); error != 0) {
            state.last_error = error;
            return Step::DosError;
        }
        const uint16_t available = static_cast<uint16_t>(state.ahead_end - state.ahead_at);
        if (available >= length)
            break;
        if (available != 0)
            return Step::Damaged; // items never straddle two disks
        // The gathered chunks go out before another disk is asked for: a full hard disk stops
        // the installation here, not after the user has changed disks.
        if (const uint16_t error = flush_destination(state, files); error != 0) {
            state.last_error = error;
            return Step::DosError;
        }
        close_handle(files, state.archive);
        // Another item is wanted although the last disk is used up, so the stream was cut off.
        if (state.disk >= state.disk_count)
            return Step::Damaged;
        ++state.disk;
        view.show(Shown::WaitingForDisk, state);
        // After an accepted disk the loop tries the same length again on the new archive; one
        // without payload leads straight on to the next disk.
        if (const Step step = ask_for_disk(state, files, view); step != Step::Ok)
            return step;
    }
    item = state.read_ahead + state.ahead_at;
    state.ahead_at = static_cast<uint16_t>(state.ahead_at + length);
    // Counted after any disk change, which sets it back to 0, so the item belongs to the disk it
    // came from.
    state.consumed += length;
    if (state.copying)
        view.show(Shown::ItemRead, state);
    return Step::Ok;
}

Step read_item(Installation& state, FileServices& files, InstallView& view, void* buffer,
               uint16_t length) {
    const uint8_t* item = nullptr;
    const Step step = next_item(state, files, view, length, item);
    if (step == Step::Ok)
        std::memcpy(buffer, item, length);
    return step;
}

uint16_t flush_destination(Installation& state, FileServices& files) {
    const uint16_t length = state.behind_length;
    // Emptied before the write, so that close_all after a failed write does not send the same
    // bytes again.
    state.behind_length = 0;
    if (length == 0 || state.destination_file == NO_HANDLE)
        return 0;
    uint16_t done = 0;
    const uint16_t error = files.write(state.destination_file, state.write_behind, length, done);
    // DOS reports a full disk as a successful write of fewer bytes, so the count is checked as
    // well as the error.
    return error != 0 ? error : done < length ? ERROR_SHORT_WRITE : 0;
}

void close_all(Installation& state, FileServices& files) {
    close_handle(files, state.archive);
    // This has to come before the destination file is closed: without its handle the gathered
    // bytes would be discarded.
    flush_destination(state, files);
    close_handle(files, state.destination_file);
    close_handle(files, state.check_file);
}

} // namespace quilmor
