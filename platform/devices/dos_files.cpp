#include "dos_files.h"

#include "directory_sync.h"

#include <cerrno>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pc {
namespace {

// DOS runs any file named as a program; on the host a program needs its execute bit. Files
// without an extension (our programs) or with a DOS program extension get it, the umask
// permitting; data files do not.
mode_t creation_mode(const std::string& path) {
    const size_t name = path.find_last_of('/') + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < name)
        return 0777;
    const char* extension = path.c_str() + dot + 1;
    return ::strcasecmp(extension, "EXE") == 0 || ::strcasecmp(extension, "COM") == 0 ||
                   ::strcasecmp(extension, "BAT") == 0
               ? 0777
               : 0666;
}

constexpr size_t HANDLE_COUNT = 20; // the handle table of one DOS program
constexpr uint16_t FIRST_FILE = 5;  // 0..4: standard input, output, error, aux, printer
constexpr uint16_t STDOUT_HANDLE = 1, STDERR_HANDLE = 2;
constexpr uint16_t DOS_INVALID_FUNCTION = 1;

// A handle with no file behind it: the standard devices take reads, commits and closes as
// done; any other handle is invalid.
uint16_t without_file(uint16_t handle) {
    return handle < FIRST_FILE ? DOS_OK : DOS_INVALID_HANDLE;
}

// DOS's read-only attribute is the owner's missing write permission. The host would let a
// rename replace such a file; DOS refuses.
bool is_read_only(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

// A failed host call as the DOS error the program would have seen.
uint16_t dos_error(int error, const HostPaths::Found& where) {
    switch (error) {
    case ENOENT:
        return where.parent_exists ? DOS_FILE_NOT_FOUND : DOS_PATH_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DOS_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return DOS_TOO_MANY_FILES;
    default:
        return DOS_ACCESS_DENIED;
    }
}

// The same for a path where something is made.
uint16_t dos_error(int error, const std::string& path) {
    return dos_error(error, HostPaths::Found{path, false, is_directory(parent_of(path)), false});
}

} // namespace

DosFiles::DosFiles(std::map<char, std::string> drive_roots, std::string user_dir,
                   std::string data_dir, Output standard_output, Changed files_changed)
    : paths_(std::move(drive_roots), std::move(user_dir), std::move(data_dir)),
      standard_output_(std::move(standard_output)), files_changed_(std::move(files_changed)),
      table_(HANDLE_COUNT) {}

DosFiles::~DosFiles() {
    close_all();
}

void DosFiles::close_all() {
    bool wrote = false;
    for (OpenFile& f : table_) {
        if (f.fd >= 0) {
            ::close(f.fd);
            wrote = wrote || f.access != DOS_READ;
        }
        f = {};
    }
    if (wrote)
        changed();
}

void DosFiles::changed() const {
    if (files_changed_)
        files_changed_();
}

uint16_t DosFiles::failed(int error, uint16_t dos_error) {
    host_error_ = error;
    return dos_error;
}

std::optional<std::string> DosFiles::host_path(const char* name) {
    const auto found = paths_.find(name);
    if (!found)
        return std::nullopt;
    return found->path;
}

std::vector<std::string> DosFiles::host_directories(const char* name) {
    std::vector<std::string> directories;
    for (HostPaths::Found& found : paths_.find_all(name))
        if (is_directory(found.path))
            directories.push_back(std::move(found.path));
    return directories;
}

DosFiles::OpenFile* DosFiles::file(uint16_t handle) {
    if (handle < FIRST_FILE || handle >= table_.size() || table_[handle].fd < 0)
        return nullptr;
    return &table_[handle];
}

uint16_t DosFiles::free_slot() const {
    uint16_t slot = FIRST_FILE;
    while (slot < table_.size() && table_[slot].fd >= 0)
        ++slot;
    return slot;
}

uint16_t DosFiles::open(const char* name, uint8_t access, uint16_t& handle) {
    host_error_ = 0;
    access &= 0x07; // the sharing bits above are accepted and ignored
    if (access > DOS_READ_WRITE)
        return failed(EINVAL, DOS_INVALID_ACCESS);
    auto found = paths_.find(name);
    if (!found)
        return failed(ENOENT, DOS_PATH_NOT_FOUND);
    const uint16_t slot = free_slot();
    if (slot == table_.size())
        return failed(EMFILE, DOS_TOO_MANY_FILES);
    if (access != DOS_READ && found->exists && found->data) {
        if (const uint16_t error = copy_to_user_side(name, found->path))
            return error;
        found = paths_.find(name);
    }
    const int flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
    const int fd = ::open(found->path.c_str(), flags[access] | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return failed(error, dos_error(error, *found));
    }
    struct stat st;
    const bool stated = ::fstat(fd, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        const int error = !stated ? errno : S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        ::close(fd);
        return failed(error, DOS_ACCESS_DENIED); // directories and devices are not files to DOS
    }
    table_[slot] = {fd, access};
    handle = slot;
    return DOS_OK;
}

