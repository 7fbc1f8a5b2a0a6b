// The floppy drive of the tests that run QUILMOR on the headless machine: a private directory
// tree whose "floppy" directory is the current directory (the drive QUILMOR reads) and whose
// "c" directory is drive C, disk sets written by the disk writer, and trees read back byte for
// byte.
#pragma once

#include "memory_disks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quilmor::testing {

Bytes read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const Bytes& bytes);

// Every regular file below `dir` with its content, by relative path.
std::map<std::string, Bytes> tree(const std::filesystem::path& dir);

class DiskDriveTest : public ::testing::Test {
  protected:
    std::filesystem::path root, floppy, drive_c;

    void SetUp() override;
    void TearDown() override;

    // What the user does between two disks: the drive's directory gets the next disk's files.
    void insert(const std::filesystem::path& disk);
    void insert(const Disk& disk);

    // Runs the disk writer on `source` with `options` into disk_set(); the disk directories it
    // made.
    std::vector<std::filesystem::path> make_disks(const std::filesystem::path& source,
                                                  const std::string& options = "");

    // Where make_disks writes, and the disk directories there, DISK1 first.
    std::filesystem::path disk_set() const { return root / "disks"; }
    std::vector<std::filesystem::path> disks() const;

    // The items of the set the disk writer would make, by item number.
    struct Item {
        std::string kind;
        size_t length = 0;
    };
    std::vector<Item> items(const std::filesystem::path& source, const std::string& options = "");

    // QUILMOR on a headless machine, given each disk of `set` when it asks for it and Enter at
    // every question, installs into its default directory; its exit code.
    int install(const std::vector<std::filesystem::path>& set);

  private:
    std::filesystem::path previous_;
};

} // namespace quilmor::testing
