/*
 * Replaces a file so that its path holds either the old contents or the complete new ones. The
 * data goes to a neighbouring ".new" file, is flushed to disk and then renamed over the target,
 * after which the directory is synced.
 */
#include "atomic_file.h"

#include "directory_sync.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace pc {
namespace {

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool write_all(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written also counts as failure, as retrying could loop forever.
        if (written <= 0)
            return false;
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

bool write_file_atomically(const std::string& path, std::string_view contents, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code made;
    fs::create_directories(directory, made);
    const std::string temporary = path + ".new";
    int failure = 0;
    // Cleared so that a failure which sets no errno is reported as EIO, not as a stale error.
    errno = 0;
    {
        const Descriptor file{
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.fd < 0 || !write_all(file.fd, contents) || ::fsync(file.fd) != 0)
            failure = errno != 0 ? errno : EIO;
    }
    if (failure == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        error = "cannot write " + path + ": " + std::strerror(failure);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename has already happened here, so false can be returned with the new contents in
    // place.
    if (!sync_directory(directory.string())) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace pc
