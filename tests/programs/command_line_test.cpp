// The command lines of velmaro, setup and QUILMOR: the game's options read into how it starts,
// and the real programs answering --help, --version, mistakes and a missing display.
#include "game_command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// ---- The game's options, read in-process ---------------------------------------------------

struct Read {
    // Holds pc::RUN_PROGRAM when the game is to start, otherwise the exit code: 0 after --help or
    // --version, 2 after a mistake.
    int code = 0;
    GameStart start;
    std::string out, err;
};

// Builds a C style argv from the arguments, with the program's name put first as main would
// receive it. The arguments are taken by value because argv needs writable characters.
Read read_game(std::vector<std::string> args) {
    args.insert(args.begin(), "velmaro");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not grow or shrink from here until
    // the call is done.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    Read read;
    // Both streams are captured around the call alone, and each capture is fetched before the next
    // read_game starts a new one.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // args.size() counts the program's name but not the closing null pointer, as argc does.
    read.code = read_game_command_line(static_cast<int>(args.size()), argv.data(), read.start);
    read.out = testing::internal::GetCapturedStdout();
    read.err = testing::internal::GetCapturedStderr();
    return read;
}

// Runs with VELMARO_OPL_CORE, VELMARO_DATA_DIR and VELMARO_USER_DIR as the test sets them.
class GameOptionsTest : public testing::Test {
  protected:
    // Remembers the three variables and clears them, so that what the developer has set in the
    // shell cannot change a test's result.
    void SetUp() override {
        for (const char* name : VARIABLES) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    // Puts the environment back as it was: a variable that was unset is removed again rather than
    // left as an empty string.
    void TearDown() override {
        for (size_t i = 0; i < std::size(VARIABLES); ++i) {
            if (saved_[i])
                setenv(VARIABLES[i], saved_[i]->c_str(), 1);
            else
                unsetenv(VARIABLES[i]);
        }
    }
    static constexpr const char* VARIABLES[] = {"VELMARO_OPL_CORE", "VELMARO_DATA_DIR",
                                                "VELMARO_USER_DIR"};

  private:
    // Holds one entry for each name in VARIABLES, in the same order, since TearDown pairs them by
    // index; nullopt means the variable was not set.
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(GameOptionsTest, EachOptionSetsWhatTheGameStartsWith) {
    Read plain = read_game({});
    EXPECT_EQ(plain.code, pc::RUN_PROGRAM);
    EXPECT_FALSE(plain.start.window.fullscreen);
    // A width of 0 stands for no size given on the command line.
    EXPECT_EQ(plain.start.window.width, 0);
    EXPECT_EQ(plain.start.window.opl_core, pc::OplCore::CLASSIC);
    EXPECT_EQ(plain.start.window.music_volume, 100);
    EXPECT_EQ(plain.start.window.effects_volume, 100);
    // The asked flags tell a default from a choice: a volume of 100 looks the same either way, but
    // it may replace the remembered one just when asked.volume is set.
    const pc::WindowOptions::Asked& none = plain.start.window.asked;
    EXPECT_FALSE(none.fullscreen || none.size || none.opl_core || none.volume)
        << "nothing asked: the remembered settings stand";
    EXPECT_FALSE(plain.start.no_sound);
    EXPECT_TRUE(plain.start.files.data_dir.empty());
    EXPECT_TRUE(plain.start.files.user_dir.empty());

    // Mixes the two ways of giving a value, as the next argument and after an equals sign, so that
    // both are read in one command line.
    Read all = read_game({"--fullscreen", "--window", "800x600", "--no-sound", "--opl-core=nuked",
                          "--volume", "35", "--data", "/opt/data", "--user-dir=/tmp/me"});
    ASSERT_EQ(all.code, pc::RUN_PROGRAM) << all.err;
    EXPECT_TRUE(all.start.window.fullscreen);
    EXPECT_EQ(all.start.window.width, 800);
    EXPECT_EQ(all.start.window.height, 600);
    EXPECT_TRUE(all.start.no_sound);
    EXPECT_EQ(all.start.window.opl_core, pc::OplCore::NUKED);
    // The single --volume option sets music and effects alike.
    EXPECT_EQ(all.start.window.music_volume, 35);
    EXPECT_EQ(all.start.window.effects_volume, 35);
    const pc::WindowOptions::Asked& asked = all.start.window.asked;
    EXPECT_TRUE(asked.fullscreen && asked.size && asked.opl_core && asked.volume)
        << "each wins over what the settings file remembers";
    EXPECT_EQ(all.start.files.data_dir, "/opt/data");
    EXPECT_EQ(all.start.files.user_dir, "/tmp/me");
    EXPECT_TRUE(all.out.empty());
    EXPECT_TRUE(all.err.empty());

    // The capital X between width and height is accepted too, and the volume of 0 below is the
    // lowest value, not a sign of nothing given.
    EXPECT_EQ(read_game({"--window", "320X240"}).start.window.height, 240);
    EXPECT_EQ(read_game({"--volume", "0"}).start.window.effects_volume, 0);
}

TEST_F(GameOptionsTest, VariablesStandForOptionsAndOptionsWin) {
    // Written with a capital N to show that the core's name is matched without regard to case.
    setenv("VELMARO_OPL_CORE", "Nuked", 1);
    setenv("VELMARO_DATA_DIR", "/from/variable", 1);
    setenv("VELMARO_USER_DIR", "/me/variable", 1);
    Read by_variables = read_game({});
    ASSERT_EQ(by_variables.code, pc::RUN_PROGRAM);
    EXPECT_EQ(by_variables.start.window.opl_core, pc::OplCore::NUKED);
    EXPECT_EQ(by_variables.start.files.data_dir, "/from/variable");
    EXPECT_EQ(by_variables.start.files.user_dir, "/me/variable");

    // The variables are still set here, so each option is competing with a variable that says
    // something else.
    Read options = read_game({"--opl-core", "classic", "--data", "/from/option"});
    EXPECT_EQ(options.start.window.opl_core, pc::OplCore::CLASSIC);
    EXPECT_EQ(options.start.files.data_dir, "/from/option");

    // A bad value in a variable counts as a mistake like a bad option, and the message names the
    // variable so the user knows where to look.
    setenv("VELMARO_OPL_CORE", "loud", 1);
    Read wrong = read_game({});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.err, "velmaro: invalid value 'loud' in VELMARO_OPL_CORE (try 'velmaro "
                         "--help')\n");
    EXPECT_EQ(read_game({"--help"}).code, 0) << "help helps whatever the environment says";
}

TEST_F(GameOptionsTest, MistakesEndWithCodeTwoAndOneLineNamingHelp) {
    // Pairs the arguments with the middle of the expected message; the loop adds the program's
    // name and the hint. The sizes cover a missing half, one too small, a third number and a minus
    // sign. For the volume, 101 is just past the top and the twenty-digit number is too large for
    // 64 bits, so it has to be refused rather than wrapped into range.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--fullscreen=yes"}, "option '--fullscreen' takes no value"},
        {{"--window"}, "option '--window' needs a value"},
        {{"--window", "800"}, "invalid value '800' for --window"},
        {{"--window", "100x100"}, "invalid value '100x100' for --window"},
        {{"--window", "800x600x2"}, "invalid value '800x600x2' for --window"},
        {{"--window", "-800x600"}, "invalid value '-800x600' for --window"},
        {{"--volume", "101"}, "invalid value '101' for --volume"},
        {{"--volume", "50%"}, "invalid value '50%' for --volume"},
        {{"--volume", "99999999999999999999"}, "invalid value '99999999999999999999' for --volume"},
        {{"--opl-core", "fast"}, "invalid value 'fast' for --opl-core"},
        {{"--data="}, "invalid value '' for --data"},
        {{"SAVE.SAV"}, "unexpected argument 'SAVE.SAV'"},
    };
    for (const auto& [args, complaint] : cases) {
        Read read = read_game(args);
        EXPECT_EQ(read.code, 2) << args[0];
        // Comparing the whole text also proves that one mistake gives a single line.
        EXPECT_EQ(read.err, "velmaro: " + complaint + " (try 'velmaro --help')\n") << args[0];
        EXPECT_TRUE(read.out.empty());
    }
}

