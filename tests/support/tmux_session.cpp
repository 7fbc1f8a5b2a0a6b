/*
 * Runs a program in a detached tmux session and works it through shell commands. start writes a
 * bash script into a fresh temporary directory and launches it; the later calls reach that server
 * through the socket in the same directory. The destructor therefore ends the server before it
 * deletes the directory.
 */
#include "tests/support/tmux_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string run_and_read(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        pclose(pipe);
    }
    return out;
}

} // namespace

TmuxSession::TmuxSession(const std::string& program, const fs::path& directory,
                         const std::vector<std::pair<std::string, std::string>>& environment) {
    std::vector<std::string> script = {"export LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color"};
    for (const auto& [name, value] : environment) {
        script.push_back("export " + name + "='" + value + "'");
    }
    script.push_back("cd '" + directory.string() + "'");
    script.push_back("'" + program + "'");
    // Has to follow the program directly, because the next command would replace $?.
    script.push_back("echo \"EXIT=$?\"");
    // The pane closes when the script ends, so this leaves a minute to read the last screen and
    // the exit code.
    script.push_back("sleep 60");
    start(script);
}

TmuxSession::TmuxSession(const std::vector<std::string>& script) {
    start(script);
}

void TmuxSession::start(const std::vector<std::string>& script) {
    // A writable array, since mkdtemp puts the generated name in place of the X's.
    char pattern[] = "/tmp/velmaro-tmux-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::ofstream file(dir_ / "run.sh");
    file << "#!/bin/bash\n";
    for (const std::string& line : script) {
        file << line << "\n";
    }
    file.close();
    fs::permissions(dir_ / "run.sh", fs::perms::owner_all);
    // With /dev/null as its configuration, tmux ignores the tester's own settings.
    tmux("-f /dev/null new-session -d -s program -x 80 -y 25 '" + (dir_ / "run.sh").string() + "'");
}

TmuxSession::~TmuxSession() {
    tmux("kill-server");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

bool TmuxSession::available() {
    return access("/usr/bin/tmux", X_OK) == 0;
}

std::string TmuxSession::tmux(const std::string& arguments) const {
    return run_and_read("tmux -S '" + (dir_ / "socket").string() + "' " + arguments +
                        " 2>/dev/null");
}

std::string TmuxSession::screen(bool colours) const {
    return tmux(std::string("capture-pane -p ") + (colours ? "-e " : "") + "-t program");
}

std::string TmuxSession::display(const std::string& format) const {
    return tmux("display-message -p -t program '" + format + "'");
}

// Steps past one newline per row: in "ab\ncd\n" row 1 starts at 3 and is 2 characters long. A row
// beyond the text gives "".
std::string TmuxSession::line(int row, bool colours) const {
    const std::string all = screen(colours);
    size_t start = 0;
    for (int i = 0; i < row && start != std::string::npos; ++i) {
        start = all.find('\n', start);
        if (start != std::string::npos) {
            ++start;
        }
    }
    return start == std::string::npos ? "" : all.substr(start, all.find('\n', start) - start);
}

void TmuxSession::keys(const std::string& names) const {
    tmux("send-keys -t program " + names);
}

void TmuxSession::resize(int columns, int rows) const {
    tmux("resize-window -t program -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxSession::type(const std::string& text) const {
    std::string quoted;
    for (char c : text) {
        // Closes the quotes, adds an escaped quote and opens them again, so the shell passes it's
        // on as typed.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    tmux("send-keys -t program -l '" + quoted + "'");
}

// Looks 200 times, 50 ms apart; the time the captures take comes on top of those ten seconds.
bool TmuxSession::wait_for(const std::function<bool(const std::string&)>& ready) const {
    for (int i = 0; i < 200; ++i) {
        if (ready(screen())) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool TmuxSession::wait_for_text(const std::string& text) const {
    return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; });
}
