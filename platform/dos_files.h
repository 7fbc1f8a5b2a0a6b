// DOS file services on the host file system, and how DOS names map to host paths:
//   "NAME.EXT", "DIR\NAME.EXT", "..\NAME"  relative to the current directory;
//   "C:\DIR\NAME", "C:NAME"                under the host directory of drive C (see DosOptions);
//                                          ".." never climbs above a drive's root;
//   "\DIR\NAME", "/home/me/NAME"           host absolute paths.
// Backslashes and slashes both separate. A component that does not exist as spelled matches an
// existing entry that differs only in case, as names on DOS do.
#pragma once

#include "platform/pc.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class DosFiles {
  public:
    using Output = std::function<void(std::string_view)>;
    using Changed = std::function<void()>;
    // files_changed, when given, runs after each change that must last: a file written to is
    // committed or closed, a file is renamed or removed, a directory is made.
    DosFiles(std::map<char, std::string> drive_roots, Output standard_output,
             Changed files_changed = nullptr);
    ~DosFiles();
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    uint16_t open(const char* name, uint8_t access, uint16_t& handle);
    uint16_t create(const char* name, uint16_t& handle);
    uint16_t read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done);
    uint16_t write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done);
    uint16_t seek(uint16_t handle, int32_t offset, uint8_t whence, uint32_t& position);
    uint16_t commit(uint16_t handle);
    uint16_t close(uint16_t handle);
    uint16_t mkdir(const char* name);
    uint16_t remove(const char* name);
    uint16_t rename(const char* from, const char* to);
    void close_all();

    // The host path a DOS name stands for; none for a name that names nothing (empty).
    std::optional<std::string> host_path(const char* name) const;
    std::string drive_root(char letter) const;

  private:
    struct OpenFile {
        int fd = -1;
        uint8_t access = 0;
    };
    OpenFile* file(uint16_t handle);
    // The lowest handle with no file, or the table's size when all are taken.
    uint16_t free_slot() const;
    std::optional<std::string> writable_path(const char* name) const;
    void changed() const;

    std::map<char, std::string> drive_roots_;
    Output standard_output_;
    Changed files_changed_;
    std::vector<OpenFile> table_;
};

} // namespace pc
