// The entries of host directories by their names up to case, so that a DOS name that does not
// exist as spelled is matched without reading the whole directory each time. A directory is
// read once; the changes this process makes are applied to its copy, and a change made by
// anyone else shows in the directory's modification time, after which it is read again.
#pragma once

#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>

namespace pc {

class NameIndex {
  public:
    // The entry of `dir` ("" for the current directory) spelled `name` up to case, the first in
    // byte order when several are; none when there is none or `dir` cannot be read.
    std::optional<std::string> find(const std::string& dir, std::string_view name);
    // This process made or took away the entry at `path`.
    void added(const std::string& path);
    void removed(const std::string& path);
    // A directory moved: every directory is read again when next needed.
    void forget() { dirs_.clear(); }

  private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        bool operator==(const Stamp& other) const;
    };
    struct Directory {
        Stamp stamp;
        // Each entry as its upper-case form, a NUL, then its own spelling: the spellings of one
        // name sort together, in byte order.
        std::set<std::string> keys;
    };
    static std::optional<Stamp> stamp_of(const std::string& dir);
    bool read(const std::string& dir, Directory& into);
    // Applies a change this process made, if the directory's copy is kept.
    void changed(const std::string& path, bool present);

    std::unordered_map<std::string, Directory> dirs_;
};

} // namespace pc