uint16_t DosFiles::copy_to_user_side(const char* name, const std::string& data_path) {
    const auto target = paths_.place(name);
    if (!target)
        return failed(ENOENT, DOS_PATH_NOT_FOUND);
    const int in = ::open(data_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failed(errno, DOS_ACCESS_DENIED);
    const int out = ::open(target->path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                           creation_mode(target->path));
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return failed(error, error == ENOENT ? DOS_PATH_NOT_FOUND : DOS_ACCESS_DENIED);
    }
    char buffer[65536];
    bool copied = true;
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            copied = got == 0;
            error = errno;
            break;
        }
        ssize_t put = 0;
        while (put < got) {
            const ssize_t n = ::write(out, buffer + put, static_cast<size_t>(got - put));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = n < 0 ? errno : ENOSPC;
                break;
            }
            put += n;
        }
        if (put < got) {
            copied = false;
            break;
        }
    }
    ::close(in);
    if (::close(out) != 0 && copied) {
        copied = false;
        error = errno;
    }
    if (!copied) {
        // Half a copy would hide the whole data file.
        ::unlink(target->path.c_str());
        return failed(error, DOS_WRITE_FAULT);
    }
    paths_.added(target->path);
    return DOS_OK;
}

uint16_t DosFiles::create(const char* name, uint16_t& handle) {
    host_error_ = 0;
    const auto target = paths_.place(name);
    if (!target)
        return failed(ENOENT, DOS_PATH_NOT_FOUND);
    const uint16_t slot = free_slot();
    if (slot == table_.size())
        return failed(EMFILE, DOS_TOO_MANY_FILES);
    // A directory of that name is access denied (EISDIR on the user's side).
    if (!target->hides.empty() && is_directory(target->hides))
        return failed(EISDIR, DOS_ACCESS_DENIED);
    const int fd = ::open(target->path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
                          creation_mode(target->path));
    if (fd < 0) {
        const int error = errno;
        return failed(error, dos_error(error, target->path));
    }
    paths_.added(target->path);
    table_[slot] = {fd, DOS_READ_WRITE};
    handle = slot;
    return DOS_OK;
}

uint16_t DosFiles::read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
    host_error_ = 0;
    done = 0;
    OpenFile* f = file(handle);
    if (!f)
        return without_file(handle);
    if (f->access == DOS_WRITE)
        return failed(EBADF, DOS_ACCESS_DENIED);
    if (count > 0 && !buffer)
        return failed(EFAULT, DOS_READ_FAULT);
    auto* out = static_cast<uint8_t*>(buffer);
    while (done < count) {
        const ssize_t n = ::read(f->fd, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(errno, DOS_READ_FAULT);
        if (n == 0)
            break;
        done = static_cast<uint16_t>(done + n);
    }
    return DOS_OK;
}

uint16_t DosFiles::write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
    host_error_ = 0;
    done = 0;
    if (count > 0 && !buffer)
        return failed(EFAULT, DOS_WRITE_FAULT);
    if (handle == STDOUT_HANDLE || handle == STDERR_HANDLE) {
        standard_output_(std::string_view(static_cast<const char*>(buffer), count));
        done = count;
        return DOS_OK;
    }
    OpenFile* f = file(handle);
    if (!f)
        return failed(EBADF, DOS_INVALID_HANDLE);
    if (f->access == DOS_READ)
        return failed(EBADF, DOS_ACCESS_DENIED);
    if (count == 0) {
        // A write of no bytes sets the file's end at the current position.
        const off_t position = ::lseek(f->fd, 0, SEEK_CUR);
        if (position < 0 || ::ftruncate(f->fd, position) != 0)
            return failed(errno, DOS_WRITE_FAULT);
        return DOS_OK;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(f->fd, in + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A full disk: DOS reports the short count, not an error; the host says why.
            host_error_ = n < 0 ? errno : ENOSPC;
            break;
        }
        done = static_cast<uint16_t>(done + n);
    }
    return DOS_OK;
}

