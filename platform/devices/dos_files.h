// DOS file services on the host file system: handles, DOS error codes, and the current directory
// as an overlay of the user's files on read-only data. How names map to host paths:
// host_paths.h.
#pragma once

#include "host_paths.h"
#include "pc.h"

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
    // The current directory is `user_dir` over `data_dir` (empty: the process's own).
    // files_changed, when given, runs after each change that must last: a file written to is
    // committed or closed, a file is renamed or removed, a directory is made.
    DosFiles(std::map<char, std::string> drive_roots, std::string user_dir, std::string data_dir,
             Output standard_output, Changed files_changed = nullptr);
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
    std::optional<std::string> host_path(const char* name);
    // The host's errno for the last call above, when it failed or fell short there; 0 when not.
    // Refusals the host would not make itself (a data file, a read-only target) count as the
    // errno the host gives for the like.
    int host_error() const { return host_error_; }
    // The host directories a DOS directory name lists: the user's, then the data's.
    std::vector<std::string> host_directories(const char* name);

  private:
    struct OpenFile {
        int fd = -1;
        uint8_t access = 0;
    };
    OpenFile* file(uint16_t handle);
    // The lowest handle with no file, or the table's size when all are taken.
    uint16_t free_slot() const;
    // Opening a data file for writing first copies it to the user's side.
    uint16_t copy_to_user_side(const char* name, const std::string& data_path);
    void changed() const;
    // Notes the host's reason and answers the DOS error.
    uint16_t failed(int error, uint16_t dos_error);

    HostPaths paths_;
    Output standard_output_;
    Changed files_changed_;
    std::vector<OpenFile> table_;
    int host_error_ = 0;
};

} // namespace pc
