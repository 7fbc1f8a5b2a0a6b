#pragma once
// Reading the text sheets the data compilers take (songs, sprites, the font) and writing the
// files they and the other generators make.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace asset_io {

// Prints "where: what" on stderr; answers false, for `return fail(...)`.
bool fail(const std::string& where, const std::string& what);

// A sheet read line by line, keeping count of the line numbers for the messages.
class Sheet {
  public:
    explicit Sheet(const std::string& path);
    bool is_open() const { return in_.is_open(); }

    // The next line that is neither empty nor a ';' comment; false at the end.
    bool next(std::string& line);
    // The next line as it stands (a row of a picture drawn in characters); false at the end.
    bool next_row(std::string& line);
    // "path:line" of the line read last.
    std::string where() const;

  private:
    std::string path_;
    std::ifstream in_;
    int line_no_ = 0;
};

// Writes size bytes to a new file at path; false when it cannot be created or written.
bool write_file(const std::string& path, const void* data, size_t size);
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace asset_io