uint16_t DosFiles::seek(uint16_t handle, int32_t offset, uint8_t whence, uint32_t& position) {
    host_error_ = 0;
    OpenFile* f = file(handle);
    if (!f)
        return failed(EBADF, DOS_INVALID_HANDLE);
    off_t base = 0;
    if (whence == DOS_SEEK_CUR)
        base = ::lseek(f->fd, 0, SEEK_CUR);
    else if (whence == DOS_SEEK_END)
        base = ::lseek(f->fd, 0, SEEK_END);
    else if (whence != DOS_SEEK_SET)
        return failed(EINVAL, DOS_INVALID_FUNCTION);
    if (base < 0)
        return failed(errno, DOS_ACCESS_DENIED);
    // DOS keeps the position in 32 bits: a move before the start wraps around.
    const auto target = static_cast<uint32_t>(static_cast<int64_t>(base) + offset);
    if (::lseek(f->fd, static_cast<off_t>(target), SEEK_SET) < 0)
        return failed(errno, DOS_ACCESS_DENIED);
    position = target;
    return DOS_OK;
}

uint16_t DosFiles::commit(uint16_t handle) {
    host_error_ = 0;
    OpenFile* f = file(handle);
    if (!f)
        return without_file(handle);
    // The disk's own write errors (a full disk found late, an I/O error) show here.
    if (::fsync(f->fd) != 0 && errno != EINVAL)
        return failed(errno, DOS_WRITE_FAULT);
    if (f->access != DOS_READ)
        changed();
    return DOS_OK;
}

uint16_t DosFiles::close(uint16_t handle) {
    host_error_ = 0;
    OpenFile* f = file(handle);
    if (!f)
        return without_file(handle);
    ::close(f->fd);
    const bool wrote = f->access != DOS_READ;
    *f = {};
    if (wrote)
        changed();
    return DOS_OK;
}

uint16_t DosFiles::mkdir(const char* name) {
    host_error_ = 0;
    const auto target = paths_.place(name);
    if (!target)
        return failed(ENOENT, DOS_PATH_NOT_FOUND);
    // An entry that exists, on either side, is access denied, as DOS answers for a directory.
    if (!target->hides.empty())
        return failed(EEXIST, DOS_ACCESS_DENIED);
    if (::mkdir(target->path.c_str(), 0777) != 0) {
        const int error = errno;
        return failed(error, error == EEXIST ? uint16_t{DOS_ACCESS_DENIED}
                                             : dos_error(error, target->path));
    }
    paths_.added(target->path);
    changed();
    return DOS_OK;
}

uint16_t DosFiles::remove(const char* name) {
    host_error_ = 0;
    const auto found = paths_.find(name);
    if (!found)
        return failed(ENOENT, DOS_PATH_NOT_FOUND);
    if (!found->exists)
        return failed(ENOENT, dos_error(ENOENT, *found));
    // Data files are read-only, as a DOS file with its read-only attribute.
    if (found->data || is_directory(found->path))
        return failed(found->data ? EACCES : EISDIR, DOS_ACCESS_DENIED);
    if (::unlink(found->path.c_str()) != 0) {
        const int error = errno;
        return failed(error, dos_error(error, *found));
    }
    paths_.removed(found->path);
    changed();
    return DOS_OK;
}

uint16_t DosFiles::rename(const char* from, const char* to) {
    host_error_ = 0;
    const auto source = paths_.find(from);
    const auto target = source ? paths_.place(to) : std::nullopt;
    if (!source || !target)
        return failed(ENOENT, DOS_PATH_NOT_FOUND);
    if (!source->exists)
        return failed(ENOENT, dos_error(ENOENT, *source));
    if (is_directory(target->path) || (!target->hides.empty() && is_directory(target->hides)))
        return failed(EISDIR, DOS_ACCESS_DENIED);
    if (source->data || is_read_only(target->path))
        return failed(EACCES, DOS_ACCESS_DENIED);
    const bool moves_directory = is_directory(source->path);
    if (::rename(source->path.c_str(), target->path.c_str()) != 0) {
        const int error = errno;
        return failed(error, dos_error(error, target->path));
    }
    if (moves_directory) {
        paths_.moved_directory();
    } else {
        paths_.removed(source->path);
        paths_.added(target->path);
    }
    // A rename commits a file written under another name: the new name must last as well.
    const bool lasting = sync_directory(parent_of(target->path));
    const int error = errno;
    changed();
    return lasting ? uint16_t{DOS_OK} : failed(error, DOS_WRITE_FAULT);
}

} // namespace pc