TEST_F(GameOptionsTest, HelpListsEveryOptionAndTheVersionIsTheProjects) {
    Read help = read_game({"--help"});
    EXPECT_EQ(help.code, 0);
    // rfind with position 0 can match just at the start, so a result of 0 means the text begins
    // with this line.
    EXPECT_EQ(help.out.rfind("Usage: velmaro [OPTION]...\n", 0), 0u) << help.out;
    for (const char* option :
         {"--data DIR", "--user-dir DIR", "--fullscreen", "--window WxH", "--no-sound",
          "--opl-core CORE", "--volume PERCENT", "--help", "--version", "VELMARO_OPL_CORE",
          "VELMARO_DATA_DIR", "VELMARO_USER_DIR", "~/.local/share/velmaro"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_TRUE(help.err.empty());

    Read version = read_game({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("velmaro ") + PROJECT_VERSION + "\n");
}

// ---- The real programs ----------------------------------------------------------------------

struct Outcome {
    // Stays -1 when the program could not be started or was ended by a signal, so neither can pass
    // for a real exit code.
    int code = -1;
    std::string out, err;
};

// Reads the file whole and unchanged; one that cannot be opened gives an empty string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a built program with the arguments, in this process's environment without the
// variables named in `unset`; gives up on it after 30 s.
Outcome run_program(const std::string& name, const std::vector<std::string>& args,
                    const std::vector<std::string>& unset = {}) {
    // VELMARO_BIN_DIR must name the directory of the built programs before these tests run.
    const fs::path program = fs::path(std::getenv("VELMARO_BIN_DIR")) / name;
    // mkdtemp writes the chosen name over the X letters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/velmaro-run-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // With /dev/null as its input, a program that tries to read meets the end of the file at once
    // instead of waiting on the terminal.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    // Output goes to files rather than pipes: nobody reads while the child runs, and a full pipe
    // would block it until the deadline.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
    // The list is completed before pointers into it are taken, because growing the vector could
    // move the strings.
    std::vector<std::string> arguments{program.string()};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : arguments)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    // Copies the pointers of this process's environment except the unwanted ones. The equals sign
    // is part of the comparison, so unsetting DISPLAY drops "DISPLAY=:0" by its first 8 characters
    // but keeps a variable whose name merely begins with DISPLAY.
    for (char** entry = environ; *entry; ++entry) {
        bool keep = true;
        for (const std::string& name : unset)
            keep = keep && std::strncmp(*entry, (name + "=").c_str(), name.size() + 1) != 0;
        if (keep)
            env.push_back(*entry);
    }
    env.push_back(nullptr);
    Outcome outcome;
    pid_t child = 0;
    // posix_spawn does not search PATH, so argv[0] has to be the program's full path; it returns 0
    // on success.
    if (posix_spawn(&child, argv[0], &files, nullptr, argv.data(), env.data()) == 0) {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // With WNOHANG, waitpid returns 0 while the child still runs; once it has ended, the call
        // collects it and fills status.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                // The killed child must still be waited for, or it would stay behind as a zombie;
                // its status then reports the signal and the code remains -1.
                waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (WIFEXITED(status))
            outcome.code = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&files);
    // The files are read after the child has ended, so its output is complete, and before the
    // directory holding them is removed.
    outcome.out = slurp(out);
    outcome.err = slurp(err);
    fs::remove_all(dir);
    return outcome;
}

// Runs the three programs through the same questions, with the program's own name expected in the
// usage, version and error lines.
TEST(Programs, EachAnswersHelpVersionAndMistakes) {
    for (const char* program : {"velmaro", "setup", "QUILMOR"}) {
        SCOPED_TRACE(program);
        const Outcome help = run_program(program, {"--help"});
        EXPECT_EQ(help.code, 0);
        EXPECT_EQ(help.out.rfind(std::string("Usage: ") + program + " [OPTION]...\n", 0), 0u)
            << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos);
        EXPECT_TRUE(help.err.empty()) << help.err;

        const Outcome version = run_program(program, {"--version"});
        EXPECT_EQ(version.code, 0);
        EXPECT_EQ(version.out, std::string(program) + " " + PROJECT_VERSION + "\n");

        const Outcome wrong = run_program(program, {"--no-such-option"});
        EXPECT_EQ(wrong.code, 2);
        EXPECT_EQ(wrong.err, std::string(program) + ": unknown option '--no-such-option' (try '" +
                                 program + " --help')\n");
        EXPECT_TRUE(wrong.out.empty());
    }
    // Where files live is for the game and setup only.
    EXPECT_EQ(run_program("setup", {"--help"}).out.find("--user-dir DIR") != std::string::npos,
              true);
    // The code 2 is that of a mistake: QUILMOR does not take --data.
    EXPECT_EQ(run_program("QUILMOR", {"--data", "x"}).code, 2);
}

// SDL_VIDEODRIVER is removed along with the two display variables, since it could name a driver
// that needs no display and the window would then open.
TEST(Programs, TheGameWithoutADisplaySaysSoAndEndsWithCodeOne) {
    const Outcome outcome =
        run_program("velmaro", {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err.rfind("velmaro: no display to open the window on", 0), 0u) << outcome.err;
    // Counting line ends shows that the message is one line; the check above looks just at how it
    // begins.
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
}

} // namespace
