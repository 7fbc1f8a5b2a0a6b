/*
 * Turns the record stream into files below the destination. read_header takes the opening records
 * in order; run_record_loop then reads a tag at a time and passes control to begin_file,
 * write_chunk or end_file, which use state.destination_file as the mark that a file is open.
 * Chunks gather in state.write_behind and are written by flush, so a write error can surface later
 * than the chunk that caused it. Failures travel back as a Step, with the DOS code in
 * state.last_error.
 */
#include "records.h"

#include <cstdio>
#include <cstring>

namespace quilmor {
namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Reads a tag and then its NUL-padded text field; the field's last byte is forced to NUL.
Step read_text(Installation& state, FileServices& files, InstallView& view, char* field,
               uint16_t size) {
    const Step step = read_item(state, files, view, field, size);
    // Done even after a failed read, so the field is always a terminated string.
    field[size - 1] = '\0';
    return step;
}

Step read_header_record(Installation& state, FileServices& files, InstallView& view,
                        uint8_t expected, char* field, uint16_t size) {
    uint8_t tag = 0;
    if (const Step step = read_item(state, files, view, &tag, 1); step != Step::Ok)
        return step;
    // The tag is checked before the text is read, which makes the order of the header records
    // fixed.
    if (tag != expected)
        return Step::Damaged;
    return read_text(state, files, view, field, size);
}

void copy_text(char* to, const char* from, size_t capacity) {
    std::strncpy(to, from, capacity - 1);
    // strncpy leaves no NUL when the text fills the space, so the last byte is set here.
    to[capacity - 1] = '\0';
}

// Scale both together until the total fits 16 bits, as the bars were always computed.
uint8_t share_of_40(uint32_t part, uint32_t whole) {
    // For 50000 of 200000, two halvings give 12500 of 50000, and 12500 * 40 / 50000 is 10 cells.
    // whole must not be 0; both callers test for that first.
    while (whole > 0xFFFF) {
        whole >>= 1;
        part >>= 1;
    }
    const uint64_t cells = uint64_t{part} * BAR_CELLS / whole;
    return static_cast<uint8_t>(cells > BAR_CELLS ? BAR_CELLS : cells);
}

Step begin_file(Installation& state, FileServices& files, InstallView& view) {
    // A file has to be ended before the next one begins.
    if (state.destination_file != NO_HANDLE)
        return Step::Damaged;
    uint8_t size[FILE_SIZE_SIZE];
    if (const Step step = read_text(state, files, view, state.file_name, PATH_FIELD_SIZE);
        step != Step::Ok)
        return step;
    if (const Step step = read_item(state, files, view, size, FILE_SIZE_SIZE); step != Step::Ok)
        return step;
    state.file_size = little_endian(size, FILE_SIZE_SIZE);
    state.written = 0;

    char relative[PATH_FIELD_SIZE];
    if (!make_relative(state.file_name, relative))
        return Step::Damaged;
    const size_t length = std::strlen(state.destination);
    const bool separate = length > 0 && !is_separator(state.destination[length - 1]);
    std::snprintf(state.file_path, sizeof state.file_path, "%s%s%s", state.destination,
                  separate ? "\\" : "", relative);
    // Files come grouped by directory: what was made for the previous file is there still.
    size_t directory_length = 0;
    // Ends with the index of the last separator, which is also the length of the directory part:
    // 10 for C:\APP\BIN\X.EXE, giving C:\APP\BIN.
    for (size_t i = 0; state.file_path[i] != '\0'; ++i) {
        if (is_separator(state.file_path[i]))
            directory_length = i;
    }
    // The lengths are compared first because a prefix test alone would take C:\APP for the already
    // made C:\APP\BIN.
    if (std::strlen(state.made_directory) != directory_length ||
        std::strncmp(state.made_directory, state.file_path, directory_length) != 0) {
        if (const Step step = make_directories(state, files, state.file_path, false);
            step != Step::Ok)
            return step;
        // Remembered only after success, so a directory that could not be made is not skipped
        // later.
        std::memcpy(state.made_directory, state.file_path, directory_length);
        state.made_directory[directory_length] = '\0';
    }

    view.show(Shown::CreatingFile, state);
    if (const uint16_t error = files.create(state.file_path, state.destination_file); error != 0) {
        // Whatever create left in the handle must not pass for an open file during the cleanup.
        state.destination_file = NO_HANDLE;
        state.last_error = error;
        return Step::DosError;
    }
    ++state.files_started;
    view.show(Shown::FileCreated, state);
    return Step::Ok;
}

Step flush(Installation& state, FileServices& files) {
    const uint16_t error = flush_destination(state, files);
    if (error == 0)
        return Step::Ok;
    state.last_error = error;
    return Step::DosError;
}

// A stop inside a file: the chunks still gathered count as written before it, so an error in
// writing them is the reason shown, as it would have been chunk by chunk.
Step stop_in_file(Installation& state, FileServices& files, Step step) {
    // A cancelled step skips the flush. If the flush fails, its code replaces the one in
    // last_error.
    if ((step == Step::Damaged || step == Step::DosError) && flush(state, files) != Step::Ok)
        return Step::DosError;
    return step;
}

Step write_chunk(Installation& state, FileServices& files, InstallView& view) {
    if (state.destination_file == NO_HANDLE)
        return Step::Damaged;
    uint8_t bytes[CHUNK_LENGTH_SIZE];
    if (const Step step = read_item(state, files, view, bytes, CHUNK_LENGTH_SIZE); step != Step::Ok)
        return step;
    const auto length = static_cast<uint16_t>(little_endian(bytes, CHUNK_LENGTH_SIZE));
    // An empty chunk counts as damage, so a file of size 0 goes straight from its begin record to
    // its end record.
    if (length == 0 || length > MAX_CHUNK)
        return Step::Damaged;
    // Where the data goes is known only once it is read: reaching the next disk on the way
    // writes out and empties the write-behind buffer.
    const uint8_t* data = nullptr;
    if (const Step step = next_item(state, files, view, length, data); step != Step::Ok)
        return step;
    // The copy below relies on the flush emptying the buffer and on MAX_CHUNK being no larger than
    // WRITE_BEHIND_SIZE.
    if (state.behind_length + length > WRITE_BEHIND_SIZE) {
        if (const Step step = flush(state, files); step != Step::Ok)
            return step;
    }
    std::memcpy(state.write_behind + state.behind_length, data, length);
    state.behind_length = static_cast<uint16_t>(state.behind_length + length);
    // written never exceeds file_size, so the subtraction cannot wrap. With 90 of 100 bytes
    // written, a chunk of 20 is damage. The test follows the copy, so stop_in_file still writes
    // that chunk out before the damage is reported.
    if (length > state.file_size - state.written)
        return Step::Damaged;
    state.written += length;
    view.show(Shown::ChunkWritten, state);
    return Step::Ok;
}

Step end_file(Installation& state, FileServices& files, InstallView& view) {
    // The chunks must add up to exactly the size announced in the begin record.
    if (state.destination_file == NO_HANDLE || state.written != state.file_size)
        return Step::Damaged;
    // The gathered bytes need the open handle, so they go out before the close. After an error the
    // handle stays in the state for stop to close.
    if (const Step step = flush(state, files); step != Step::Ok)
        return step;
    files.close(state.destination_file);
    state.destination_file = NO_HANDLE;
    ++state.files_completed;
    view.show(Shown::FileCompleted, state);
    return Step::Ok;
}

} // namespace

