/*
 * Gives byte-wise, block and line access to DOS files through a 512-byte read-ahead buffer held in
 * each File. Reads that go byte by byte pass through raw_byte, which refills the buffer when it is
 * used up; writes and seeks first call drop_read_ahead, so that DOS stands where the program
 * believes it stands. Text mode folds CR LF on reading and expands LF on writing. On top of these,
 * file_replace, file_delete and directory_writable report their failures on standard error.
 */
#include "files.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr uint8_t CR = 13, LF = 10;

// Overwrites the buffer, so it may run only when next has caught up with buffered. False means the
// end of the file when error is 0, a failed read otherwise.
bool refill(File& file) {
    uint16_t done = 0;
    file.error = pc::dos_read(file.handle, file.buffer, sizeof file.buffer, done);
    file.buffered = done;
    file.next = 0;
    return file.error == pc::DOS_OK && done > 0;
}

// The read-ahead bytes belong to the file, not to the program: step back over them before
// anything that uses the DOS position.
bool drop_read_ahead(File& file) {
    // With 512 bytes buffered and 100 used, DOS stands 412 bytes too far, so the seek goes back by
    // 412.
    const int32_t unread = file.buffered - file.next;
    file.buffered = file.next = 0;
    if (unread == 0)
        return true;
    uint32_t position = 0;
    file.error = pc::dos_seek(file.handle, -unread, pc::DOS_SEEK_CUR, position);
    return file.error == pc::DOS_OK;
}

int raw_byte(File& file) {
    if (file.next == file.buffered && !refill(file))
        return -1;
    return file.buffer[file.next++];
}

int peek_byte(File& file) {
    if (file.next == file.buffered && !refill(file))
        return -1;
    return file.buffer[file.next];
}

// Why the last file call failed, in the system's words when it failed on the host.
std::string host_reason(uint16_t dos_error) {
    if (const char* reason = pc::dos_host_reason())
        return reason;
    return "DOS error " + std::to_string(dos_error);
}

// One line on standard error: "<program>: cannot <doing> <host path of name>: <reason>".
void report_failure(const char* doing, const char* name, const std::string& reason) {
    const std::string line = std::string(program_invocation_short_name) + ": cannot " + doing +
                             " " + pc::dos_host_path(name) + ": " + reason + "\n";
    pc::dos_write_stderr(line.c_str());
}

} // namespace

int file_open(File& file, const char* name, FileMode mode, bool text) {
    // The reset forgets a handle that is still open, so close a File before using it again.
    file = File{};
    file.text = text;
    if (mode == FileMode::WRITE)
        file.error = pc::dos_create(name, file.handle);
    else
        file.error = pc::dos_open(name, mode == FileMode::READ ? pc::DOS_READ : pc::DOS_READ_WRITE,
                                  file.handle);
    file.is_open = file.error == pc::DOS_OK;
    return file.is_open ? 1 : 0;
}

bool file_is_missing(const File& file) {
    return file.error == pc::DOS_FILE_NOT_FOUND || file.error == pc::DOS_PATH_NOT_FOUND;
}

void file_close(File& file) {
    if (file.is_open)
        pc::dos_close(file.handle);
    file.is_open = false;
    file.buffered = file.next = 0;
}

int file_read_byte(File& file) {
    if (!file.is_open)
        return -1;
    const int c = raw_byte(file);
    // When CR is the last buffered byte, peek_byte refills the buffer; c already holds the CR, so
    // nothing is lost. A CR without LF comes back as it is.
    if (file.text && c == CR && peek_byte(file) == LF)
        return raw_byte(file);
    return c;
}

size_t file_read(File& file, void* data, size_t length) {
    if (!file.is_open || !data)
        return 0;
    auto* out = static_cast<uint8_t*>(data);
    size_t done = 0;
    if (!file.text) {
        // Whatever is read ahead first, then straight from DOS in 32 KiB calls.
        while (done < length && file.next < file.buffered)
            out[done++] = file.buffer[file.next++];
        while (done < length) {
            // The DOS count is 16 bits wide, so the request is capped before the cast: 70000 bytes
            // go as 32768, 32768 and 4464.
            const auto ask = static_cast<uint16_t>(length - done < 0x8000 ? length - done : 0x8000);
            uint16_t got = 0;
            file.error = pc::dos_read(file.handle, out + done, ask, got);
            done += got;
            if (file.error != pc::DOS_OK || got < ask)
                break;
        }
        return done;
    }
    while (done < length) {
        const int c = file_read_byte(file);
        if (c < 0)
            break;
        out[done++] = static_cast<uint8_t>(c);
    }
    return done;
}

