/*
 * Answers a DOS directory search by collecting the matches when it starts and handing them out one
 * at a time. first() splits the pattern into directory and name, lists the host directories, fills
 * a slot with sorted, unique matches and returns the first through next(). The caller's find data
 * carries the slot, serial number and next index, so it must come back unchanged for each next().
 * Starting more searches reuses the slots in turn.
 */
#include "platform/dos_search.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace pc {
namespace {

using FcbName = std::array<char, 11>;

constexpr size_t BASE_CHARS = 8, EXTENSION_CHARS = 3;

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The characters DOS allows in a file name besides letters and digits.
bool name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'()-@^_`{}~", c);
}

// A name or pattern as the 11 characters DOS compares: the base and the extension, each
// padded with blanks; a "*" fills the rest of its part with "?".
FcbName fcb_form(std::string_view name) {
    FcbName form;
    form.fill(' ');
    const size_t dot = name.find('.');
    const std::string_view parts[] = {name.substr(0, dot),
                                      dot == std::string_view::npos ? "" : name.substr(dot + 1)};
    const size_t widths[] = {BASE_CHARS, EXTENSION_CHARS};
    size_t at = 0;
    for (int p = 0; p < 2; ++p) {
        for (size_t i = 0; i < widths[p] && i < parts[p].size(); ++i) {
            if (parts[p][i] == '*') {
                std::fill(form.begin() + static_cast<long>(at + i),
                          form.begin() + static_cast<long>(at + widths[p]), '?');
                break;
            }
            form[at + i] = upper(parts[p][i]);
        }
        at += widths[p];
    }
    return form;
}

// A host name DOS can see: a base of 1..8 and an extension of 0..3 name characters.
bool is_dos_name(std::string_view name) {
    const size_t dot = name.find('.');
    const size_t base = std::min(dot, name.size());
    // An empty base rules out ".", ".." and host names that start with a dot.
    if (base == 0 || base > BASE_CHARS)
        return false;
    if (dot != std::string_view::npos &&
        (name.size() - dot - 1 > EXTENSION_CHARS || name.find('.', dot + 1) != name.npos))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c == '.' || name_char(c); });
}

bool fits(const FcbName& pattern, const FcbName& name) {
    // "?" also matches the blank padding, so "A?.TXT" finds "A.TXT" as well as "AB.TXT".
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i])
            return false;
    return true;
}

void stamp(time_t written, DosFindData& found) {
    struct tm local {};
    localtime_r(&written, &local);
    // The year has 7 bits counted from 1980, so 2107 is the last that fits.
    const int year = std::clamp(local.tm_year + 1900, 1980, 2107);
    // 15 March 2024 packs as 44 << 9 | 3 << 5 | 15 = 22639. The time below keeps seconds in steps
    // of two.
    found.date =
        static_cast<uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    found.time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

void put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t get16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

} // namespace

uint16_t DosSearches::first(const char* pattern, uint8_t attributes, DosFindData& found) {
    if (!pattern)
        return DOS_PATH_NOT_FOUND;
    const std::string_view text(pattern);
    // The separator stays with the directory: "C:\DATA\*.DAT" splits into "C:\DATA\" and "*.DAT",
    // and "C:*.DAT" into "C:" and "*.DAT".
    const size_t split = text.find_last_of("\\/:");
    const std::string directory(split == std::string_view::npos ? "." : text.substr(0, split + 1));
    const std::string_view name_pattern =
        split == std::string_view::npos ? text : text.substr(split + 1);
    const std::vector<std::string> host_directories = files_.host_directories(directory.c_str());
    if (host_directories.empty())
        return DOS_PATH_NOT_FOUND;

    const FcbName wanted = fcb_form(name_pattern);
    std::vector<DosFindData> matches;
    for (const std::string& host_directory : host_directories) {
        DIR* listing = ::opendir(host_directory.c_str());
        if (!listing)
            continue;
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view host_name(entry->d_name);
            if (name_pattern.empty() || !is_dos_name(host_name) ||
                !fits(wanted, fcb_form(host_name)))
                continue;
            struct stat st;
            const std::string path = host_directory + "/" + entry->d_name;
            if (::stat(path.c_str(), &st) != 0)
                continue;
            const bool directory_entry = S_ISDIR(st.st_mode);
            if (!(S_ISREG(st.st_mode) || (directory_entry && (attributes & DOS_ATTR_DIRECTORY))))
                continue;
            DosFindData match{};
            // is_dos_name limits the name to 12 characters, and the zero-filled match supplies the
            // terminator that strcmp needs later.
            for (size_t i = 0; i < host_name.size(); ++i)
                match.name[i] = upper(host_name[i]);
            match.attribute = directory_entry ? DOS_ATTR_DIRECTORY : DOS_ATTR_ARCHIVE;
            if (!(st.st_mode & S_IWUSR))
                match.attribute |= DOS_ATTR_READ_ONLY;
            match.size = static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
            stamp(st.st_mtime, match);
            matches.push_back(match);
        }
        ::closedir(listing);
    }
    // Names that differ only in case are one name to DOS; a user's file hides the data's.
    std::stable_sort(
        matches.begin(), matches.end(),
        [](const DosFindData& a, const DosFindData& b) { return std::strcmp(a.name, b.name) < 0; });
    // unique drops only neighbours and keeps the first, so it relies on the sort. The sort must be
    // stable for equal names to stay in directory order, which lets the earlier directory win.
    matches.erase(std::unique(matches.begin(), matches.end(),
                              [](const DosFindData& a, const DosFindData& b) {
                                  return std::strcmp(a.name, b.name) == 0;
                              }),
                  matches.end());

    // The ninth search gets serial 9 and slot 1, replacing the first; a next() still holding
    // serial 1 then ends with DOS_NO_MORE_FILES. The wrap from 65535 to 0 keeps the slots in turn,
    // as 65536 is a multiple of 8.
    const uint16_t serial = ++last_serial_;
    const size_t slot = serial % SEARCH_SLOTS;
    searches_[slot] = Search{serial, std::move(matches)};
    std::memset(found.search, 0, sizeof found.search);
    put16(found.search, static_cast<uint16_t>(slot));
    put16(found.search + 2, serial);
    return next(found);
}

uint16_t DosSearches::next(DosFindData& found) {
    const uint16_t slot = get16(found.search);
    const uint16_t serial = get16(found.search + 2);
    const uint16_t index = get16(found.search + 4);
    if (slot >= SEARCH_SLOTS || searches_[slot].serial != serial ||
        index >= searches_[slot].matches.size())
        return DOS_NO_MORE_FILES;
    // Copying the match overwrites the whole record, including the search's place, so those bytes
    // are saved and put back before the index moves on.
    uint8_t search[sizeof found.search];
    std::memcpy(search, found.search, sizeof search);
    found = searches_[slot].matches[index];
    std::memcpy(found.search, search, sizeof search);
    put16(found.search + 4, static_cast<uint16_t>(index + 1));
    return DOS_OK;
}

} // namespace pc
