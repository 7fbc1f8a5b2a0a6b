// The text screen in a real terminal: the probe program runs in a private tmux server, keys
// are typed with send-keys and the screen read back with capture-pane.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/tmux_session.h"

namespace {

// The probe, then what the shell sees once it has ended: its exit code and whether the line
// discipline is canonical again.
const std::vector<std::string> PROBE_SCRIPT = {
    "trap '' INT", // the probe gets Ctrl+C; this script lives on to report
    "ulimit -c 0", // the crash test leaves no core file behind
    "export LANG=C.UTF-8 LC_ALL=C.UTF-8",
    std::string("'") + TERMINAL_PROBE + "'",
    "echo \"EXIT=$?\"",
    "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon",
    "sleep 60",
};

class TerminalTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed";
    }

    // After the program: the shell's own screen is back with its cursor, and the line
    // discipline is canonical again.
    static void expect_terminal_restored(const TmuxSession& session, int exit_code) {
        std::string exit_line = "EXIT=" + std::to_string(exit_code);
        ASSERT_TRUE(session.wait_for_text(exit_line)) << session.screen();
        ASSERT_TRUE(session.wait_for(
            [](const std::string& s) { return s.find("icanon") != std::string::npos; }));
        std::string screen = session.screen();
        EXPECT_EQ(screen.find("-icanon"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Velmaro"), std::string::npos) << screen;
        EXPECT_EQ(session.display("#{alternate_on} #{cursor_flag}"), "0 1\n");
    }
};

TEST_F(TerminalTest, DrawsBoxCharactersInColourAndMapsKeys) {
    TmuxSession session(PROBE_SCRIPT);
    ASSERT_TRUE(session.wait_for_text("ready")) << session.screen();
    EXPECT_EQ(session.line(0), "Velmaro \u2554\u2550\u2557\u2591\u2592\u2593\u2588");
    // Yellow on blue: bright yellow comes as bold yellow on an eight-colour terminal.
    std::string first = session.line(0, true);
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

TEST_F(TerminalTest, ASmallTerminalShowsTheSizeNeededUntilItGrows) {
    TmuxSession session(PROBE_SCRIPT);
    ASSERT_TRUE(session.wait_for_text("ready")) << session.screen();
    for (auto [columns, rows] : {std::pair{80, 24}, {79, 30}, {40, 10}}) {
        session.resize(columns, rows);
        std::string size = std::to_string(columns) + " x " + std::to_string(rows);
        ASSERT_TRUE(session.wait_for_text("The terminal is " + size + ".")) << session.screen();
        std::string screen = session.screen();
        EXPECT_NE(screen.find("Make it at least 80 x 25."), std::string::npos) << screen;
        EXPECT_EQ(screen.find("ready"), std::string::npos) << screen;
    }
    session.resize(80, 25);
    ASSERT_TRUE(session.wait_for_text("ready")) << session.screen();
    EXPECT_EQ(session.line(0), "Velmaro \u2554\u2550\u2557\u2591\u2592\u2593\u2588");
    session.keys("q");
    expect_terminal_restored(session, 3);
}

TEST_F(TerminalTest, RestoresTheTerminalOnCtrlC) {
    TmuxSession session(PROBE_SCRIPT);
    ASSERT_TRUE(session.wait_for_text("ready")) << session.screen();
    session.keys("C-c");
    expect_terminal_restored(session, 128 + SIGINT);
}

TEST_F(TerminalTest, RestoresTheTerminalOnSigterm) {
    TmuxSession session(PROBE_SCRIPT);
    ASSERT_TRUE(session.wait_for_text("ready")) << session.screen();
    std::string pid_line = session.line(1);
    ASSERT_EQ(pid_line.rfind("pid ", 0), 0u) << pid_line;
    ASSERT_EQ(kill(std::stoi(pid_line.substr(4)), SIGTERM), 0);
    expect_terminal_restored(session, 128 + SIGTERM);
}

} // namespace

namespace {

TEST_F(TerminalTest, RestoresTheTerminalWhenTheProgramCrashes) {
    TmuxSession session(PROBE_SCRIPT);
    ASSERT_TRUE(session.wait_for_text("ready")) << session.screen();
    session.keys("!");
    expect_terminal_restored(session, 128 + SIGABRT);
}

} // namespace
