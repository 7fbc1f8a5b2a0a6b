// A fuzz target's own current directory (the machine reads files from there), removed when the
// target ends, and the input written into it as a fresh file. Give libFuzzer its corpus
// directory as an absolute path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct FuzzScratchDirectory {
    std::filesystem::path path;
    FuzzScratchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmaro-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
            std::filesystem::current_path(path);
        }
    }
    ~FuzzScratchDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A fresh file each time: truncating one in place makes the file system flush it.
inline void write_fuzz_input(const char* name, const uint8_t* data, size_t size) {
    std::filesystem::remove(name);
    std::ofstream file(name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
