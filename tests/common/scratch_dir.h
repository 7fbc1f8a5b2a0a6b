// Runs a test inside a fresh temporary directory, so files named in the current directory
// (configuration, save files) never meet those of another test.
#pragma once

#include <gtest/gtest.h>

#include "headless.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "velmaro-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }

    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    static void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Runs code that uses the DOS file services on a machine of its own, answering its result;
    // what it wrote to standard error goes to *errors when asked for.
    template <class Code> static auto on_machine(Code code, std::string* errors = nullptr) {
        decltype(code()) result{};
        pc::Headless machine;
        machine.run([&] {
            result = code();
            return 0;
        });
        if (errors)
            *errors = machine.stderr_text();
        return result;
    }

    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_;

  private:
    std::filesystem::path previous_;
};
