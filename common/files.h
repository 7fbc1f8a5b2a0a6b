// Files by name in the current directory, through DOS, in byte mode (read and written
// unchanged) or text mode (a line end is written as CR LF; CR LF reads back as one line end).
#pragma once

#include "pc.h"

#include <cstddef>
#include <cstdint>
#include <functional>

enum class FileMode : uint8_t {
    READ,       // an existing file, from its start
    WRITE,      // created, or truncated when it exists
    READ_WRITE, // an existing file, from its start
};

struct File {
    uint16_t handle = 0;
    bool is_open = false;
    bool text = false;
    uint16_t error = 0; // the DOS error of the last failed call, 0 after a success
    // Read-ahead, so that reading byte by byte does not cost a DOS call per byte.
    uint8_t buffer[512] = {};
    uint16_t buffered = 0, next = 0;
};

// 1 on success; 0 with file.error set (2 file not found, 3 path not found, 5 access denied...).
int file_open(File& file, const char* name, FileMode mode, bool text = false);
// Whether the last failure was for want of the file or of its directory.
bool file_is_missing(const File& file);
void file_close(File& file);
// Bytes read, 0 at the end of the file or on an error.
size_t file_read(File& file, void* data, size_t length);
// The next byte, or -1 at the end of the file or on an error.
int file_read_byte(File& file);
// Bytes taken from `data` (in text mode every "\n" goes out as CR LF); fewer on a full disk.
size_t file_write(File& file, const void* data, size_t length);
size_t file_write_text(File& file, const char* text);
// One line of at most 79 characters into line[80], without its line end; a longer line is
// cut there and the rest is read as the next line. 0 at the end of the file.
int file_read_line(File& file, char line[80]);
// 1 on success, with the new position from the start.
int file_seek(File& file, int32_t offset, pc::DosSeek whence, uint32_t* position = nullptr);
// The file's length in bytes; the position is kept.
int32_t file_size(File& file);

// Writes a whole file so that a failure never costs the old one: the new contents go under
// temporary_name, are committed to the disk and only then renamed over name. 1 on success; 0
// when any step fails, with name as it was and no temporary file left behind, and a line on
// standard error that says where and why: "<program>: cannot <doing> <host path>: <reason>".
int file_replace(const char* name, const char* temporary_name, const void* data, size_t length,
                 const char* doing, bool text = false);

// Whether files can be made in the current directory, where everything the program writes
// goes: makes probe_name there and removes it again. When not, a line on standard error names
// the directory and the reason.
bool directory_writable(const char* probe_name);

// Removes the file; 1 on success, 0 when it is not there or may not be removed (a data file, a
// read-only one), with a line on standard error as file_replace says its failures.
int file_delete(const char* name);

// The files of the current directory whose 8.3 names match the pattern (* and ?), in name order,
// each with when it was last written: the DOS date << 16 | the DOS time.
void list_files(const char* pattern,
                const std::function<void(const char* name, uint32_t written)>& found);
