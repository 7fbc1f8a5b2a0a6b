// A fuzz target's own current directory (the machine reads files from there), removed when the
// target ends, and the input written into it as a fresh file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// For LLVMFuzzerInitialize. The scratch directory becomes the current directory at the first
// input, so the corpus, the artifacts and the dictionary named relative to where the fuzzer was
// started are made absolute first; crashes are written there too, not into the scratch
// directory. Each of `defaults` ("-max_len=65600") is added unless its flag is given.
inline void fuzz_arguments(int* argc, char*** argv, std::initializer_list<const char*> defaults) {
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    const std::string here = std::filesystem::current_path().string() + "/";
    auto absolute = [&](std::string_view path) {
        return path.empty() || path.front() == '/' ? std::string(path) : here + std::string(path);
    };
    auto given = [&](std::string_view flag) {
        for (const std::string& text : texts) {
            if (text.rfind(flag, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < *argc; ++i) {
        const std::string_view argument = (*argv)[i];
        std::string text(argument);
        if (i > 0 && !argument.empty() && argument.front() != '-') {
            text = absolute(argument);
        }
        for (const std::string_view flag :
             {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
            if (argument.rfind(flag, 0) == 0) {
                text = std::string(flag) + absolute(argument.substr(flag.size()));
            }
        }
        texts.push_back(text);
    }
    if (!given("-artifact_prefix=")) {
        texts.push_back("-artifact_prefix=" + here);
    }
    for (const std::string_view flag : defaults) {
        if (!given(flag.substr(0, flag.find('=') + 1))) {
            texts.emplace_back(flag);
        }
    }
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = pointers.data();
}
