// A directory the programs under test cannot write in. Without root, taking its write
// permission is enough; root writes anywhere regardless, so there the directory is bound onto
// itself read-only, in a mount namespace of the test program's own (the host's mounts stay as
// they were). Make it before the machine that is to see it starts its program: the program's
// thread takes the namespace of the thread that starts it. Where neither way is open, `failure`
// says why, for the test to skip with.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

class ReadOnlyDir {
  public:
    explicit ReadOnlyDir(std::filesystem::path path) : path_(std::move(path)) {
        if (::geteuid() != 0) {
            std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
            error_ = EACCES;
            return;
        }
        static const int namespace_error = own_mount_namespace();
        if (namespace_error != 0) {
            failure = std::string("no mount namespace of its own for a read-only bind mount: ") +
                      std::strerror(namespace_error);
            return;
        }
        if (::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            failure = std::string("cannot bind the directory: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0) {
            failure = std::string("cannot make the bind mount read-only: ") + std::strerror(errno);
            return;
        }
        error_ = EROFS;
        reenter_current_directory();
    }

    ~ReadOnlyDir() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
            reenter_current_directory();
        } else if (error_ == EACCES) {
            std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        }
    }

    ReadOnlyDir(const ReadOnlyDir&) = delete;
    ReadOnlyDir& operator=(const ReadOnlyDir&) = delete;

    // The system's reason a file cannot be made there.
    std::string reason() const { return std::strerror(error_); }

    std::string failure; // empty when the directory is read-only

  private:
    // A current directory inside the path still stands where it stood before the mount came
    // or went: look it up again by its name.
    static void reenter_current_directory() {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::current_path(ignored), ignored);
    }

    // Answers 0, or the errno that kept the thread in the host's mounts.
    static int own_mount_namespace() {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return errno;
        return 0;
    }

    std::filesystem::path path_;
    bool mounted_ = false;
    int error_ = 0;
};