size_t file_write(File& file, const void* data, size_t length) {
    if (!file.is_open || !data || !drop_read_ahead(file))
        return 0;
    const auto* in = static_cast<const uint8_t*>(data);
    size_t taken = 0;
    uint8_t chunk[1024];
    while (taken < length) {
        // Build a chunk, turning each line end into CR LF in text mode.
        size_t fill = 0, from = taken;
        // Room for two bytes is kept because LF may become a pair, so CR LF never straddles two
        // chunks.
        while (taken < length && fill + 2 <= sizeof chunk) {
            if (file.text && in[taken] == LF)
                chunk[fill++] = CR;
            chunk[fill++] = in[taken++];
        }
        uint16_t written = 0;
        file.error = pc::dos_write(file.handle, chunk, static_cast<uint16_t>(fill), written);
        if (file.error != pc::DOS_OK || written < fill) {
            // Count how many of the program's bytes made it out whole.
            size_t out = 0, whole = from;
            // For "a\nb", sent as 4 bytes, a write of 2 got out only the CR of the pair, so the
            // answer is 1.
            while (whole < taken) {
                const size_t size = file.text && in[whole] == LF ? 2 : 1;
                if (out + size > written)
                    break;
                out += size;
                ++whole;
            }
            return whole;
        }
    }
    return taken;
}

size_t file_write_text(File& file, const char* text) {
    return text ? file_write(file, text, std::strlen(text)) : 0;
}

int file_read_line(File& file, char line[80]) {
    if (!line)
        return 0;
    line[0] = 0;
    if (!file.is_open)
        return 0;
    int length = 0;
    int c = file_read_byte(file);
    if (c < 0)
        return 0;
    for (; c >= 0 && c != LF; c = file_read_byte(file)) {
        if (c == CR)
            continue;
        if (length == 79) {
            // c is the byte raw_byte took last, never one folded from CR LF, so next is at least 1
            // and the step back stays in the buffer. A line of exactly 79 characters does not get
            // here, as its LF ends the loop first.
            --file.next; // the first character of the rest, read next time
            break;
        }
        line[length++] = static_cast<char>(c);
    }
    line[length] = 0;
    return 1;
}

int file_seek(File& file, int32_t offset, pc::DosSeek whence, uint32_t* position) {
    // Without dropping the read-ahead, DOS_SEEK_CUR would count from the end of the buffered bytes
    // instead of the program's position.
    if (!file.is_open || !drop_read_ahead(file))
        return 0;
    uint32_t where = 0;
    file.error = pc::dos_seek(file.handle, offset, whence, where);
    if (file.error != pc::DOS_OK)
        return 0;
    if (position)
        *position = where;
    return 1;
}

int32_t file_size(File& file) {
    uint32_t here = 0, end = 0;
    // The first seek moves by 0 just to learn the position, which the last one restores.
    if (!file_seek(file, 0, pc::DOS_SEEK_CUR, &here) || !file_seek(file, 0, pc::DOS_SEEK_END, &end))
        return -1;
    file_seek(file, static_cast<int32_t>(here), pc::DOS_SEEK_SET);
    return static_cast<int32_t>(end);
}

int file_replace(const char* name, const char* temporary_name, const void* data, size_t length,
                 const char* doing, bool text) {
    File file;
    if (!file_open(file, temporary_name, FileMode::WRITE, text)) {
        report_failure(doing, name, host_reason(file.error));
        return 0;
    }
    bool written =
        file_write(file, data, length) == length && pc::dos_commit(file.handle) == pc::DOS_OK;
    // Fetched before file_close and dos_delete, while the failed call is still the last one.
    std::string reason = written ? "" : host_reason(file.error);
    file_close(file);
    if (written) {
        const uint16_t error = pc::dos_rename(temporary_name, name);
        written = error == pc::DOS_OK;
        reason = written ? "" : host_reason(error);
    }
    if (!written) {
        pc::dos_delete(temporary_name);
        report_failure(doing, name, reason);
        return 0;
    }
    return 1;
}

int file_delete(const char* name) {
    const uint16_t error = pc::dos_delete(name);
    if (error != pc::DOS_OK) {
        report_failure("delete", name, host_reason(error));
    }
    return error == pc::DOS_OK ? 1 : 0;
}

bool directory_writable(const char* probe_name) {
    File probe;
    // WRITE empties an existing file and the probe is then deleted, so probe_name must not be a
    // file worth keeping.
    if (!file_open(probe, probe_name, FileMode::WRITE)) {
        report_failure("write to", ".", host_reason(probe.error));
        return false;
    }
    file_close(probe);
    pc::dos_delete(probe_name);
    return true;
}

void list_files(const char* pattern,
                const std::function<void(const char* name, uint32_t written)>& found) {
    pc::DosFindData entry{};
    for (uint16_t error = pc::dos_find_first(pattern, 0, entry); error == pc::DOS_OK;
         error = pc::dos_find_next(entry)) {
        // With the date in the upper half, plain comparison of two values puts the later one
        // higher.
        found(entry.name, static_cast<uint32_t>(entry.date) << 16 | entry.time);
    }
}
