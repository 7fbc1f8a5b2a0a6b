// The text screen in a real terminal: the probe program runs in a private tmux server, keys
// are typed with send-keys and the screen read back with capture-pane.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string run_and_read(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::string line_of(const std::string& screen, int row) {
    size_t start = 0;
    for (int i = 0; i < row && start != std::string::npos; ++i) {
        start = screen.find('\n', start);
        if (start != std::string::npos)
            ++start;
    }
    if (start == std::string::npos)
        return "";
    return screen.substr(start, screen.find('\n', start) - start);
}

class Tmux {
  public:
    Tmux() {
        char pattern[] = "/tmp/velmaro-tmux-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::ofstream script(dir_ / "run.sh");
        script << "#!/bin/bash\n"
               << "trap '' INT\n" // the probe gets Ctrl+C; this script lives on to report
               << "ulimit -c 0\n" // the crash test leaves no core file behind
               << "export LANG=C.UTF-8 LC_ALL=C.UTF-8\n"
               << "'" << TERMINAL_PROBE << "'\n"
               << "echo \"EXIT=$?\"\n"
               << "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon\n"
               << "sleep 60\n";
        script.close();
        fs::permissions(dir_ / "run.sh", fs::perms::owner_all);
        tmux("-f /dev/null new-session -d -s probe -x 80 -y 25 '" + (dir_ / "run.sh").string() +
             "'");
    }
    ~Tmux() {
        tmux("kill-server");
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string tmux(const std::string& arguments) const {
        return run_and_read("tmux -S '" + (dir_ / "socket").string() + "' " + arguments +
                            " 2>/dev/null");
    }
    std::string screen(bool colours = false) const {
        return tmux(std::string("capture-pane -p ") + (colours ? "-e " : "") + "-t probe");
    }
    void keys(const std::string& names) const { tmux("send-keys -t probe " + names); }

    // Waits up to ten seconds for the screen to satisfy `ready`.
    bool wait_for(const std::function<bool(const std::string&)>& ready) const {
        for (int i = 0; i < 200; ++i) {
            if (ready(screen()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool wait_for_text(const std::string& text) const {
        return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; });
    }

  private:
    fs::path dir_;
};

class TerminalTest : public testing::Test {
  protected:
    void SetUp() override {
        if (access("/usr/bin/tmux", X_OK) != 0)
            GTEST_SKIP() << "tmux is not installed";
    }

    // After the program: the shell's own screen is back with its cursor, and the line
    // discipline is canonical again.
    static void expect_terminal_restored(const Tmux& session, int exit_code) {
        std::string exit_line = "EXIT=" + std::to_string(exit_code);
        ASSERT_TRUE(session.wait_for_text(exit_line)) << session.screen();
        ASSERT_TRUE(session.wait_for(
            [](const std::string& s) { return s.find("icanon") != std::string::npos; }));
        std::string screen = session.screen();
        EXPECT_EQ(screen.find("-icanon"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Velmaro"), std::string::npos) << screen;
        EXPECT_EQ(session.tmux("display-message -p -t probe '#{alternate_on} #{cursor_flag}'"),
                  "0 1\n");
    }
};

TEST_F(TerminalTest, DrawsBoxCharactersInColourAndMapsKeys) {
    Tmux session;
    ASSERT_TRUE(session.wait_for_text("ready")) << session.screen();
    std::string screen = session.screen();
    EXPECT_EQ(line_of(screen, 0), "Velmaro \u2554\u2550\u2557\u2591\u2592\u2593\u2588");
    // Yellow on blue: bright yellow comes as bold yellow on an eight-colour terminal.
    std::string first = line_of(session.screen(true), 0);
    EXPECT_NE(first.find("44"), std::string::npos) << first;
    EXPECT_TRUE(first.find("33") != std::string::npos || first.find("93") != std::string::npos)
        << first;

    session.keys("Up Down Left Right Enter");
    session.keys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    session.keys("BSpace Tab a Z");
    const std::string codes = "4800 5000 4B00 4D00 1C0D 011B 0E08 0F09 1E61 2C5A";
    EXPECT_TRUE(session.wait_for_text(codes)) << session.screen();

    session.keys("q");
    expect_terminal_restored(session, 3);
}

TEST_F(TerminalTest, RestoresTheTerminalOnCtrlC) {
    Tmux session;
    ASSERT_TRUE(session.wait_for_text("ready")) << session.screen();
    session.keys("C-c");
    expect_terminal_restored(session, 128 + SIGINT);
}

TEST_F(TerminalTest, RestoresTheTerminalOnSigterm) {
    Tmux session;
    ASSERT_TRUE(session.wait_for_text("ready")) << session.screen();
    std::string pid_line = line_of(session.screen(), 1);
    ASSERT_EQ(pid_line.rfind("pid ", 0), 0u) << pid_line;
    ASSERT_EQ(kill(std::stoi(pid_line.substr(4)), SIGTERM), 0);
    expect_terminal_restored(session, 128 + SIGTERM);
}

} // namespace

namespace {

TEST_F(TerminalTest, RestoresTheTerminalWhenTheProgramCrashes) {
    Tmux session;
    ASSERT_TRUE(session.wait_for_text("ready")) << session.screen();
    session.keys("!");
    expect_terminal_restored(session, 128 + SIGABRT);
}

} // namespace
