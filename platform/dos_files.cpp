/*
 * Gives a DOS program numbered file handles backed by host file descriptors, and turns DOS names
 * into host paths. Calls that take a name resolve it through host_path, or through writable_path
 * when they may create something, then make the host call and translate a failure with dos_error.
 * Open and create put the descriptor and its access mode into the handle table, where read, write,
 * seek, commit and close find it by handle. Changes that must last are reported through one
 * optional callback.
 */
#include "platform/dos_files.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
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
    // Without a slash, npos + 1 wraps to 0, the start of the name. In "my.dir/prog" the last dot
    // lies before the name, so "prog" counts as having no extension and gets 0777.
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

char upper(char letter) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

// "C:..." names a drive.
bool has_drive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// Handles 5..19 are left for files, so a program can have 15 open at once.
constexpr size_t HANDLE_COUNT = 20; // the handle table of one DOS program
constexpr uint16_t FIRST_FILE = 5;  // 0..4: standard input, output, error, aux, printer
constexpr uint16_t STDOUT_HANDLE = 1, STDERR_HANDLE = 2;
constexpr uint16_t DOS_INVALID_FUNCTION = 1;

// A handle with no file behind it: the standard devices take reads, commits and closes as
// done; any other handle is invalid.
uint16_t without_file(uint16_t handle) {
    return handle < FIRST_FILE ? DOS_OK : DOS_INVALID_HANDLE;
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Uses lstat, so a symbolic link whose target is gone still counts as existing; is_directory
// follows links.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

// The entry of `dir` spelled `name` up to case; `name` itself when none or when it exists.
std::string match_case(const std::string& dir, const std::string& name) {
    if (exists(join(dir, name)))
        return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return name;
    std::string best;
    while (const dirent* entry = ::readdir(d)) {
        // The order of readdir is not fixed, so the smallest spelling in byte order wins: of
        // "save.dat" and "Save.dat" it is "Save.dat", whichever is listed first.
        if (::strcasecmp(entry->d_name, name.c_str()) == 0 &&
            (best.empty() || entry->d_name < best))
            best = entry->d_name;
    }
    ::closedir(d);
    return best.empty() ? name : best;
}

// Tries each prefix in turn: "/home/me/dos" makes "/home", "/home/me", then the whole path.
// Results are ignored because mkdir also fails for directories that already exist; a real failure
// shows when the caller uses the path.
void make_directories(const std::string& path) {
    std::string partial;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t slash = path.find('/', from);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        partial = path.substr(0, end);
        if (!partial.empty())
            ::mkdir(partial.c_str(), 0777);
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
}

std::string parent_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A failed host call as the DOS error the program would have seen.
uint16_t dos_error(int error, const std::string& path) {
    switch (error) {
    case ENOENT:
        // ENOENT does not tell which part is missing, so the parent decides: for "SAVES/A.DAT" it
        // is file not found if SAVES is a directory, else path not found.
        return is_directory(parent_of(path)) ? DOS_FILE_NOT_FOUND : DOS_PATH_NOT_FOUND;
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

} // namespace

DosFiles::DosFiles(std::map<char, std::string> drive_roots, Output standard_output,
                   Changed files_changed)
    : standard_output_(std::move(standard_output)), files_changed_(std::move(files_changed)),
      table_(HANDLE_COUNT) {
    // Letters are stored in upper case because drive_root looks them up that way.
    for (auto& [letter, root] : drive_roots)
        drive_roots_[upper(letter)] = root;
}

// May run files_changed_, so whatever that callback uses must outlive this object.
DosFiles::~DosFiles() {
    close_all();
}

void DosFiles::close_all() {
    bool wrote = false;
    for (OpenFile& f : table_) {
        if (f.fd >= 0) {
            ::close(f.fd);
            // The access mode decides, not the bytes written: a file opened for writing counts
            // even if nothing was written. The callback then runs once, after every file is
            // closed.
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

// The roots given to the constructor come first, then the drive's environment variable, then a
// directory under HOME: drive C becomes "/home/me/dos/c" when HOME is "/home/me". An empty
// variable counts as unset, and without HOME the path starts at the current directory.
std::string DosFiles::drive_root(char letter) const {
    letter = upper(letter);
    if (auto it = drive_roots_.find(letter); it != drive_roots_.end())
        return it->second;
    const std::string variable = std::string("VELMARO_DRIVE_") + letter;
    if (const char* root = std::getenv(variable.c_str()); root && *root)
        return root;
    const char* home = std::getenv("HOME");
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return std::string(home && *home ? home : ".") + "/dos/" + lower;
}

std::optional<std::string> DosFiles::host_path(const char* name) const {
    if (!name || !*name)
        return std::nullopt;
    std::string_view rest(name);
    std::string base;
    bool clamp_at_base = true;
    if (has_drive(rest)) {
        base = drive_root(rest[0]);
        rest.remove_prefix(2);
    } else if (is_separator(rest.front())) {
        base = "/";
    } else {
        clamp_at_base = false; // relative: ".." may leave the current directory, as on DOS
    }
    std::vector<std::string> parts;
    size_t from = 0;
    while (from <= rest.size()) {
        size_t end = from;
        while (end < rest.size() && !is_separator(rest[end]))
            ++end;
        const std::string part(rest.substr(from, end - from));
        // ".." is resolved on the text, before any look at the host. "C:\A\..\..\B" drops A,
        // ignores the second ".." and gives B under the drive's root, while the relative
        // "A\..\..\B" keeps one and gives "../B".
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!clamp_at_base)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = end + 1;
    }
    // Most names exist as spelled up to their last component or two: find the longest such
    // prefix in one look-up each from the end, so only the rest is matched up to case.
    std::vector<std::string> prefixes{base};
    for (const std::string& part : parts)
        prefixes.push_back(join(prefixes.back(), part));
    // If the host has "data/maps/ONE.DAT" and the name is "data\Maps\one.dat", the search stops at
    // "data" with spelled = 1. The loop below then matches "Maps" and "one.dat" in turn, each
    // inside the directory already matched. Components with no match keep the program's spelling,
    // so new files get the name as given.
    size_t spelled = parts.size();
    while (spelled > 0 && !exists(prefixes[spelled]))
        --spelled;
    std::string path = prefixes[spelled];
    for (size_t i = spelled; i < parts.size(); ++i)
        path = join(path, parts[i] == ".." ? parts[i] : match_case(path, parts[i]));
    if (path.empty())
        path = ".";
    return path;
}

// For names that create something: the drive's root directory is made on first use.
std::optional<std::string> DosFiles::writable_path(const char* name) const {
    // The null test must come first, as has_drive builds a string_view from the pointer. Names
    // without a drive make no directories.
    if (name && has_drive(name)) {
        if (const std::string root = drive_root(name[0]); !is_directory(root))
            make_directories(root);
    }
    return host_path(name);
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
    access &= 0x07; // the sharing bits above are accepted and ignored
    if (access > DOS_READ_WRITE)
        return DOS_INVALID_ACCESS;
    const auto path = host_path(name);
    if (!path)
        return DOS_PATH_NOT_FOUND;
    const uint16_t slot = free_slot();
    if (slot == table_.size())
        return DOS_TOO_MANY_FILES;
    // Indexed by access, so the check above must keep it within 0..2.
    const int flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
    const int fd = ::open(path->c_str(), flags[access] | O_CLOEXEC);
    if (fd < 0)
        return dos_error(errno, *path);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return DOS_ACCESS_DENIED; // directories and devices are not files to DOS
    }
    table_[slot] = {fd, access};
    handle = slot;
    return DOS_OK;
}

uint16_t DosFiles::create(const char* name, uint16_t& handle) {
    const auto path = writable_path(name);
    if (!path)
        return DOS_PATH_NOT_FOUND;
    // Looked for before the host call because O_TRUNC empties an existing file: with a full table
    // the call must fail and leave that file alone.
    const uint16_t slot = free_slot();
    if (slot == table_.size())
        return DOS_TOO_MANY_FILES;
    // A directory of that name fails with EISDIR, which is access denied.
    const int fd =
        ::open(path->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, creation_mode(*path));
    if (fd < 0)
        return dos_error(errno, *path);
    table_[slot] = {fd, DOS_READ_WRITE};
    handle = slot;
    return DOS_OK;
}

uint16_t DosFiles::read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
    done = 0;
    OpenFile* f = file(handle);
    // Handles 0..4 give DOS_OK with done at 0, which looks like end of file to the program.
    if (!f)
        return without_file(handle);
    if (f->access == DOS_WRITE)
        return DOS_ACCESS_DENIED;
    if (count > 0 && !buffer)
        return DOS_READ_FAULT;
    auto* out = static_cast<uint8_t*>(buffer);
    // A host read may return fewer bytes than asked, so it repeats until count is reached or the
    // file ends. Asking for 100 bytes with 40 left gives DOS_OK and done = 40.
    while (done < count) {
        const ssize_t n = ::read(f->fd, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return DOS_READ_FAULT;
        if (n == 0)
            break;
        done = static_cast<uint16_t>(done + n);
    }
    return DOS_OK;
}

uint16_t DosFiles::write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
    done = 0;
    if (count > 0 && !buffer)
        return DOS_WRITE_FAULT;
    // Tested before the table look-up because file() returns null for handles below 5. The output
    // callback is called without a check, unlike files_changed_, so it must be set.
    if (handle == STDOUT_HANDLE || handle == STDERR_HANDLE) {
        standard_output_(std::string_view(static_cast<const char*>(buffer), count));
        done = count;
        return DOS_OK;
    }
    OpenFile* f = file(handle);
    if (!f)
        return DOS_INVALID_HANDLE;
    if (f->access == DOS_READ)
        return DOS_ACCESS_DENIED;
    if (count == 0) {
        // A write of no bytes sets the file's end at the current position.
        const off_t position = ::lseek(f->fd, 0, SEEK_CUR);
        // This can also lengthen the file: at position 100 in a 40-byte file, it becomes 100 bytes
        // long.
        return position >= 0 && ::ftruncate(f->fd, position) == 0 ? DOS_OK : DOS_WRITE_FAULT;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(f->fd, in + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // a full disk: DOS reports the short count, not an error
        done = static_cast<uint16_t>(done + n);
    }
    return DOS_OK;
}

uint16_t DosFiles::seek(uint16_t handle, int32_t offset, uint8_t whence, uint32_t& position) {
    OpenFile* f = file(handle);
    if (!f)
        return DOS_INVALID_HANDLE;
    off_t base = 0;
    if (whence == DOS_SEEK_CUR)
        base = ::lseek(f->fd, 0, SEEK_CUR);
    else if (whence == DOS_SEEK_END)
        base = ::lseek(f->fd, 0, SEEK_END);
    else if (whence != DOS_SEEK_SET)
        return DOS_INVALID_FUNCTION;
    if (base < 0)
        return DOS_ACCESS_DENIED;
    // DOS keeps the position in 32 bits: a move before the start wraps around.
    const auto target = static_cast<uint32_t>(static_cast<int64_t>(base) + offset);
    // From position 10, an offset of -20 gives 4294967286, and that is both the place moved to and
    // the position reported.
    if (::lseek(f->fd, static_cast<off_t>(target), SEEK_SET) < 0)
        return DOS_ACCESS_DENIED;
    position = target;
    return DOS_OK;
}

uint16_t DosFiles::commit(uint16_t handle) {
    OpenFile* f = file(handle);
    if (!f)
        return without_file(handle);
    ::fsync(f->fd);
    if (f->access != DOS_READ)
        changed();
    return DOS_OK;
}

uint16_t DosFiles::close(uint16_t handle) {
    OpenFile* f = file(handle);
    if (!f)
        return without_file(handle);
    ::close(f->fd);
    // Read before the slot is reset, which discards the access mode.
    const bool wrote = f->access != DOS_READ;
    *f = {};
    if (wrote)
        changed();
    return DOS_OK;
}

uint16_t DosFiles::mkdir(const char* name) {
    const auto path = writable_path(name);
    if (!path)
        return DOS_PATH_NOT_FOUND;
    if (::mkdir(path->c_str(), 0777) != 0)
        return errno == EEXIST ? uint16_t{DOS_ACCESS_DENIED} : dos_error(errno, *path);
    changed();
    return DOS_OK;
}

uint16_t DosFiles::remove(const char* name) {
    const auto path = host_path(name);
    if (!path)
        return DOS_PATH_NOT_FOUND;
    if (is_directory(*path))
        return DOS_ACCESS_DENIED;
    if (::unlink(path->c_str()) != 0)
        return dos_error(errno, *path);
    changed();
    return DOS_OK;
}

uint16_t DosFiles::rename(const char* from, const char* to) {
    const auto source = host_path(from);
    const auto target = writable_path(to);
    if (!source || !target)
        return DOS_PATH_NOT_FOUND;
    // The source is checked first so that a missing one is reported against its own path; errors
    // from the host rename below are judged by the target's path.
    if (!exists(*source))
        return dos_error(ENOENT, *source);
    if (is_directory(*target))
        return DOS_ACCESS_DENIED;
    if (::rename(source->c_str(), target->c_str()) != 0)
        return dos_error(errno, *target);
    changed();
    return DOS_OK;
}

} // namespace pc
