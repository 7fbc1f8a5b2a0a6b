/*
 * Hands out a text file line by line, counting skipped lines too, so that a message joining
 * where() and fail() names the real line.
 */
#include "sheet.h"

#include <cstdio>

namespace asset_io {

bool fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    return false;
}

Sheet::Sheet(const std::string& path) : path_(path), in_(path) {}

// Only a ';' in the first column marks a comment; an indented one is returned as data.
bool Sheet::next(std::string& line) {
    while (next_row(line))
        if (!line.empty() && line[0] != ';')
            return true;
    return false;
}

bool Sheet::next_row(std::string& line) {
    if (!std::getline(in_, line))
        return false;
    ++line_no_;
    return true;
}

std::string Sheet::where() const {
    return path_ + ":" + std::to_string(line_no_);
}

bool write_file(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose stands first so the file is closed even after a short write, and buffered bytes may
    // fail only here.
    return std::fclose(f) == 0 && ok;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    return write_file(path, bytes.data(), bytes.size());
}

} // namespace asset_io
