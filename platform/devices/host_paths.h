// Where DOS names are on the host:
//   "NAME.EXT", "DIR\NAME.EXT"     in the current directory (see below);
//   "..\NAME"                      beside the user's directory, as ".." leaves the current one;
//   "C:\DIR\NAME", "C:NAME"        under the host directory of drive C (see DosOptions);
//                                  ".." never climbs above a drive's root;
//   "\DIR\NAME", "/home/me/NAME"   host absolute paths.
// Backslashes and slashes both separate. A component that does not exist as spelled matches an
// existing entry that differs only in case, as names on DOS do.
//
// The current directory is the user's directory laid over a read-only data directory: a name is
// looked up among the user's files first, then among the data; entries are made only among the
// user's files, which then hide data files of the same name. When both are one directory, that
// directory is simply the current directory.
#pragma once

#include "name_index.h"

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pc {

// Empty paths stand for the current directory.
bool is_directory(const std::string& path);
// The directory a host path is in; "" for the current directory.
std::string parent_of(const std::string& path);

class HostPaths {
  public:
    // Empty directories stand for the process's current directory.
    HostPaths(std::map<char, std::string> drive_roots, std::string user_dir, std::string data_dir);

    struct Found {
        std::string path;
        bool exists = false;
        bool parent_exists = false; // the directory it is or would be in
        bool data = false; // among the data files, which the program may read but not change
    };
    // The entry a name names, or where it would be (the user's side unless only the data has
    // its directory); none for a name that names nothing (empty).
    std::optional<Found> find(const char* name);
    // Every existing entry a name names: the user's, then the data's it would hide (a directory
    // listing shows both).
    std::vector<Found> find_all(const char* name);
    struct Placed {
        std::string path;
        std::string hides; // the data's entry of that name, which the user's would hide
    };
    // Where an entry of that name is made. Makes what must exist first: a drive's root
    // directory, the user's directory, and in it the directories that so far only the data has.
    std::optional<Placed> place(const char* name);

    // This process made, took away or moved entries; keeps the name index current.
    void added(const std::string& path) { index_.added(path); }
    void removed(const std::string& path) { index_.removed(path); }
    void moved_directory() { index_.forget(); }

    std::string drive_root(char letter) const;

  private:
    struct Name {
        std::string base;
        std::vector<std::string> parts;
        bool relative = false; // to the current directory
        bool layered = false;  // in the current directory, so looked up in both layers
    };
    struct Resolved {
        std::string path;
        std::vector<std::string> spelled; // the components as they are on the host
        size_t existing = 0;              // the leading components that exist
    };
    std::optional<Name> parse(const char* name) const;
    Resolved resolve(const std::string& base, const std::vector<std::string>& parts);
    Found found(const Resolved& r, size_t parts, bool data) const;
    void make_directories(const std::string& path, mode_t mode);

    std::map<char, std::string> drive_roots_;
    std::string user_dir_, data_dir_;
    bool layered_ = false; // the data directory is another directory than the user's
    NameIndex index_;
};

} // namespace pc