Step read_header(Installation& state, FileServices& files, InstallView& view) {
    Step step = read_header_record(state, files, view, TAG_PRODUCT, state.product, PRODUCT_SIZE);
    if (step == Step::Ok)
        step = read_header_record(state, files, view, TAG_DEFAULT_DIR, state.default_dir,
                                  PATH_FIELD_SIZE);
    if (step == Step::Ok)
        step = read_header_record(state, files, view, TAG_PROGRAM_FILE, state.program_file,
                                  PATH_FIELD_SIZE);
    return step;
}

bool make_relative(const char* name, char* out) {
    if (name[0] != '\0' && name[1] == ':')
        name += 2;
    while (is_separator(*name))
        ++name;
    copy_text(out, name, PATH_FIELD_SIZE);
    // Done before the search for "..", which then has one separator to look for.
    for (char* c = out; *c; ++c) {
        if (*c == '/')
            *c = '\\';
    }
    // A drive left in the name (a second "X:") would leave the destination as surely as "..".
    if (std::strchr(out, ':'))
        return false;
    for (const char* part = out; *part;) {
        const char* end = std::strchr(part, '\\');
        const size_t length = end ? static_cast<size_t>(end - part) : std::strlen(part);
        // The whole component has to be "..": A\..\B is refused, A..B is not.
        if (length == 2 && part[0] == '.' && part[1] == '.')
            return false;
        if (!end)
            break;
        part = end + 1;
    }
    return true;
}

