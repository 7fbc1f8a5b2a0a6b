// Files on the host for tests: a temporary directory of their own, a file's bytes, and a whole
// tree's files at once for comparing before and after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace host_files {

// A fresh directory under the test's temporary directory, removed with everything in it.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = ::testing::TempDir() + "/velmaro_XXXXXX";
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// The data directory the build writes (every test program names it in VELMARO_DATA_DIR).
inline std::string data_dir() {
    const char* dir = std::getenv("VELMARO_DATA_DIR");
    return dir ? dir : "data";
}

inline std::vector<uint8_t> read_data_file(const std::string& name) {
    std::ifstream in(std::filesystem::path(data_dir()) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the file whole, making the directories it lies in.
inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every entry of a tree by its path inside it: a file's bytes, "<dir>" for a directory.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        entries[std::filesystem::relative(entry.path(), dir).string()] =
            entry.is_regular_file() ? read_file(entry.path()) : "<dir>";
    }
    return entries;
}

} // namespace host_files
