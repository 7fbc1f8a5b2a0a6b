/*
 * Runs shell commands for the packaging tests and gives them scratch directories and file contents
 * to compare. The other helpers that need a program, have_program and gunzipped, go through
 * run_command, and paths are passed through quoted before they join a command line.
 */
#include "dist_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
    char pattern[] = "/tmp/velmaro-dist-XXXXXX";
    // On failure path_ stays empty, which the destructor checks before it removes anything.
    if (mkdtemp(pattern) != nullptr)
        path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!path_.empty())
        fs::remove_all(path_, ignored);
}

CommandResult run_command(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    int status = pclose(pipe);
    // A command that exits with 3 gives 3; one ended by signal 11 gives 139.
    result.exit_code = WIFEXITED(status)     ? WEXITSTATUS(status)
                       : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                             : -1;
    return result;
}

std::string quoted(const fs::path& path) {
    std::string text = "'";
    for (char c : path.string())
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

bool have_program(const std::string& name) {
    return run_command("command -v " + name + " >/dev/null").exit_code == 0;
}

std::vector<std::pair<std::string, std::string>> built_data_files() {
    const std::vector<std::string> extensions = {".RAW", ".PAL", ".DFT", ".SPR", ".DMS"};
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(VELMARO_TEST_DATA_DIR)) {
        std::string extension = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            files.emplace_back(entry.path().filename().string(), file_bytes(entry.path()));
    }
    // Directory order is unspecified; sorting by name lets callers compare lists directly.
    std::sort(files.begin(), files.end());
    return files;
}

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string gunzipped(const fs::path& path) {
    return run_command("gzip -dc " + quoted(path)).output;
}
