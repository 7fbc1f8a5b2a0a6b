/*
 * Finds the host's spelling of a name in a directory without regard to case, from a cached listing
 * per directory. A look-up compares the directory's device, inode and modification time with those
 * kept beside the listing, and reads the directory again only when they differ. The program's own
 * additions and removals are entered straight into a listing already held, which then takes the
 * directory's new stamp, so they cost no fresh read.
 */
#include "platform/name_index.h"

#include <cctype>
#include <dirent.h>
#include <sys/stat.h>

namespace pc {
namespace {

// DOS names compare without case in the ASCII range only.
std::string key_of(std::string_view name, std::string_view spelling) {
    std::string key;
    key.reserve(name.size() + 1 + spelling.size());
    for (char c : name)
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The NUL, which no host name can contain, ends the folded part, so a search for "save" (SAVE,
    // NUL) cannot match "save.dat".
    key += '\0';
    key += spelling;
    return key;
}

// One key per directory however it was spelled at the end: "dir/" is "dir".
std::string dir_key(const std::string& dir) {
    size_t end = dir.size();
    // Stopping at one character keeps the root "/" from becoming the empty string, which stands
    // for the current directory.
    while (end > 1 && dir[end - 1] == '/')
        --end;
    return dir.substr(0, end);
}

void split(const std::string& path, std::string& dir, std::string& name) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        dir.clear();
        name = path;
    } else {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

} // namespace

bool NameIndex::Stamp::operator==(const Stamp& other) const {
    return device == other.device && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<NameIndex::Stamp> NameIndex::stamp_of(const std::string& dir) {
    struct stat st;
    if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_mtim};
}

bool NameIndex::read(const std::string& dir, Directory& into) {
    // The stamp is taken first: a change while reading then makes the next look-up read again.
    const auto stamp = stamp_of(dir);
    DIR* d = stamp ? ::opendir(dir.empty() ? "." : dir.c_str()) : nullptr;
    if (!d)
        return false;
    into.stamp = *stamp;
    into.keys.clear();
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            into.keys.insert(key_of(name, name));
    }
    ::closedir(d);
    return true;
}

std::optional<std::string> NameIndex::find(const std::string& dir, std::string_view name) {
    const std::string key = dir_key(dir);
    const auto stamp = stamp_of(dir);
    if (!stamp) {
        dirs_.erase(key);
        return std::nullopt;
    }
    Directory& entry = dirs_[key];
    if (!(entry.stamp == *stamp) && !read(dir, entry)) {
        dirs_.erase(key);
        return std::nullopt;
    }
    const std::string prefix = key_of(name, "");
    // The first key not below the prefix may belong to another name, hence the comparison after
    // it. With both "SAVE.DAT" and "save.dat" on the host, upper case sorts first and "SAVE.DAT"
    // is the answer.
    const auto it = entry.keys.lower_bound(prefix);
    if (it == entry.keys.end() || it->compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return it->substr(prefix.size());
}

// The path must carry the host's exact spelling, since the key holds it. A directory not yet
// indexed is left for find to read.
void NameIndex::changed(const std::string& path, bool present) {
    std::string dir, name;
    split(path, dir, name);
    const auto it = dirs_.find(dir_key(dir));
    if (it == dirs_.end())
        return;
    const auto stamp = stamp_of(dir);
    if (!stamp) {
        dirs_.erase(it);
        return;
    }
    if (present)
        it->second.keys.insert(key_of(name, name));
    else
        it->second.keys.erase(key_of(name, name));
    it->second.stamp = *stamp;
}

void NameIndex::added(const std::string& path) {
    changed(path, true);
}

void NameIndex::removed(const std::string& path) {
    changed(path, false);
}

} // namespace pc
