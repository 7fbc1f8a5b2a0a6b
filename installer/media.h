// Reading the installation disks: the disk check, the record stream read in items across disk
// changes, and the installer's run state. Everything goes through FileServices and
// InstallView, so the program runs it on the machine's DOS and screens, and tests and the fuzz
// target on their own.
#pragma once

#include "archive_format.h"

#include <cstdint>

namespace quilmor {

constexpr uint16_t NO_HANDLE = 0xFFFF;
constexpr uint16_t ERROR_ACCESS_DENIED = 5; // what DOS answers for a directory that exists
constexpr uint16_t ERROR_SHORT_WRITE = 0x1D;

enum SeekFrom : uint8_t { FROM_START = 0, FROM_END = 2 };

// The DOS file services the installer uses; each call answers a DOS error code, 0 for success.
class FileServices {
  public:
    virtual ~FileServices() = default;
    virtual uint16_t open_read(const char* name, uint16_t& handle) = 0;
    virtual uint16_t create(const char* name, uint16_t& handle) = 0; // truncates
    virtual uint16_t read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) = 0;
    virtual uint16_t write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) = 0;
    virtual uint16_t seek(uint16_t handle, int32_t offset, SeekFrom from, uint32_t& position) = 0;
    virtual uint16_t close(uint16_t handle) = 0;
    virtual uint16_t mkdir(const char* name) = 0;
};

constexpr uint16_t READ_AHEAD_SIZE = 61440; // the largest whole-KB read DOS takes at once
constexpr uint16_t WRITE_BEHIND_SIZE = 61440;

// Program-run state; nothing of it is saved.
struct Installation {
    uint8_t disk = 1;
    uint8_t disk_count = 0; // 0 until disk 1 is accepted
    uint8_t set_id[SET_ID_SIZE] = {};
    uint32_t payload_size = 0; // the current disk's archive file minus its header
    uint32_t consumed = 0;     // bytes of the stream read from the current disk

    uint16_t archive = NO_HANDLE;
    uint16_t destination_file = NO_HANDLE;
    uint16_t check_file = NO_HANDLE; // DISK.ID while it is checked

    char product[PRODUCT_SIZE] = {};
    char default_dir[PATH_FIELD_SIZE] = {};
    char program_file[PATH_FIELD_SIZE] = {};
    char destination[PATH_FIELD_SIZE] = {};
    char file_name[PATH_FIELD_SIZE] = {}; // as stored in the archive
    char file_path[2 * PATH_FIELD_SIZE] = {};
    // The directory part of the last file's path: all of it is made already.
    char made_directory[2 * PATH_FIELD_SIZE] = {};

    uint32_t file_size = 0;
    uint32_t written = 0;
    uint16_t files_started = 0;
    uint16_t files_completed = 0;
    bool copying = false;

    uint16_t last_error = 0;

    // The archive is read ahead in large blocks; items are taken from here.
    uint8_t read_ahead[READ_AHEAD_SIZE] = {};
    uint16_t ahead_at = 0, ahead_end = 0;
    // Chunks for the destination file gather here and go out in one write.
    uint8_t write_behind[WRITE_BEHIND_SIZE] = {};
    uint16_t behind_length = 0;
};

// How a step of the installation ended: Ok goes on; the others stop it.
enum class Step : uint8_t { Ok, Complete, Cancelled, Damaged, DosError };

// What the installer shows on its way, in the order the reading reaches it.
enum class Shown : uint8_t {
    DiskPrompt,     // asking for disk `disk`
    WrongDisk,      // the disk check refused what is in the drive
    DiskAccepted,   // the disk check accepted it
    ItemRead,       // while copying: total progress and disk fields
    WaitingForDisk, // the current disk is exhausted
    CreatingFile,   // path built and its directories made
    FileCreated,    // files_started counted
    ChunkWritten,
    FileCompleted,
    ArchiveEnded,
};

class InstallView {
  public:
    virtual ~InstallView() = default;
    virtual void show(Shown what, const Installation& state) = 0;
    // Waits for Enter (true) or ESC (false); other keys are ignored.
    virtual bool enter_or_esc() = 0;
};

// Checks DISK.ID and disk n's archive in the current directory. Accepted: the archive is open
// at its payload, payload_size is known and consumed is 0. Refused: what the check opened is
// closed again.
bool disk_check(Installation& state, FileServices& files, uint8_t disk);

// Shows the disk prompt for state.disk until the disk check accepts a disk (Ok) or the user
// presses ESC (Cancelled).
Step ask_for_disk(Installation& state, FileServices& files, InstallView& view);

// Takes the next `length` bytes of the stream, asking for the next disk when the current one is
// exhausted. On Ok `item` points at them in the read-ahead until the next read; the caller
// copies them only then, since a disk change writes out and empties the write-behind buffer. A
// read error is DosError (code in last_error); a short item is Damaged.
Step next_item(Installation& state, FileServices& files, InstallView& view, uint16_t length,
               const uint8_t*& item);

// next_item into `buffer`, which must not be the write-behind buffer.
Step read_item(Installation& state, FileServices& files, InstallView& view, void* buffer,
               uint16_t length);

// Writes out the gathered chunks of the destination file: a DOS error code, ERROR_SHORT_WRITE
// when the disk took fewer bytes, 0 when all went out. Nothing is retried.
uint16_t flush_destination(Installation& state, FileServices& files);

// Closes every file the installation has open; what was gathered for the destination file is
// written first, so a stop leaves it on the disk as far as it got.
void close_all(Installation& state, FileServices& files);

} // namespace quilmor
