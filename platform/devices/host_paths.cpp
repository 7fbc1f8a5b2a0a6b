/*
 * Turns a DOS name into a host path in two steps: parse splits it into a base directory and
 * cleaned components, and resolve follows these on the host, falling back to a match up to case.
 * find, find_all and place run both steps, on the user's side first and, for a layered name, on
 * the data's side where needed. Directories made on the way are reported to the name index, so
 * that later matches know them.
 */
#include "host_paths.h"

#include <cctype>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

namespace pc {
namespace {

char upper(char letter) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

// "C:..." names a drive.
bool has_drive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as an entry.
    return ::lstat(path.c_str(), &st) == 0;
}

bool same_directory(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    struct stat x, y;
    // Device and inode tell whether two spellings, or a link and its target, are one directory.
    // One that does not exist yet fails here and counts as different.
    return ::stat(a.empty() ? "." : a.c_str(), &x) == 0 &&
           ::stat(b.empty() ? "." : b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

} // namespace

bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "a/b" gives "a", "/a" gives "/", and "a" gives "".
std::string parent_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

HostPaths::HostPaths(std::map<char, std::string> drive_roots, std::string user_dir,
                     std::string data_dir)
    : user_dir_(std::move(user_dir)), data_dir_(std::move(data_dir)) {
    // Letters are stored in upper case because drive_root looks them up that way.
    for (auto& [letter, root] : drive_roots)
        drive_roots_[upper(letter)] = root;
    layered_ = !same_directory(user_dir_, data_dir_);
    if (!layered_)
        data_dir_ = user_dir_;
}

std::string HostPaths::drive_root(char letter) const {
    letter = upper(letter);
    if (auto it = drive_roots_.find(letter); it != drive_roots_.end())
        return it->second;
    const std::string variable = std::string("VELMARO_DRIVE_") + letter;
    if (const char* root = std::getenv(variable.c_str()); root && *root)
        return root;
    // With neither a configured root nor a variable, drive C becomes dos/c under $HOME, or under
    // the current directory when HOME is unset or empty.
    const char* home = std::getenv("HOME");
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return std::string(home && *home ? home : ".") + "/dos/" + lower;
}

std::optional<HostPaths::Name> HostPaths::parse(const char* text) const {
    if (!text || !*text)
        return std::nullopt;
    std::string_view rest(text);
    Name name;
    bool clamp_at_base = true;
    if (has_drive(rest)) {
        name.base = drive_root(rest[0]);
        rest.remove_prefix(2);
    } else if (is_separator(rest.front())) {
        name.base = "/";
    } else {
        name.base = user_dir_;
        name.relative = true;
        name.layered = layered_;
        clamp_at_base = false; // relative: ".." may leave the current directory, as on DOS
    }
    size_t from = 0;
    // The end itself is a valid start, giving an empty last part that is dropped; so "C:" leaves
    // no components and names the drive's root.
    while (from <= rest.size()) {
        size_t end = from;
        while (end < rest.size() && !is_separator(rest[end]))
            ++end;
        const std::string part(rest.substr(from, end - from));
        if (part == "..") {
            // "A\..\..\B" becomes "..", "B" when relative, but just "B" under a drive or the
            // host's root. A kept ".." is never popped by the next one, so "..\.." climbs twice.
            if (!name.parts.empty() && name.parts.back() != "..")
                name.parts.pop_back();
            else if (!clamp_at_base)
                name.parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            name.parts.push_back(part);
        }
        from = end + 1;
    }
    // Above the current directory there is only the user's side.
    if (!name.parts.empty() && name.parts.front() == "..")
        name.layered = false;
    return name;
}

HostPaths::Resolved HostPaths::resolve(const std::string& base,
                                       const std::vector<std::string>& parts) {
    // Most names exist as spelled up to their last component or two: find the longest such
    // prefix in one look-up each from the end, so only the rest is matched up to case.
    std::vector<std::string> prefixes{base};
    for (const std::string& part : parts)
        prefixes.push_back(join(prefixes.back(), part));
    size_t spelled = parts.size();
    // The base is not looked up: the search stops at 0 and takes it as it is.
    while (spelled > 0 && !exists(prefixes[spelled]))
        --spelled;
    Resolved r;
    r.path = prefixes[spelled];
    r.spelled.assign(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(spelled));
    r.existing = spelled;
    // For SAVE\GAME.DAT where the host has save/GAME.DAT, no prefix exists as spelled. The index
    // turns SAVE into save, then GAME.DAT is found as spelled below it, and existing ends at 2.
    for (size_t i = spelled; i < parts.size(); ++i) {
        std::optional<std::string> match;
        // Past the first missing component nothing exists to match.
        if (r.existing == i && parts[i] != "..") {
            // The first component after the spelled prefix is known to be missing as spelled.
            if (i > spelled && exists(join(r.path, parts[i])))
                match = parts[i];
            else
                match = index_.find(r.path, parts[i]);
        }
        // Since a match needs existing to equal i, the count stops for good at the first missing
        // component; later ones are appended as typed.
        if (match)
            ++r.existing;
        r.spelled.push_back(match ? *match : parts[i]);
        r.path = join(r.path, r.spelled.back());
    }
    // Only an empty base with no components gets here, which is the current directory.
    if (r.path.empty())
        r.path = ".";
    return r;
}

HostPaths::Found HostPaths::found(const Resolved& r, size_t parts, bool data) const {
    Found f;
    f.path = r.path;
    f.exists = r.existing == parts;
    // A file where a directory should be is no parent.
    f.parent_exists =
        f.exists || parts == 0 || (r.existing + 1 == parts && is_directory(parent_of(r.path)));
    f.data = data;
    return f;
}

std::optional<HostPaths::Found> HostPaths::find(const char* text) {
    const auto name = parse(text);
    if (!name)
        return std::nullopt;
    const size_t parts = name->parts.size();
    const Found user = found(resolve(name->base, name->parts), parts, false);
    if (!name->layered || user.exists)
        return user;
    // A missing file in a directory that only the data has, such as MAPS\NEW.MAP, is answered with
    // the data's path, so the caller can see that its parent exists. When both sides have the
    // parent, the user's path wins.
    const Found data = found(resolve(data_dir_, name->parts), parts, true);
    if (data.exists || (data.parent_exists && !user.parent_exists))
        return data;
    return user;
}

std::vector<HostPaths::Found> HostPaths::find_all(const char* text) {
    std::vector<Found> all;
    const auto name = parse(text);
    if (!name)
        return all;
    const size_t parts = name->parts.size();
    if (Found user = found(resolve(name->base, name->parts), parts, false); user.exists)
        all.push_back(std::move(user));
    if (name->layered) {
        if (Found data = found(resolve(data_dir_, name->parts), parts, true); data.exists)
            all.push_back(std::move(data));
    }
    return all;
}

// Tries each leading part in turn: "/a/b" gives "/a", then "/a/b". mkdir fails on those already
// there, which is ignored like any other failure, and the index hears only of directories really
// made.
void HostPaths::make_directories(const std::string& path, mode_t mode) {
    size_t from = 0;
    while (from <= path.size()) {
        const size_t slash = path.find('/', from);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        const std::string partial = path.substr(0, end);
        if (!partial.empty() && ::mkdir(partial.c_str(), mode) == 0)
            index_.added(partial);
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
}

std::optional<HostPaths::Placed> HostPaths::place(const char* text) {
    const auto name = parse(text);
    if (!name)
        return std::nullopt;
    // text is neither null nor empty here, as parse has refused both. The bases must be made
    // before resolve looks below them.
    if (has_drive(text) && !is_directory(name->base))
        make_directories(name->base, 0777); // a drive's root directory is made on first use
    if (name->relative && !user_dir_.empty() && !is_directory(user_dir_))
        make_directories(user_dir_, 0700); // private, like the rest of the user's data
    const size_t parts = name->parts.size();
    Resolved user = resolve(name->base, name->parts);
    Placed placed;
    // The data matters only when the user's side lacks the entry; an entry already there hides
    // nothing new.
    if (name->layered && user.existing < parts) {
        const Resolved data = resolve(data_dir_, name->parts);
        if (data.existing == parts)
            placed.hides = data.path;
        // Directories only the data has are made on the user's side, spelled as there.
        if (user.existing + 1 < parts && data.existing + 1 >= parts &&
            is_directory(parent_of(data.path))) {
            // For MAPS\E1\NEW.MAP with nothing on the user's side and both directories in the
            // data, existing is 0 and 2 of 3 parts. The loop makes MAPS and E1 and leaves the last
            // component to the caller.
            std::string path = name->base;
            for (size_t i = 0; i + 1 < parts; ++i) {
                // Components the user already has keep the user's spelling; taking the data's
                // could make a second directory differing only in case.
                path = join(path, i < user.existing ? user.spelled[i] : data.spelled[i]);
                if (i >= user.existing && ::mkdir(path.c_str(), 0777) == 0)
                    index_.added(path);
            }
            // The first result was worked out before these directories existed and carries the
            // typed spelling, so the path is looked up again.
            user = resolve(name->base, name->parts);
        }
    }
    placed.path = user.path;
    return placed;
}

} // namespace pc
