#include "directory_sync.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pc {
namespace {

std::function<void(const std::string&)> directory_sync_watcher;

} // namespace

bool sync_directory(const std::string& directory) {
    const int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // EINVAL: a file system that keeps no directory to sync (some network and virtual ones).
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    if (directory_sync_watcher)
        directory_sync_watcher(directory);
    errno = error;
    return synced;
}

void watch_directory_syncs(std::function<void(const std::string& directory)> watcher) {
    directory_sync_watcher = std::move(watcher);
}

} // namespace pc
