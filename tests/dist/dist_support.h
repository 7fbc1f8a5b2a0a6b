// Running the build's install and packaging commands and the programs they put in place.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh directory under /tmp, removed with everything in it when this goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct CommandResult {
    int exit_code = -1; // the command's, or 128 + the signal that ended it
    std::string output; // standard output and standard error together
};

// Runs a shell command line.
CommandResult run_command(const std::string& command);

// A path quoted for the shell.
std::string quoted(const std::filesystem::path& path);

// Whether a program is on the PATH.
bool have_program(const std::string& name);

// The game's data files as the build wrote them: name and contents.
std::vector<std::pair<std::string, std::string>> built_data_files();

std::string file_bytes(const std::filesystem::path& path);

// A gzip file's contents.
std::string gunzipped(const std::filesystem::path& path);
