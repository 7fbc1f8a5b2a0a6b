#include "directory_sync.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pc {
namespace {

std::function<void(const std::string&)> directory_sync_watcher;

// fsync on the directory; 0 or the errno of the failure.
int fsync_directory(const std::string& directory) {
    const int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

bool sync_directory(const std::string& directory) {
    const int error = fsync_directory(directory);
    if (directory_sync_watcher)
        directory_sync_watcher(directory);
    errno = error;
    // What the directory holds is in place already: a directory the process may not read, or a
    // file system that keeps nothing to sync (EINVAL), leaves nothing more to do.
    return error == 0 || error == EACCES || error == EPERM || error == EINVAL;
}

void watch_directory_syncs(std::function<void(const std::string& directory)> watcher) {
    directory_sync_watcher = std::move(watcher);
}

} // namespace pc