Step make_directories(Installation& state, FileServices& files, const char* path, bool whole) {
    char partial[2 * PATH_FIELD_SIZE];
    const size_t length = std::strlen(path);
    // For C:\APP\BIN\X.EXE without whole, this makes C:\APP and then C:\APP\BIN. The bound on i
    // leaves room for the NUL in partial.
    for (size_t i = 0; i <= length && i < sizeof partial; ++i) {
        const bool at_end = i == length;
        if (!at_end && !is_separator(path[i]))
            continue;
        if (at_end && !whole)
            break;
        // The text before such a separator is empty or just a drive like C:, which is no directory
        // to make.
        if (!at_end && (i == 0 || path[i - 1] == ':'))
            continue;
        if (at_end && length == 3 && path[1] == ':' && path[2] == '\\')
            break; // a drive root exists already
        std::memcpy(partial, path, i);
        partial[i] = '\0';
        const uint16_t error = files.mkdir(partial);
        // DOS answers mkdir with access denied when the directory exists already.
        if (error != 0 && error != ERROR_ACCESS_DENIED) {
            state.last_error = error;
            return Step::DosError;
        }
    }
    return Step::Ok;
}

void trim_destination(char* destination) {
    size_t length = std::strlen(destination);
    while (length > 0 && is_separator(destination[length - 1])) {
        if (length == 3 && destination[1] == ':' && destination[2] == '\\')
            break;
        destination[--length] = '\0';
    }
}

Step run_record_loop(Installation& state, FileServices& files, InstallView& view) {
    for (;;) {
        uint8_t tag = 0;
        Step step = read_item(state, files, view, &tag, 1);
        if (step != Step::Ok)
            return stop_in_file(state, files, step);
        switch (tag) {
        case TAG_FILE_BEGIN:
            step = begin_file(state, files, view);
            break;
        case TAG_FILE_DATA:
            step = write_chunk(state, files, view);
            break;
        case TAG_FILE_END:
            step = end_file(state, files, view);
            break;
        case TAG_END:
            // An end record inside a file means that the file's own end record is absent.
            if (state.destination_file != NO_HANDLE)
                return stop_in_file(state, files, Step::Damaged);
            files.close(state.archive);
            // Marks the archive as closed for the close_all that leave runs later.
            state.archive = NO_HANDLE;
            view.show(Shown::ArchiveEnded, state);
            return Step::Complete;
        default: // header records out of place, or no tag at all
            return stop_in_file(state, files, Step::Damaged);
        }
        if (step != Step::Ok)
            return stop_in_file(state, files, step);
    }
}

uint8_t file_progress(uint32_t size, uint32_t written) {
    // An empty file counts as complete, which also avoids a division by zero.
    return size == 0 ? BAR_CELLS : share_of_40(written, size);
}

uint8_t total_progress(const Installation& state) {
    if (state.disk_count == 0)
        return 0;
    const uint32_t part =
        state.payload_size == 0 ? BAR_CELLS : share_of_40(state.consumed, state.payload_size);
    // Disks count from 1 and weigh the same, whatever their payload. Halfway through disk 2 of 3
    // this is (40 + 20) / 3, or 20 cells.
    const uint32_t cells = ((state.disk - 1u) * BAR_CELLS + part) / state.disk_count;
    return static_cast<uint8_t>(cells > BAR_CELLS ? BAR_CELLS : cells);
}

} // namespace quilmor
